"""arraysort: the built-in sort on 200,000 pseudo-random integers."""

N = 200000


def main():
    a = [0] * (N + 1)
    st = 12345
    for i in range(1, N + 1):
        st = (st * 134775813 + 1) % 2**32
        a[i] = st // 65536

    a[1:] = sorted(a[1:])

    c = 0
    for i in range(1, N + 1):
        c = c + a[i] * i
        c = c % 1000003
    bad = 0
    for i in range(1, N):
        if a[i] > a[i + 1]:
            bad += 1
    print(f"arraysort {c} {a[1]} {a[N]} {bad}")


main()
