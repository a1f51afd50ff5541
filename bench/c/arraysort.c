/* arraysort: the library sort (qsort) on 200,000 pseudo-random integers. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* N values are sorted in a[1..N]; a[0] is never used, so the checksum and the order check below
   can use 1-based positions. */
#define N 200000

static int a[N + 1];

static int ascending(const void *x, const void *y)
{
    int p = *(const int *)x, q = *(const int *)y;
    return (p > q) - (p < q);
}

int main(void)
{
    uint32_t st = 12345;
    for (int i = 1; i <= N; i++) {
        st = st * 134775813u + 1;
        /* The top 16 bits of the 32-bit state give values in 0..65535, all non-negative. */
        a[i] = (int)(st >> 16);
    }

    qsort(a + 1, N, sizeof a[0], ascending);

    long c = 0;
    for (int i = 1; i <= N; i++) {
        /* Each value is weighted by its position, so the checksum depends on the order and not
           only on which values are present. */
        c += (long)a[i] * i;
        c %= 1000003;
    }
    int bad = 0;
    for (int i = 1; i < N; i++)
        if (a[i] > a[i + 1])
            bad++;
    printf("arraysort %ld %d %d %d\n", c, a[1], a[N], bad);
    return 0;
}
