#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
# The test tools: benchmarks, PDF checks, a real X server with a window manager
# and its input, the desktop's validators for the installed menu entry and metadata,
# Debian's checker of packages, a print service that the print tests start for
# themselves, clang with its runtime for the fuzz target, and Pillow, one of the
# readers a saved sheet must suit, and MuseScore 3, which must read the exported
# scores.
./deps.sh libbenchmark-dev poppler-utils xvfb xauth xdotool x11-apps x11-utils openbox imagemagick \
          desktop-file-utils appstream lintian cups-daemon cups-client clang libclang-rt-14-dev python3-pil \
          musescore3
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
