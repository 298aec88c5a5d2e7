# Waiting for a key, the program sleeps until one comes: at the main menu,
# at a prompt and in a field it wakes up not once in three seconds (it used
# to poll 20 times a second). The figures over 10 seconds: bench/idle_cpu.sh.
source "$(dirname "$0")/lib.sh" "$@"

# Voluntary and forced context switches: every wake-up of a sleeping
# process is one.
wake_ups() { awk '/ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$pid/status"; }

expect_asleep() {
    local where=$1 before after
    sleep 0.3  # the screen is drawn; what is left to write is written
    before=$(wake_ups)
    sleep 3
    after=$(wake_ups)
    [ $((after - before)) -eq 0 ] || fail "$where: $((after - before)) wake-ups in 3 seconds"
    echo "ok: $where"
}

write_settings
start_shell
start_program
wait_for "H A U P T - M E N Ü"
pid=$(program_pid)
expect_asleep "main menu"
press p
wait_for "  neuer Pfad ?"
expect_asleep "prompt"
press Enter
wait_for "Zeilenangabe"
press Enter
wait_for "  Übernahme mit RETURN"
expect_asleep "field"
press Enter
wait_for "H A U P T - M E N Ü"
press e
wait_program_end
echo PASS
