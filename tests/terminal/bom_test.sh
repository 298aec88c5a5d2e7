# A bill-of-materials run in a real terminal: "S", a demo part list, Enter
# for its part without a value, an order factor, a key; the three lists are
# written beside the part list and the main menu is back.
source "$(dirname "$0")/lib.sh" "$@"
source_dir=$2

write_settings
cp "$source_dir/demo/eagle/netzteil.txt" "$work/netzteil.txt"
make_articles="$(dirname "$binary")/make_articles"
[ -x "$make_articles" ] && "$make_articles" "$source_dir/demo/articles.txt" "$work/StArti32.txt" >/dev/null 2>&1

start_shell
start_program
wait_for "H A U P T - M E N Ü"
press s
wait_for "Quell-Datei ->"
type_line "netzteil"
wait_for "Bauteil KK1       ohne Value !"
press Enter
wait_for "Bestell-Faktor ?"
type_line "2"
wait_for "Stückliste erstellt !"
shows "Bauteilname" && fail "the placement list's header is on the screen"
press Space
wait_for "H A U P T - M E N Ü"

for list in netzte_1.TXT netzte_2.TXT netzte_3.TXT; do
    [ -s "$work/$list" ] || fail "$list was not written"
done
grep -q $'Geh\xe4use' "$work/netzte_1.TXT" || fail "netzte_1.TXT is not in the Windows character set"
grep -q "Materialpreis Gesamt" "$work/netzte_2.TXT" || fail "netzte_2.TXT has no totals block"
grep -q "Lief.Best.Nr." "$work/netzte_3.TXT" || fail "netzte_3.TXT has no header"

press e
wait_program_end
check_terminal_sane
echo PASS
