# The command line of the real binary, without a terminal: --help and
# --version on standard output with status 0, a bad command line with the
# usage on standard error and status 2, a -C directory that is not there.
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*" >&2; for f in out err; do echo "--- $f:"; cat "$f"; done >&2; exit 1; }

# run EXPECTED_STATUS ARGUMENTS...
run() {
    local expected=$1 status=0
    shift
    "$binary" "$@" </dev/null >out 2>err || status=$?
    [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected"
}

run 0 --help
grep -q "^Aufruf: stueckliste \[-C VERZEICHNIS\]" out || fail "--help shows no usage"
grep -q "^        stueckliste \[-C VERZEICHNIS\] liste NAME " out || fail "--help shows no liste line"
grep -q "^        stueckliste --help | --version$" out || fail "--help shows no --version line"
grep -q "^      --version   die Version zeigen$" out || fail "--help does not explain --version"
grep -q "Artikel Verwaltung für EAGLE" out || fail "--help is not in UTF-8"
[ "$(wc -l <out)" -gt 5 ] || fail "--help is not on several lines"
[ ! -s err ] || fail "--help wrote to standard error"

run 0 --version
version=$(sed -n 's/^project(stueckliste VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
printf 'stueckliste %s\n' "$version" | cmp -s - out || fail "--version does not give the project's version $version on one line"

for bad in -x --hilfe drucken liste -C; do
    run 2 $bad
    [ ! -s out ] || fail "$bad wrote to standard output"
    grep -q "^Aufruf: stueckliste" err || fail "$bad shows no usage on standard error"
done
run 2 -x
grep -q "^stueckliste: Unbekannte Option: -x$" err || fail "-x is not named"
run 2 drucken NAME
grep -q "^stueckliste: Unbekannter Befehl: drucken$" err || fail "the command is not named"

run 2 -C "$work/fehlt"
grep -q "^stueckliste: -C $work/fehlt: Verzeichnis nicht gefunden$" err || fail "the missing directory is not named"
[ ! -s out ] || fail "-C wrote to standard output"
echo PASS
