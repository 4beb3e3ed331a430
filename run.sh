#!/usr/bin/env bash
# Builds the editor (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
extra=()
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && extra=(xvfb xauth)
./deps.sh "${extra[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target harmobloc
cd build   # the program reads Grille.bmp and HTML/ from its working folder
# Qt wants a private runtime folder; a session started without one gets its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under Xvfb"
  exec xvfb-run -a -s "-screen 0 1600x1050x24" ./harmobloc
fi
exec ./harmobloc
