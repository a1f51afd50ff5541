/* sort: insertion sort of 3,000 pseudo-random integers behind a sentinel. */
#include <stdint.h>
#include <stdio.h>

#define N 3000

static int a[N + 1];

int main(void)
{
    uint32_t st = 12345;
    /* The sentinel -1 is below every generated value (0..65535), so the inner loop always stops by
       j = 0 without a bounds test. */
    a[0] = -1;
    for (int i = 1; i <= N; i++) {
        st = st * 134775813u + 1;
        a[i] = (int)(st >> 16);
    }

    /* At each step a[1..i-1] is already sorted. Larger elements shift right one place to open a
       slot for v. */
    for (int i = 2; i <= N; i++) {
        int v = a[i];
        int j = i - 1;
        while (a[j] > v) {
            a[j + 1] = a[j];
            j--;
        }
        a[j + 1] = v;
    }

    long c = 0;
    for (int i = 1; i <= N; i++) {
        c += (long)a[i] * i;
        c %= 1000003;
    }
    int bad = 0;
    /* Counts adjacent pairs that are out of order; this is 0 exactly when the array is sorted. */
    for (int i = 1; i < N; i++)
        if (a[i] > a[i + 1])
            bad++;
    printf("sort %ld %d %d %d\n", c, a[1], a[N], bad);
    return 0;
}
