# Shared by the tmux tests: a private tmux server (its own socket) with an
# interactive shell in a fresh temporary directory, the program started from
# that shell, and waits that poll the pane instead of sleeping.
# Usage in a test: source lib.sh "$binary" "$source_dir"

set -u
binary=$(realpath "$1")
work=$(mktemp -d)
socket="stueckliste-test-$$-$RANDOM"
pane="main:0.0"
export LC_ALL=C.UTF-8  # tmux reads and prints the pane as UTF-8

tm() { tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -J -t "$pane"; }

fail() {
    echo "FAIL: $*" >&2
    echo "---- pane ----" >&2
    screen >&2
    echo "--------------" >&2
    exit 1
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND for up to 10 seconds.
wait_until() {
    local description=$1
    shift
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        "$@" && return 0
        sleep 0.05
    done
    fail "timed out waiting for $description"
}

shows() { screen | grep -qF -- "$1"; }
shows_not() { ! shows "$1"; }
wait_for() { wait_until "\"$1\" on screen" shows "$1"; }
wait_gone() { wait_until "\"$1\" to disappear" shows_not "$1"; }

pane_format() { tm display-message -p -t "$pane" "$1"; }

# The settings file the program reads at start (lines end with CR LF).
write_settings() {
    printf '"./","","",60,"","N","","Kopf","J","",0,"",""\r\n' >"$work/StPL32.txt"
}

# start_shell [COLUMNS ROWS]: the interactive shell in the pane.
start_shell() {
    local columns=${1:-80} rows=${2:-25}
    tm new-session -d -s main -x "$columns" -y "$rows" -c "$work" \
        "env -i HOME=\"$work\" HISTFILE= PATH=\"$PATH\" TERM=screen LC_ALL=C.UTF-8 PS1='shell\$ ' bash --norc --noprofile -i"
    wait_for 'shell$'
}

type_line() { tm send-keys -t "$pane" -l -- "$1" && tm send-keys -t "$pane" Enter; }
press() { tm send-keys -t "$pane" "$@"; }

# The interactive shell puts back the terminal settings of a job that a
# signal ended, which would hide a program that left them broken. So the
# program runs inside a plain bash that records the settings before it and
# right after it (the trap keeps that bash alive through Ctrl-C).
start_program() {
    rm -f "$work/tty-before" "$work/tty-after" "$work/stty-after"
    type_line "bash --norc --noprofile -c 'trap : INT; stty -g >tty-before; \"\$0\"; stty -g >tty-after; stty -a >stty-after' '$binary'"
    wait_until "the program to start" program_running
}

program_pid() { pgrep -s "$(pane_format '#{pane_pid}')" -x "$(basename "$binary" | cut -c1-15)"; }
program_running() { program_pid >/dev/null; }
program_gone() { ! program_running && [ -s "$work/stty-after" ]; }
wait_program_end() { wait_until "the program to end" program_gone; }

has_word() { tr ';' ' ' | tr -s ' \n' '\n\n' | grep -qx -- "$1"; }

# The terminal is as the program found it, both right after the program and
# in the interactive shell: line editing and echo on, normal screen, cursor
# shown.
check_terminal_sane() {
    cmp -s "$work/tty-before" "$work/tty-after" ||
        fail "terminal settings changed: $(cat "$work/tty-before") -> $(cat "$work/tty-after")"
    has_word icanon <"$work/stty-after" || fail "icanon is off after the program"
    has_word echo <"$work/stty-after" || fail "echo is off after the program"
    [ "$(pane_format '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
    [ "$(pane_format '#{cursor_flag}')" = 1 ] || fail "cursor still hidden"
    # A token of its own per check: the shell's screen still shows the
    # previous check's output until "clear" has run.
    checks_done=$((${checks_done:-0} + 1))
    type_line "clear; stty -a; echo stty-done-$checks_done-\$((6 * 7))"
    wait_for "stty-done-$checks_done-42"
    screen | has_word icanon || fail "icanon is off in the shell"
    screen | has_word echo || fail "echo is off in the shell"
}

# ---- Whole screens, for the acceptance walk ----
lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The pane's 25 rows, trailing blanks removed.
pane_rows() { tm capture-pane -p -N -t "$pane" | sed 's/ *$//'; }
# One letter per cell for its colours (see pane_colours.pl), trailing blanks removed.
pane_colour_rows() { tm capture-pane -e -p -N -t "$pane" | perl "$lib_dir/pane_colours.pl" | sed 's/ *$//'; }

# cells COUNT LETTER ...: the letters, each repeated COUNT times.
cells() {
    local out=""
    while [ $# -ge 2 ]; do
        out+=$(printf "%$1s" "" | tr ' ' "$2")
        shift 2
    done
    printf '%s' "$out"
}

# retry_until_same DESCRIPTION EXPECTED COMMAND: the command's output is
# EXPECTED within 10 seconds (a blinking prompt, a screen still being
# drawn); otherwise the difference is shown.
retry_until_same() {
    local description=$1 expected=$2 tries
    shift 2
    for ((tries = 0; tries < 200; tries++)); do
        [ "$("$@")" = "$expected" ] && return 0
        sleep 0.05
    done
    echo "---- expected (<) and shown (>):" >&2
    diff <(printf '%s\n' "$expected") <("$@") >&2
    fail "$description"
}

# expect_rows DESCRIPTION <<ROWS: the pane shows these 25 rows (trailing
# blanks do not count).
expect_rows() {
    local expected
    expected=$(sed 's/ *$//')
    retry_until_same "$1: the rows differ" "$expected" pane_rows
}

# expect_colours DESCRIPTION <<LINES: each line "ROW|MAP" gives a row's
# colour letters (see pane_colours.pl); rows not given are not compared.
expect_colours() {
    local description=$1 row map rows=() maps=""
    while IFS='|' read -r row map; do
        [ -n "$row" ] || continue
        rows+=("$row")
        maps+="${map%"${map##*[! ]}"}"$'\n'
    done
    colour_rows_of() { local r all; all=$(pane_colour_rows); for r in "${rows[@]}"; do sed -n "${r}p" <<<"$all"; done; }
    retry_until_same "$description: the colours of rows ${rows[*]} differ" "${maps%$'\n'}" colour_rows_of
}

# expect_cursor ROW COLUMN, or expect_cursor hidden: where the pane shows
# the cursor (rows and columns from 1).
expect_cursor() {
    local expected="0"
    [ "$1" = hidden ] || expected="1 $1 $2"
    cursor_state() {
        local flag row column
        read -r flag row column < <(pane_format '#{cursor_flag} #{cursor_y} #{cursor_x}')
        if [ "$flag" = 1 ]; then echo "1 $((row + 1)) $((column + 1))"; else echo 0; fi
    }
    retry_until_same "the cursor is not at $*" "$expected" cursor_state
}

# expect_same_file EXPECTED ACTUAL: byte for byte.
expect_same_file() {
    cmp -s "$1" "$2" || fail "$(basename "$2") differs from $(basename "$1"): $(cmp "$1" "$2" 2>&1 | head -1)"
}

# Keys as a terminal (xterm) sends them.
send_bytes() { tm send-keys -t "$pane" -H "$@"; }
key_enter() { send_bytes 0d; }
key_escape() { send_bytes 1b; }
key_tab() { send_bytes 09; }
key_backspace() { send_bytes 7f; }
key_f1() { send_bytes 1b 4f 50; }
key_up() { send_bytes 1b 5b 41; }
key_down() { send_bytes 1b 5b 42; }
key_del() { send_bytes 1b 5b 33 7e; }
type_text() { tm send-keys -t "$pane" -l -- "$1"; }  # umlauts go out as UTF-8
