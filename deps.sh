#!/usr/bin/env bash
# Installs the Debian packages that building and running the editor need, plus the
# ones named as arguments, only those that are missing.
set -euo pipefail
need=(build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
      libfluidsynth-dev timgm6mb-soundfont
      fontconfig fonts-dejavu-core fonts-liberation xdg-utils
      "$@")
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
