"""sieve: four passes of the sieve of Eratosthenes up to 2,000,000."""

N = 2000000


def sieve_pass(f):
    for i in range(2, N + 1):
        f[i] = 1
    i = 2
    while i * i <= N:
        if f[i] == 1:
            for j in range(i * i, N + 1, i):
                f[j] = 0
        i += 1
    count = 0
    for i in range(2, N + 1):
        if f[i] == 1:
            count += 1
    return count


def main():
    f = bytearray(N + 1)
    total = 0
    for _ in range(4):
        total += sieve_pass(f)
    print(f"sieve {total}")


main()
