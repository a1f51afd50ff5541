"""strings: build a 200,000-character string by appending one character at a
time, then take 100,000 substrings of it."""


def main():
    s = ""
    for i in range(1, 200001):
        s = s + chr(65 + i % 26)
    length = len(s)

    c = 0
    for i in range(1, 100001):
        p = (i * 7) % 199990 + 1
        t = s[p - 1:p - 1 + 10]
        u = t[:4]
        c = c + ord(u[0]) + ord(u[2:3]) + len(t)
    print(f"strings {length} {c}")


main()
