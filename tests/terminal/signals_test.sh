# Ended by SIGTERM, SIGHUP, Ctrl-C or a crash, the program leaves the
# shell's terminal as it found it.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
start_shell

end_by() {
    local how=$1
    start_program
    wait_for "H A U P T - M E N Ü"
    case $how in
        C-c) press C-c ;;
        *) kill "-$how" "$(program_pid)" ;;
    esac
    wait_program_end
    check_terminal_sane
    echo "ok: $how"
}

end_by TERM
end_by HUP
end_by C-c
end_by SEGV
echo PASS
