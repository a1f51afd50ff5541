/* Sprites: N frames (N, the first argument) of 200 16 x 16 colour-keyed
 * patterns drawn on a 640 x 480 back buffer after filling it, then the
 * back buffer copied to the front: the work of bench/draw_sprites.basm. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { W = 640, H = 480, SW = 64, SH = 32, P = 16 };

static uint32_t back[W * H], front[W * H], sheet[SW * SH];

int main(int argc, char** argv) {
  const long n = argc > 1 ? atol(argv[1]) : 0;
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x)
      sheet[y * SW + x] = (x % P == 0 && y % P == 0) ? 0x00FF00FFu : 0xFF000000u | (uint32_t)(x * 4 + y);
  long f;
  for (f = 0; f < n; ++f) {
    for (int i = 0; i < W * H; ++i) back[i] = 0xFF102040u;
    for (int s = 0; s < 200; ++s) {
      const int x = (int)((s * 37 + f) % 624), y = s * 23 % 464, p = s % 8;
      const uint32_t* src = sheet + (p / 4) * P * SW + (p % 4) * P;
      for (int r = 0; r < P; ++r)
        for (int c = 0; c < P; ++c) {
          const uint32_t v = src[r * SW + c];
          if (v & 0xFF000000u) back[(y + r) * W + x + c] = v;
        }
    }
    memcpy(front, back, sizeof back);
  }
  printf("frames %ld\n", f);
  return front[0] == 1;
}
