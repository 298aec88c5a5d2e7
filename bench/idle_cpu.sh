#!/usr/bin/env bash
# What the program costs while it waits for a key: starts it in a tmux pane
# and, at the main menu, at a prompt and in a field, reads over 10 seconds
# how often it woke up (context switches) and its CPU time from /proc. The
# aim is no wake-up at all and no measurable CPU time.
# Usage: bench/idle_cpu.sh [binary]   (default build/stueckliste)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/terminal/lib.sh" "${1:-$here/../build/stueckliste}" "$here/.."

seconds=10
wake_ups() { awk '/ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$pid/status"; }
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
# Nanoseconds on the CPU, finer than the clock ticks of utime and stime.
cpu_nanoseconds() { cut -d' ' -f1 "/proc/$pid/schedstat" 2>/dev/null || echo 0; }

measure() {
    local where=$1
    sleep 0.5
    local wakes=$(wake_ups) ticks=$(cpu_ticks) ns=$(cpu_nanoseconds)
    sleep "$seconds"
    awk -v where="$where" -v s=$seconds -v wakes=$(($(wake_ups) - wakes)) -v used=$(($(cpu_ticks) - ticks)) \
        -v hz="$(getconf CLK_TCK)" -v ns=$(($(cpu_nanoseconds) - ns)) \
        'BEGIN { printf "idle %-10s %d s: %d wake-ups, %.3f s CPU (utime+stime), %.4f s by schedstat\n", where, s, wakes, used / hz, ns / 1e9 }'
}

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
pid=$(program_pid)
measure "main menu"
press p
wait_for "  neuer Pfad ?"
measure "prompt"
press Enter
wait_for "Zeilenangabe"
press Enter
wait_for "  Übernahme mit RETURN"
measure "field"
press Enter
wait_for "H A U P T - M E N Ü"
press e
wait_program_end
