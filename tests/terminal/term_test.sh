# The program in a terminal that cannot place the cursor says so and ends
# with status 2, drawing nothing; -C DIR starts it in another directory.
source "$(dirname "$0")/lib.sh" "$@"

# The typed command line holds "status=" too: only the echo's own line,
# which starts with it, shows that the program has ended.
shows_status() { screen | grep -q '^status=[0-9]'; }

start_shell
for term in "TERM=dumb" "-u TERM"; do
    type_line "clear; env $term '$binary' 2>err; echo status=\$?"
    wait_until "the exit status" shows_status
    shows "status=2" || fail "$term: not ended with status 2"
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
