# A pane smaller than 80x25 shows the notice instead of the screen; grown to
# 80x25 it shows the menu again.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
start_shell 60 20
start_program
wait_for "Das Fenster ist zu klein"
shows "H A U P T - M E N Ü" && fail "the menu is drawn into a pane that is too small"
tm resize-window -t main -x 80 -y 25
wait_for "H A U P T - M E N Ü"
wait_gone "Das Fenster ist zu klein"
wait_for "Bitte mit einer Taste wählen !"
tm resize-window -t main -x 80 -y 24
wait_for "Das Fenster ist zu klein"
tm resize-window -t main -x 100 -y 30
wait_for "H A U P T - M E N Ü"
[ "$(screen | grep -n 'H A U P T' | cut -d: -f1)" = 7 ] || fail "the menu is not at the top left"
press e
wait_program_end
check_terminal_sane
echo PASS
