"""sort: insertion sort of 3,000 pseudo-random integers behind a sentinel."""

N = 3000


def main():
    a = [0] * (N + 1)
    a[0] = -1
    st = 12345
    for i in range(1, N + 1):
        st = (st * 134775813 + 1) % 2**32
        a[i] = st // 65536

    for i in range(2, N + 1):
        v = a[i]
        j = i - 1
        while a[j] > v:
            a[j + 1] = a[j]
            j -= 1
        a[j + 1] = v

    c = 0
    for i in range(1, N + 1):
        c = c + a[i] * i
        c = c % 1000003
    bad = 0
    for i in range(1, N):
        if a[i] > a[i + 1]:
            bad += 1
    print(f"sort {c} {a[1]} {a[N]} {bad}")


main()
