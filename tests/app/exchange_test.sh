# The spreadsheet commands of the real binary in a copy of the demo
# directory: export then import of the workbook and of CSV leave the article
# file as it was, a CSV on standard output, a price and a quantity edited in
# the CSV come back (the quantity with its journal line), a refused row
# changes nothing, and a bad command line is status 2.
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

run() {
    local expected=$1 status=0
    shift
    "$binary" "$@" </dev/null >out 2>err || status=$?
    [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected"
}

cp demo/StArti32.txt before
run 0 -C demo export
[ -s demo/StArti32.xlsx ] || fail "export wrote no StArti32.xlsx"
run 0 -C demo import StArti32.xlsx
grep -q "Keine Änderungen" out || fail "the workbook's round trip found a change"
cmp -s before demo/StArti32.txt || fail "the workbook's round trip changed the article file"

run 0 -C demo export -
head -c 3 out | cmp -s - <(printf '\357\273\277') || fail "the CSV on standard output has no byte-order mark"
cp out demo/lager.csv
run 0 import lager.csv -C demo
cmp -s before demo/StArti32.txt || fail "the CSV round trip changed the article file"

# Record 1: price 0,082 -> 0,09; its stock 850 -> 860.
sed -i '2s/;0,082;/;0,09;/; 2s/;850;/;860;/' demo/lager.csv
run 0 -C demo import lager.csv --probe
cmp -s before demo/StArti32.txt || fail "--probe changed the article file"
grep -q '^Satz 1 (Artikel 1001): Preis 1 "0,082" -> "0,09"; Bestand "850" -> "860"' out || fail "--probe does not show the change"
run 0 -C demo import lager.csv
grep -q '"import lager.csv"' demo/StJourn.txt || fail "the changed stock has no journal line"
cp demo/StArti32.txt changed

sed -i '3s/;"1002";/;"1002 ist viel zu lang";/' demo/lager.csv
run 1 -C demo import lager.csv
grep -q "lager.csv, Zeile 3: Spalte B (Artikel Nr.): länger als 13 Zeichen" err || fail "the refused row is not named"
cmp -s changed demo/StArti32.txt || fail "a refused import changed the article file"

cp demo/lager.csv demo/-x.csv
run 1 -C demo import --probe -- -x.csv
grep -q "^stueckliste: -x.csv, Zeile 3" err || fail "import -- -x.csv did not read the file"

run 2 -C demo export lager.txt
run 2 -C demo import
run 2 -C demo import a.csv --faktor 3
exit 0
