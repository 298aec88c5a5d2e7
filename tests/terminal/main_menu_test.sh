# The main menu in a real terminal: shown, "U" toggles the switch, "E" ends;
# the closing screen stays visible in the shell, and the terminal is sane.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
wait_for "Art-Nr.Suche J"
press u
wait_for "Art-Nr.Suche N"
press e
wait_program_end
wait_for "Vielen Dank für den Einsatz des Stücklisten Programmes !"
wait_for "V3.2  Stücklisten mit Artikel Verwaltung"
shows "H A U P T - M E N Ü" && fail "the menu is still on screen"
check_terminal_sane
echo PASS
