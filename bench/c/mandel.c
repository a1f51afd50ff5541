/* mandel: escape counts of a 200 x 200 grid, at most 1000 iterations each. */
#include <stdio.h>

#define MAXIT 1000

int main(void)
{
    long total = 0;
    for (int py = 0; py < 200; py++) {
        double ci = (py - 100) / 100.0;
        for (int px = 0; px < 200; px++) {
            /* Real parts run from -2 at px 0 to 0.4875 at px 199, and imaginary parts from -1 to
               0.99. */
            double cr = (px - 160) / 80.0;
            double zr = 0, zi = 0, zr2 = 0, zi2 = 0;
            int it = 0;
            /* The squares carry over from the previous step, so the escape test costs no extra
               multiplications. zi is updated first, so it still uses the old zr. */
            while (it < MAXIT && zr2 + zi2 <= 4) {
                zi = 2 * zr * zi + ci;
                zr = zr2 - zi2 + cr;
                zr2 = zr * zr;
                zi2 = zi * zi;
                it++;
            }
            /* A point that never escapes adds MAXIT. */
            total += it;
        }
    }
    printf("mandel %ld\n", total);
    return 0;
}
