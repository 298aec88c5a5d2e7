# A run broken off by a signal at the order-factor question leaves the lists
# of the last run as they were, no file beside them, and a sane terminal.
source "$(dirname "$0")/lib.sh" "$@"
source_dir=$2

write_settings
cp "$source_dir/demo/eagle/netzteil.txt" "$work/netzteil.txt"
for n in 1 2 3; do printf 'list %s of the last run\r\n' "$n" >"$work/netzte_$n.TXT"; done
before=$(cd "$work" && ls -A | sort | tr '\n' ' '; cat netzte_?.TXT | md5sum)

start_shell
for how in TERM C-c; do
    start_program
    wait_for "H A U P T - M E N Ü"
    press s
    wait_for "Quell-Datei ->"
    type_line "netzteil"
    wait_for "Bauteil KK1       ohne Value !"
    press Enter
    wait_for "Bestell-Faktor ?"
    case $how in
        C-c) press C-c ;;
        *) kill "-$how" "$(program_pid)" ;;
    esac
    wait_program_end
    check_terminal_sane
    rm -f "$work/tty-before" "$work/tty-after" "$work/stty-after"
    after=$(cd "$work" && ls -A | sort | tr '\n' ' '; cat netzte_?.TXT | md5sum)
    [ "$after" = "$before" ] || fail "after $how the files are not as before: $before -> $after"
    echo "ok: $how"
done
echo PASS
