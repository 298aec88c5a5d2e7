#!/usr/bin/env bash
# How much CPU the program uses while it waits at the main menu: starts it in
# a tmux pane, waits until the menu is shown, and reads its user and system
# time from /proc over 10 seconds. The aim is well under 0.05 s.
# Usage: bench/idle_cpu.sh [binary]   (default build/stueckliste)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/terminal/lib.sh" "${1:-$here/../build/stueckliste}" "$here/.."

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Nanoseconds on the CPU, finer than the clock ticks of utime and stime.
cpu_nanoseconds() { cut -d' ' -f1 "/proc/$1/schedstat" 2>/dev/null || echo 0; }

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
pid=$(program_pid)
seconds=10
before=$(cpu_ticks "$pid")
before_ns=$(cpu_nanoseconds "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
after_ns=$(cpu_nanoseconds "$pid")
awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ns=$((after_ns - before_ns)) -v s=$seconds \
    'BEGIN { printf "idle at the main menu: %.3f s CPU (utime+stime) in %d s; %.4f s by schedstat\n", used / hz, s, ns / 1e9 }'
press e
wait_program_end
