/* A small shared library that programs call in the library-call tests:
   functions that write into text arguments, take records and numbers of
   every width, return text, and call back through a function pointer. */
#include <stdint.h>
#include <string.h>

/* Writes "filled" into the buffer, within its size; returns the count. */
int fill_text(char *buffer, int size) {
  const char text[] = "filled";
  int n = 0;
  while (n < size && text[n]) {
    buffer[n] = text[n];
    ++n;
  }
  return n;
}

int add_ints(int a, int b) { return a + b; }

/* The low bits a callee taking a narrow integer sees. */
int as_byte(unsigned char v) { return v; }
int as_short(short v) { return v; }
int as_word(unsigned short v) { return v; }

double scale(double x, double factor) { return x * factor; }
int float_hundredths(float v) { return (int)(v * 100.0f); }

/* A rectangle record: left, top, right, bottom. */
int rect_area(const int32_t *r) { return (r[2] - r[0]) * (r[3] - r[1]); }
/* Moves the rectangle by (dx, dy). */
void rect_offset(int32_t *r, int dx, int dy) {
  r[0] += dx, r[2] += dx;
  r[1] += dy, r[3] += dy;
}

const char *greeting(void) { return "hello from the library"; }

int call_back2(int (*f)(int, int), int a, int b) { return f(a, b); }
int call_back0_twice(int (*f)(void)) { return f() + f(); }
/* Calls f(i) for i = 1.. until it returns 0 or n calls were made; returns
   the number of calls, as enumeration functions do. */
int enumerate(int (*f)(int), int n) {
  int i = 1;
  while (i <= n && f(i)) ++i;
  return i > n ? n : i;
}

int sum13(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m) {
  return a + b + c + d + e + f + g + h + i + j + k + l + m;
}

static const char *kept;
/* Keeps the text's address for a later call: a general-form text argument
   is a copy that stays valid. */
int keep_text(const char *text) {
  kept = text;
  return (int)strlen(text);
}
int kept_length(void) { return kept ? (int)strlen(kept) : -1; }

int trivial(void) { return 7; }

int call_back4(int (*f)(int, int, int, int), int a, int b, int c, int d) { return f(a, b, c, d); }
