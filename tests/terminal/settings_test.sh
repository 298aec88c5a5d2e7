# The settings screen in a real terminal: "P", a new path, a page length and
# a header; back in the main menu, StPL32.txt on disk holds them.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
press p
wait_for "Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten."
wait_for "  Aktuell: ./"
wait_for "  neuer Pfad ?"
type_line "/tmp/eagle/"
wait_for "Zeilenangabe für Seitenwechsel (30-500) :   60"
type_line "72"
wait_for "  Übernahme mit RETURN"
press DC
tm send-keys -t "$pane" -l -- "Neuer Kopf"
press Enter
wait_for "Quellenpfad  /TMP/EAGLE/"

expected=$(printf '"/TMP/EAGLE/","","",72,"","N","","Neuer Kopf","J","",0,"",""\r\n' | od -An -c)
actual=$(od -An -c <"$work/StPL32.txt")
[ "$actual" = "$expected" ] || fail "StPL32.txt holds:
$actual
expected:
$expected"

press e
wait_program_end
check_terminal_sane
echo PASS
