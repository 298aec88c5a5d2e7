# The program in a terminal that cannot place the cursor says so and ends
# with status 2, drawing nothing; -C DIR starts it in another directory.
source "$(dirname "$0")/lib.sh" "$@"

start_shell
run=0
for term in "TERM=dumb" "-u TERM"; do
    # Each run's own mark, which the typed line cannot show (the quotes
    # part it) and the run before left on the screen does not hold.
    run=$((run + 1))
    type_line "clear; env $term '$binary' 2>err; echo run$run stat''us=\$?"
    wait_for "run$run status="
    shows "run$run status=2" || fail "$term: not ended with status 2"
    grep -q "kann den Cursor nicht setzen" "$work/err" || fail "$term: stderr holds $(cat "$work/err")"
    [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "$term: the alternate screen is on"
    echo "ok: $term"
done

mkdir "$work/sub"
printf '"ANDERS/","","",60,"","N","","Kopf","N","",0,"",""\r\n' >"$work/sub/StPL32.txt"
type_line "clear; '$binary' -C sub"
wait_for "Quellenpfad  ANDERS/"
wait_for "Art-Nr.Suche N"
press e
wait_for "Vielen Dank"
[ ! -e "$work/StPL32.txt" ] || fail "settings were written in the starting directory"
echo PASS
