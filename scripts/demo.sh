#!/usr/bin/env bash
# Builds basil and runs the demo console program from examples/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" build
exec "$top/build/basil" "$top/build/examples/${1:-demo}.img"
