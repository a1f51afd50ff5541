/* Flood fill reference: N fills of a 1000 x 1000 picture's whole area, each
 * turning it from one colour to the other, with a plain scan-line fill over
 * 32-bit pixels (an explicit stack of seeds, 4-connected). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { W = 1000, H = 1000 };
static uint32_t pixels[W * H];

typedef struct { int x, y; } Seed;
static Seed* seeds;
static size_t capacity;

static void push(size_t* n, int x, int y) {
  if (*n == capacity) {
    capacity = capacity ? capacity * 2 : 1024;
    seeds = realloc(seeds, capacity * sizeof *seeds);
  }
  seeds[(*n)++] = (Seed){x, y};
}

static void fill(int x, int y, uint32_t surface, uint32_t colour) {
  if (surface == colour || pixels[y * W + x] != surface) return;
  size_t n = 0;
  push(&n, x, y);
  while (n) {
    Seed s = seeds[--n];
    uint32_t* row = pixels + s.y * W;
    if (row[s.x] != surface) continue;
    int l = s.x, r = s.x;
    while (l > 0 && row[l - 1] == surface) --l;
    while (r + 1 < W && row[r + 1] == surface) ++r;
    for (int i = l; i <= r; ++i) row[i] = colour;
    for (int ny = s.y - 1; ny <= s.y + 1; ny += 2) {
      if (ny < 0 || ny >= H) continue;
      const uint32_t* next = pixels + ny * W;
      for (int i = l; i <= r; ++i) {
        if (next[i] != surface) continue;
        push(&n, i, ny);
        while (i <= r && next[i] == surface) ++i;
      }
    }
  }
}

int main(int argc, char** argv) {
  int count = argc > 1 ? atoi(argv[1]) : 0;
  for (int i = 0; i < W * H; ++i) pixels[i] = 0xFFFFFF;
  for (int k = 0; k < count; ++k) fill(500, 500, k % 2 ? 0 : 0xFFFFFF, k % 2 ? 0xFFFFFF : 0);
  printf("fills %d\n", count);
  return 0;
}
