# The batch commands of the real binary, without a terminal and without
# standard input, in a copy of the demo directory: liste writes four lists,
# abbuchen books and journals, --probe writes nothing, and the exit codes and
# messages of a missing part list, a bad factor and an unknown option; a
# KiCad schematic by its path.
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; for f in out err; do echo "--- $f:"; cat "$work/$f"; done >&2; exit 1; }

cp -r "$source_dir/demo" "$work/demo"
"$build_dir/make_articles" "$source_dir/demo/articles.txt" "$work/demo/StArti32.txt" >/dev/null ||
    fail "make_articles failed"
cd "$work"

# run EXPECTED_STATUS ARGUMENTS...
run() {
    local expected=$1 status=0
    shift
    "$binary" "$@" </dev/null >out 2>err || status=$?
    [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected"
}

run 0 -C demo liste lauflich --faktor 3
for n in 1 2 3 4; do
    [ -s demo/eagle/laufli_$n.TXT ] || fail "liste wrote no laufli_$n.TXT"
done
[ "$(wc -l <out)" = 4 ] || fail "liste does not say one line per list"
grep -q "eagle/laufli_4.TXT" out || fail "the shortfall list is not named"
settings=$(cat demo/StPL32.txt)

cp demo/StArti32.txt before
run 0 abbuchen lauflich --faktor 3 --probe -C demo
cmp -s before demo/StArti32.txt || fail "--probe changed the article file"
[ ! -e demo/StJourn.txt ] || fail "--probe wrote a journal"
grep -q "^Probe" out || fail "--probe does not say it is a probe"

run 0 -C demo abbuchen lauflich.txt --faktor 3
cmp -s before demo/StArti32.txt && fail "abbuchen changed nothing"
[ "$(wc -l <demo/StJourn.txt)" -gt 3 ] || fail "the journal has too few lines"
grep -q ',"abbuchen lauflich x3"'$'\r''$' demo/StJourn.txt || fail "the journal does not name the booking"
[ "$settings" = "$(cat demo/StPL32.txt)" ] || fail "a batch command wrote the settings"

# A KiCad schematic given by a path outside the working directory: its lists
# go beside it, as a KiCad project's Makefile would call it.
mkdir -p board
printf '(kicad_sch (uuid "r")\n  (symbol (lib_id "Device:R") (unit 1) (in_bom yes) (dnp no) (uuid "s")\n    (property "Reference" "R1") (property "Value" "10k") (property "Footprint" "R:R_0603")\n    (instances (project "board" (path "/r" (reference "R1") (unit 1))))))\n' >board/board.kicad_sch
run 0 -C demo liste ../board/board.kicad_sch --faktor 10
for n in 1 2 3 4; do
    [ -s board/board_$n.TXT ] || fail "liste wrote no board_$n.TXT beside the schematic"
done
grep -q "Exported from board.kicad_sch at " board/board_1.TXT || fail "the lists do not name the schematic"
grep -q "^Fehlteilliste: $work/board/board_4.TXT$" out || fail "the lists outside the working directory are not named by their path"
printf '(kicad_sch (uuid "r")\n  (symbol (lib_id "Device:R")\n' >board/broken.kicad_sch
run 1 -C demo liste ../board/broken.kicad_sch
grep -q "broken.kicad_sch: Zeile 3: Klammer aus Zeile 2 nicht geschlossen$" err || fail "the broken schematic is not named"
[ ! -e board/broken_1.TXT ] || fail "a broken schematic wrote lists"

run 1 -C demo liste fehlt
[ ! -s out ] || fail "a missing part list wrote to standard output"
grep -q "^stueckliste: .*eagle/fehlt.txt: Datei nicht gefunden$" err || fail "the missing part list is not named"

run 2 -C demo liste lauflich --faktor drei
grep -q "^stueckliste: Der Bestell-Faktor ist keine Zahl: drei$" err || fail "the bad factor is not named"
grep -q "^Aufruf: stueckliste" err || fail "the bad factor shows no usage"

run 2 -C demo abbuchen lauflich --schnell
grep -q "^stueckliste: Unbekannte Option für abbuchen: --schnell$" err || fail "the unknown option is not named"

for help in --help -h; do
    run 0 liste $help
    grep -q "^  abbuchen NAME   bucht die Bauteile von NAME aus dem Lager" out ||
        fail "liste $help does not show the commands"
done
echo PASS
