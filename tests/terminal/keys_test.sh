# Keys through a real terminal: function and cursor keys are taken whole
# (a leaked Esc would end the program at the main menu), umlauts are typed
# fine, and a lone Esc ends the program once the short wait has passed.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
press Up Down Left Right F1 F2 F12 Home End PageUp DC IC S-Up C-Up M-Up
tm send-keys -t "$pane" -l "äöüß°"
press u  # handled after all the keys before it
wait_for "Art-Nr.Suche N"
program_running || fail "a key sequence ended the program"
press Escape
wait_program_end
wait_for "Vielen Dank"
check_terminal_sane
echo PASS
