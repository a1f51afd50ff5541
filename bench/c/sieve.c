/* sieve: four passes of the sieve of Eratosthenes up to 2,000,000. */
#include <stdio.h>

#define N 2000000

/* A flag of 1 means the number is still a possible prime. Indices 0 and 1 are never set or
   counted. */
static unsigned char f[N + 1];

static int sieve_pass(void)
{
    for (int i = 2; i <= N; i++)
        f[i] = 1;
    /* Crossing out starts at i*i because smaller multiples were already cleared by smaller
       factors. */
    for (int i = 2; i * i <= N; i++)
        if (f[i] == 1)
            for (int j = i * i; j <= N; j += i)
                f[j] = 0;
    int count = 0;
    for (int i = 2; i <= N; i++)
        if (f[i] == 1)
            count++;
    return count;
}

int main(void)
{
    long sum = 0;
    /* The sum is four times the single-pass prime count. */
    for (int pass = 0; pass < 4; pass++)
        sum += sieve_pass();
    printf("sieve %ld\n", sum);
    return 0;
}
