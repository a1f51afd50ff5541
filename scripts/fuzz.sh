#!/usr/bin/env bash
# A bounded libFuzzer session (clang) feeding random and mutated images to
# the loader and the statement loop. Seeds are the assembled test programs.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/setup.sh"
cd "$top"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBASIL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_image basil-asm
corpus=build-fuzz/corpus
mkdir -p "$corpus"
for source in tests/programs/*/*.basm examples/*.basm; do
  [ -f "$source" ] || continue
  name=$(basename "$source" .basm)
  if build-fuzz/basil-asm "$source" -o "$corpus/$name.img" 2>/dev/null; then
    # The fuzz target takes a bare image: drop the 4-byte trailer.
    head -c -4 "$corpus/$name.img" > "$corpus/$name" && rm "$corpus/$name.img"
  fi
done
cd build-fuzz
# Programs print; the fuzzer's own report goes to standard error.
./fuzz_image -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
  -artifact_prefix=./ corpus >/dev/null
