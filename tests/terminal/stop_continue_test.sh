# Stopped from outside (kill -TSTP, or a shell's job control) the program
# gives the terminal back first; continued, it takes it over again and
# draws its whole screen anew. Ctrl-Z typed into it does nothing.
source "$(dirname "$0")/lib.sh" "$@"

pane_tty() { pane_format '#{pane_tty}'; }
tty_mode() { stty -F "$(pane_tty)" -a; }
process_state() { sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f1; }
stopped() { [ "$(process_state "$pid")" = T ]; }
running_again() { [ "$(process_state "$pid")" != T ]; }
alternate_screen() { [ "$(pane_format '#{alternate_on}')" = 1 ]; }
normal_screen() { [ "$(pane_format '#{alternate_on}')" = 0 ]; }

# An interactive shell sets modes of its own while it reads a command, so the
# terminal's settings are read while the program is stopped under the
# plain bash of start_program, which reads nothing.
expect_given_back() {
    wait_until "the program to stop" stopped
    wait_until "the normal screen" normal_screen
    [ "$(pane_format '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while the program is stopped"
}

expect_line_mode() {
    tty_mode | has_word icanon || fail "icanon is off while the program is stopped"
    tty_mode | has_word echo || fail "echo is off while the program is stopped"
}

expect_taken_over() {
    wait_until "the program to run again" running_again
    wait_until "the alternate screen" alternate_screen
    wait_for "H A U P T - M E N Ü"
    wait_for "Bitte mit einer Taste wählen !"
    tty_mode | has_word -icanon || fail "the terminal is not raw again"
    tty_mode | has_word -echo || fail "echo is on again"
    [ "$(pane_format '#{cursor_flag}')" = 0 ] || fail "the cursor shows in the main menu"
}

write_settings
start_shell

# kill -TSTP and kill -CONT from outside.
start_program
wait_for "H A U P T - M E N Ü"
pid=$(program_pid)
press C-z
press u
wait_for "Art-Nr.Suche N"
stopped && fail "Ctrl-Z stopped the program"
kill -TSTP "$pid"
expect_given_back
expect_line_mode
kill -CONT "$pid"
expect_taken_over
shows "Art-Nr.Suche N" || fail "the redrawn menu lost the switch"
press e
wait_program_end
check_terminal_sane
echo "ok: kill"

# The shell's job control: stopped, then "fg".
type_line "clear; '$binary'"
wait_for "H A U P T - M E N Ü"
pid=$(program_pid)
kill -TSTP "$pid"
expect_given_back
wait_for "Stopped"
type_line "fg"
expect_taken_over
press e
wait_until "the program to end" eval '! program_running'
wait_for "Vielen Dank für den Einsatz"
echo PASS
