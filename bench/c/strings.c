/* strings: build a 200,000-character string one character at a time, then
   take 100,000 substrings of it. The string is one buffer that grows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
    size_t len = 0, cap = 16;
    char *s = malloc(cap);
    for (int i = 1; i <= 200000; i++) {
        if (len + 1 >= cap) {
            cap *= 2;
            s = realloc(s, cap);
        }
        s[len++] = (char)(65 + i % 26);
    }
    s[len] = 0;

    long c = 0;
    char t[11], u[5];
    for (int i = 1; i <= 100000; i++) {
        int p = (i * 7) % 199990 + 1;
        size_t tlen = len >= (size_t)p ? len - (p - 1) : 0;
        if (tlen > 10)
            tlen = 10;
        memcpy(t, s + p - 1, tlen);
        t[tlen] = 0;
        size_t ulen = tlen < 4 ? tlen : 4;
        memcpy(u, t, ulen);
        u[ulen] = 0;
        c += (unsigned char)u[0] + (unsigned char)u[2] + (long)strlen(t);
    }
    printf("strings %zu %ld\n", len, c);
    free(s);
    return 0;
}
