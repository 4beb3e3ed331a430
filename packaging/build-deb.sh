#!/usr/bin/env bash
# Builds the Debian package harmobloc_<version>_<arch>.deb in the current folder:
# the program alone configured for /usr (no tests, benchmarks or fuzz target, which
# the package does not hold), then cpack. Needs what ./run.sh installs.
# Usage: packaging/build-deb.sh [build-dir]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-deb}
out=$PWD
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/package/harmobloc_*.deb
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
cp "$build"/package/harmobloc_*.deb "$out"/
ls "$out"/harmobloc_*.deb
