#!/usr/bin/env bash
# The Debian package made from a build: it depends on what the program needs to run
# and on none of the tools that only build or test it, and it holds exactly the
# installed files (the program, its blank sheet and help, the menu entry, the
# icons, the metadata, the manual page, the copyright file and the changelog) where
# a package installed for /usr puts them. Where lintian is installed, it finds no
# error in it. The package is made from the build's own install rules with /usr as its
# prefix, as packaging/build-deb.sh does; only the folder the program was compiled
# to look in differs (tst_install covers that lookup).
# Usage: debian_package.sh <build-dir> <source-dir> <icon sizes...>
set -euo pipefail
build=$1; src=$2; shift 2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed, no package was made"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=1; }

(cd "$build" && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr -B "$work" >"$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; echo "FAIL: cpack did not make the package"; exit 1; }
deb=$(ls "$work"/harmobloc_*.deb)
echo "made $(basename "$deb")"

# What it depends on, one name a line, without the versions.
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep . | sort -u >"$work/depends"
for need in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libstdc++6 libfluidsynth3 \
            qt6-qpa-plugins qt6-translations-l10n fonts-liberation fonts-dejavu-core xdg-utils timgm6mb-soundfont; do
    grep -qx "$need" "$work/depends" || fail "does not depend on $need"
done
for tool in cmake build-essential qt6-base-dev libfluidsynth-dev libbenchmark-dev poppler-utils xvfb xdotool openbox \
            imagemagick desktop-file-utils appstream cups-daemon clang; do
    grep -qx "$tool" "$work/depends" && fail "depends on $tool, which only building or testing needs"
done
[ "$(dpkg-deb -f "$deb" Section)" = sound ] || fail "section is $(dpkg-deb -f "$deb" Section)"

# What it holds: the files (not the folders), each where it belongs.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/holds"
{
    echo ./usr/bin/harmobloc
    echo ./usr/share/applications/org.harmobloc.Harmobloc.desktop
    echo ./usr/share/harmobloc/Grille.bmp
    (cd "$src/assets" && find HTML -type f | sed 's|^|./usr/share/harmobloc/|')
    for size in "$@"; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/org.harmobloc.Harmobloc.png"; done
    echo ./usr/share/doc/harmobloc/changelog.Debian.gz
    echo ./usr/share/doc/harmobloc/copyright
    echo ./usr/share/man/man1/harmobloc.1.gz
    echo ./usr/share/metainfo/org.harmobloc.Harmobloc.metainfo.xml
} | sort >"$work/expected"
diff -u "$work/expected" "$work/holds" >"$work/diff" || { fail "the package does not hold the installed files:"; cat "$work/diff"; }

# The blank sheet is the build's own, byte for byte; the program is runnable and
# does not look for libraries in the build folder, which a user's machine lacks.
dpkg-deb -x "$deb" "$work/root"
cmp -s "$work/root/usr/share/harmobloc/Grille.bmp" "$build/Grille.bmp" || fail "the packaged Grille.bmp is not the one built"
[ -x "$work/root/usr/bin/harmobloc" ] || fail "the packaged program cannot be run"
if readelf -d "$work/root/usr/bin/harmobloc" | grep -iE 'rpath|runpath' | grep -qF "$(cd "$build" && pwd -P)"; then
    fail "the packaged program looks for libraries in the build folder"
fi

# The copyright file in Debian's machine-readable form, with the licence of the
# repository's LICENSE; the changelog compressed without a name or time stamp,
# its latest entry the package's version.
doc="$work/root/usr/share/doc/harmobloc"
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no licence"
grep -qF "$(grep -m1 . "$src/LICENSE" | sed 's/^/ /')" "$doc/copyright" || fail "the copyright file lacks LICENSE's text"
[ "$(grep -c '^License: ' "$doc/copyright")" = 2 ] || fail "the copyright file does not give the licence's text"
[ "$(od -An -tx1 -j3 -N5 "$doc/changelog.Debian.gz" | tr -d ' ')" = 0000000000 ] \
    || fail "changelog.Debian.gz carries a file name or a time stamp"
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.Debian.gz" | head -n1 | grep -q "^harmobloc ($version) " \
    || fail "the changelog's latest entry is not version $version"

if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
    grep -v 'running with root privileges' "$work/lintian"
    grep -q '^E: ' "$work/lintian" && fail "lintian finds errors in the package"
else
    echo "lintian is not installed (Debian: lintian): the package was not checked with it"
fi

[ "$fails" = 0 ] && echo "ok: $(wc -l <"$work/holds") files, depends on $(paste -sd' ' "$work/depends")"
exit $fails
