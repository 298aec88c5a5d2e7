# cmake --install into a temporary prefix: the program in bin/, the manual
# page in share/man/man1/ (which groff and man read without a warning) and
# the README in share/doc/stueckliste/.
set -u
build_dir=$3
cmake=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build_dir" --prefix "$prefix" >"$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; fail "cmake --install failed"; }

program="$prefix/bin/stueckliste"
page="$prefix/share/man/man1/stueckliste.1"
[ -x "$program" ] || fail "no program in bin/"
[ -f "$page" ] || fail "no manual page in share/man/man1/"
cmp -s "$prefix/share/doc/stueckliste/README.md" "$2/README.md" || fail "no README in share/doc/stueckliste/"

version=$("$program" --version) || fail "the installed program does not run"
grep -qF "\"${version#stueckliste }\"" <(sed -n 's/^\.TH [^"]*"[^"]*" "stueckliste \([^"]*\)".*/"\1"/p' "$page") ||
    fail "the page does not carry the version ($version)"

groff -ww -man -Tutf8 -z "$page" 2>"$prefix/groff.err" || fail "groff failed"
[ ! -s "$prefix/groff.err" ] || fail "groff warns: $(cat "$prefix/groff.err")"

if command -v man >/dev/null; then
    MANWIDTH=80 MANPAGER=cat man -l "$page" >"$prefix/man.out" 2>"$prefix/man.err" || fail "man -l failed"
    [ ! -s "$prefix/man.err" ] || fail "man warns: $(cat "$prefix/man.err")"
    for heading in BESCHREIBUNG OPTIONEN BEDIENUNG DATEIEN UMGEBUNG EXIT-STATUS BEISPIELE "SIEHE AUCH"; do
        grep -q "^$heading" "$prefix/man.out" || fail "the page has no $heading"
    done
    grep -q "Hauptmenü" "$prefix/man.out" || fail "the page's umlauts are broken"
    # Every screen has its keys, and every file the program reads or writes is named.
    for screen in "Hauptmenü" "Programm Einstellungen" "Stückliste erstellen" "Artikel-Menü" \
        "Artikel aufnehmen / ändern" "Artikel suchen" "Zu- und Abgang" "Druckdateien"; do
        grep -qx "   $screen" "$prefix/man.out" || fail "the page has no section on the keys of $screen"
    done
    for file in StPL32.txt StArti32.txt Ansi.TXT ArtiDru1.txt ArtiDru2.txt ArtiDru3.txt ARTIKEL3.DAT \
        Artikel3.sor Ar3-MMSS.dat name_1.TXT; do
        grep -qx "       .*$file.*" "$prefix/man.out" || fail "the page does not name $file"
    done
fi
echo PASS
