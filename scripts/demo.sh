#!/usr/bin/env bash
# Builds basil and runs a demo program from examples/: the console demo by
# default, or the one named (scripts/demo.sh window for the windowed demo).
#
# A windowed demo opens real windows when there is a display. Without one it
# runs offscreen, drives itself from examples/NAME.input (and answers its
# dialogs from examples/NAME.dialogs), and saves a picture of every form it
# shows; it says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-demo}
"$top/scripts/build.sh" build
image="$top/build/examples/$name.img"
if [ -f "$top/examples/$name.input" ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  pictures=$(mktemp -d "${TMPDIR:-/tmp}/basil-$name.XXXXXX")
  echo "No display: running the $name demo offscreen, driven by examples/$name.input."
  export BASIL_SCREENSHOTS="$pictures" BASIL_INPUT_SCRIPT="$top/examples/$name.input"
  [ -f "$top/examples/$name.dialogs" ] && export BASIL_DIALOG_SCRIPT="$top/examples/$name.dialogs"
  "$top/build/basil" "$image"
  echo "Pictures of its forms are in $pictures:"
  ls "$pictures"
  exit 0
fi
exec "$top/build/basil" "$image"
