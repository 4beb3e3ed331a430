#!/usr/bin/env bash
# The command line on the real binary, with no display and no platform chosen:
# every output format, the round trips through them, and a table of wrong uses
# with their exit status and French message; an existing output survives a
# failed conversion whole.
# Usage: command_line.sh <path-to-harmobloc> <folder-of-grids>
set -uo pipefail
app=$(readlink -f "$1")
grids=$(readlink -f "$2")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Runs the program; its status, standard output and error are kept.
run() { "$app" "$@" >out.txt 2>err.txt; status=$?; }

# A conversion that must succeed and print nothing.
converts() {
    run "$@"
    [ "$status" -eq 0 ] || fail "harmobloc $* ended with $status: $(cat err.txt)"
    [ ! -s out.txt ] && [ ! -s err.txt ] || fail "harmobloc $* printed: $(cat out.txt err.txt)"
}

# A conversion that must fail with `code` and a message holding each of the texts.
refuses() {
    local code=$1; shift
    local -a says=()
    while [ "$1" != "--" ]; do says+=("$1"); shift; done
    shift
    run "$@"
    [ "$status" -eq "$code" ] || fail "harmobloc $* ended with $status, not $code: $(cat err.txt)"
    [ ! -s out.txt ] || fail "harmobloc $* printed on its output: $(cat out.txt)"
    for s in "${says[@]}"; do
        grep -qF -- "$s" err.txt || fail "harmobloc $*: the message lacks « $s »: $(cat err.txt)"
    done
}

cp "$grids/autumn.cho" song.cho

# Every format from ChordPro.
converts -o song.pdf song.cho
text=$(pdftotext -layout song.pdf -)
for word in "Autumn Leaves" "J. Kosma" "4/4 120" Cm7 F7 BbM7 EbM7 Am7b5 D7 Gm7 C7 Fm7 Bb7 "EbΔ" "AØ"; do
    grep -qF -- "$word" <<<"$text" || fail "the PDF's text lacks $word"
done
pdffonts song.pdf | tail -n +3 | awk '{ if ($(NF-4) != "yes") bad = 1 } END { exit bad }' \
    || fail "a font is not embedded: $(pdffonts song.pdf)"
[ "$(pdfimages -list song.pdf | tail -n +3 | wc -l)" -eq 0 ] || fail "the page holds pictures: $(pdfimages -list song.pdf)"
pdfinfo song.pdf | grep -qE "Page size: *(841.89|842) x (595.28|595)" || fail "not A4 landscape: $(pdfinfo song.pdf | grep size)"
# A line's right margin is printed at its end, as the window shows it.
printf '{start_of_grid}\n| C . . . | G7 . . . | x4\n{end_of_grid}\n' > margin.cho
converts -o margin.pdf margin.cho
grep -qF x4 <(pdftotext margin.pdf -) || fail "the page lacks the line's margin x4"
converts --portrait -o tall.pdf song.cho
pdfinfo tall.pdf | grep -qE "Page size: *(595.28|595) x (841.89|842)" || fail "--portrait is not A4 portrait"

converts -o song.png song.cho
converts --scale 3 -o big.png song.cho
size=$(identify -format "%wx%h" song.png) big=$(identify -format "%wx%h" big.png)
[ "$size" = "1025x274" ] || fail "song.png is $size, not the three lines' 1025x274"
[ "$big" = "3075x822" ] || fail "big.png is $big, not three times 1025x274"

converts -o song.bmp song.cho
[ "$(identify -format "%wx%h" song.bmp)" = "1025x274" ] || fail "song.bmp is not 1025x274"
converts -o back.cho song.bmp
converts -o again.cho song.cho
cmp -s back.cho again.cho || fail "the BMP does not give back the song's chords: $(diff again.cho back.cho)"
converts -o from-bmp.png song.bmp
converts -o from-bmp.pdf song.bmp
grep -qF Cm7 <(pdftotext from-bmp.pdf -) || fail "a sheet read back from its BMP prints its chords as text"

# The MusicXML score: a chord symbol for each of the song's 25 chords and its N.C.,
# the same from the song and from its BMP, under either suffix.
converts -o song.musicxml song.cho
[ "$(grep -c '<harmony>' song.musicxml)" -eq 26 ] || fail "song.musicxml does not hold the song's 26 chord symbols"
grep -qF '<work-title>Autumn Leaves</work-title>' song.musicxml || fail "song.musicxml lacks the title"
converts -o from-bmp.xml song.bmp
cmp -s song.musicxml from-bmp.xml || fail "the score from the BMP differs from the song's"
# The song heard: a WAVE file of 16-bit stereo PCM at 44.1 kHz, the same from the
# ChordPro file and from the BMP that keeps its chords.
converts -o song.wav song.cho
[ "$(head -c 4 song.wav)" = RIFF ] && [ "$(dd if=song.wav bs=1 skip=8 count=8 2>/dev/null)" = "WAVEfmt " ] \
    || fail "song.wav is no WAVE file"
[ "$(od -An -tu2 -j20 -N4 song.wav | tr -s ' ')" = " 1 2" ] || fail "song.wav is not stereo PCM"
[ "$(od -An -tu4 -j24 -N4 song.wav | tr -d ' ')" = 44100 ] || fail "song.wav is not at 44.1 kHz"
[ "$(od -An -tu2 -j34 -N2 song.wav | tr -d ' ')" = 16 ] || fail "song.wav is not 16-bit"
[ $(( $(od -An -tu4 -j40 -N4 song.wav | tr -d ' ') + 44 )) = "$(stat -c %s song.wav)" ] \
    || fail "song.wav's data size is not the file's"
converts -o from-bmp.wav song.bmp
cmp -s song.wav from-bmp.wav || fail "the BMP's chords do not play as the ChordPro file's"

# ChordPro written reads back the same.
converts -o twice.cho again.cho
cmp -s again.cho twice.cho || fail "ChordPro does not read back as written: $(diff again.cho twice.cho)"

# Transposed: every chord spelled by its function in the key reached, which the
# song then records; --key names that key, and so its spelling.
has_all() {   # file, then the texts it must hold
    local file=$1; shift
    for t in "$@"; do grep -qF -- "$t" "$file" || fail "$file lacks « $t »: $(cat "$file")"; done
}
converts --transpose 2 -o up.cho song.cho
has_all up.cho "{key: Am}" "|: Dm7 . . . | G7 . . . | CM7 . . . | FM7 . . . | BØ . . . | E7 . . . |1 Am" \
    "| Gm7 . C7 . |" "| Am . . . |"
converts --transpose=1 -o sharps.cho song.cho
has_all sharps.cho "{key: G#m}" "|: C#m7 . . . | F#7 . . . | BM7 . . . | EM7 . . . | A#Ø" "| F#m7 . B7 . |"
converts --transpose 1 --key Abm -o flats.cho song.cho
has_all flats.cho "{key: Abm}" "|: Dbm7 . . . | Gb7 . . . | CbM7 . . . | FbM7 . . . | BbØ" "| Gbm7 . Cb7 . |"
converts --transpose -2 -o down.cho up.cho
grep -v '^{key: ' down.cho | cmp -s - again.cho || fail "up and down a tone is not the song: $(diff again.cho down.cho)"
converts --transpose 2 -o up.bmp song.bmp
converts -o up-back.cho up.bmp
cmp -s up.cho up-back.cho || fail "a sheet transposed into its BMP does not give back its chords and key: $(diff up.cho up-back.cho)"
converts --transpose 2 -o up.pdf song.cho
grep -qF "Dm7" <(pdftotext up.pdf -) || fail "the transposed PDF lacks Dm7"

# A plain picture, chords unknown: drawn as its pixels, no text but the grid's.
convert -size 1025x684 xc:white -fill black -draw "rectangle 0,27 1024,27" -draw "rectangle 20,40 100,90" plain.png
converts -o plain.pdf plain.png
[ -z "$(pdftotext plain.pdf - | tr -d '[:space:]')" ] || fail "a plain picture's page has text"
refuses 1 "plain.png" "rien à écrire en MusicXML" -- -o plain.musicxml plain.png
refuses 1 "plain.png" "rien à écouter" -- -o plain.wav plain.png
[ ! -e plain.wav ] || fail "a sheet with nothing to play wrote plain.wav"

# Help and version, on the standard output.
run --help
[ "$status" -eq 0 ] && grep -q "Usage : harmobloc" out.txt && grep -q -- "--scale" out.txt || fail "--help"
run --version
[ "$status" -eq 0 ] && grep -qE "^harmobloc [0-9]+\.[0-9]+" out.txt || fail "--version: $(cat out.txt)"

# Wrong uses: status 2, the mistake named.
refuses 2 "format de sortie inconnu" "song.doc" -- -o song.doc song.cho
refuses 2 "--scale" "9" -- --scale 9 -o x.png song.cho
refuses 2 "--scale" "zéro" -- --scale zéro -o x.png song.cho
refuses 2 "option inconnue" "--vite" -- --vite -o x.pdf song.cho
refuses 2 "il manque le fichier à convertir" -- -o x.pdf
refuses 2 "un seul fichier à convertir" -- -o x.pdf song.cho song.bmp
refuses 2 "-o" -- -o
refuses 2 "à la fois lu et écrit" -- -o song.cho song.cho
refuses 2 "--transpose" "-11 à 11" "12" -- --transpose 12 -o x.cho song.cho
refuses 2 "--transpose" "deux" -- --transpose deux -o x.cho song.cho
refuses 2 "--key" "H" -- --transpose 1 --key H -o x.cho song.cho
refuses 2 "--key Bb" "Gm" "G#m" -- --transpose 1 --key Bb -o x.cho song.cho
refuses 2 "--transpose" -- --key Bb -o x.cho song.cho

# Failed conversions: status 1, the file and the reason named.
refuses 1 "absent.cho" -- -o x.pdf absent.cho
printf '{title: Faux}\n| Cm7 . . . | . F7 . . |\n' > wrong.cho
refuses 1 "wrong.cho" "Ligne 2, mesure 2" -- -o x.pdf wrong.cho
printf 'pas une image' > broken.bmp
refuses 1 "broken.bmp" -- -o x.pdf broken.bmp
refuses 1 "nulle/part" "n'existe pas" -- -o nulle/part/x.pdf song.cho
refuses 1 "Grille.bmp" -- -o "$(dirname "$app")/Grille.bmp" song.cho
if [ "$(id -u)" -ne 0 ]; then
    mkdir locked && chmod 555 locked
    refuses 1 "locked" "protégé en écriture" -- -o locked/x.pdf song.cho
elif [ -d /proc/self ] && ! touch /proc/harmobloc-probe 2>/dev/null; then
    # Root writes in any folder it owns: a folder of a file system that takes no
    # file stands in for a read-only one.
    refuses 1 "/proc" -- -o /proc/x.pdf song.cho
fi

# An existing output is kept whole when the conversion fails.
for f in song.pdf song.png song.bmp again.cho song.musicxml song.wav; do cp "$f" "keep-$f"; done
for f in song.pdf song.png song.bmp again.cho song.musicxml song.wav; do
    refuses 1 "wrong.cho" -- -o "$f" wrong.cho
    cmp -s "$f" "keep-$f" || fail "$f was changed by a failed conversion"
done
[ -z "$(ls -A | grep '^\.')" ] || fail "temporary files left behind: $(ls -A | grep '^\.')"

if [ "$fails" -gt 0 ]; then
    echo "$fails failure(s)"
    exit 1
fi
echo "command line: every case passed"
