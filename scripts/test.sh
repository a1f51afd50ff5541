#!/usr/bin/env bash
# Builds basil and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" build
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
