# Started without a terminal, the program says so in German and ends
# without touching anything.
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
LC_ALL=C.UTF-8 "$binary" </dev/null >out 2>err || status=$?
[ "$status" -ne 0 ] || { echo "FAIL: ended with status 0"; exit 1; }
grep -qF "Kein Terminal: Das Programm läuft nur in einem Terminal" err || { echo "FAIL: stderr was:"; cat err; exit 1; }
[ ! -s out ] || { echo "FAIL: wrote to standard output:"; cat -v out; exit 1; }
echo PASS
