"""mandel: escape counts of a 200 x 200 grid, at most 1000 iterations each."""

MAXIT = 1000


def main():
    total = 0
    for py in range(200):
        ci = (py - 100) / 100
        for px in range(200):
            cr = (px - 160) / 80
            zr = zi = zr2 = zi2 = 0.0
            it = 0
            while it < MAXIT and zr2 + zi2 <= 4:
                zi = 2 * zr * zi + ci
                zr = zr2 - zi2 + cr
                zr2 = zr * zr
                zi2 = zi * zi
                it += 1
            total += it
    print(f"mandel {total}")


main()
