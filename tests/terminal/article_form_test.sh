# The article entry form in a real terminal: "A", Enter, Enter takes the
# proposed number, a value in the third step, Enter through the rest, "J",
# Esc out of the next cycle; the article is appended to the file and the
# stock value counts it. Then a damaged record met by the number search:
# the terminal is restored, stderr names file and record, the exit status
# is 1 and the file is unchanged.
source "$(dirname "$0")/lib.sh" "$@"

# One record of 258 bytes: texts blank-filled, numbers as little-endian singles.
article_record() {
    local tag=$1
    printf '%-13s%-14s%-14s%-14s%-14s%-30s%-30s%-4s' "0815" "0805" "" "4k7" "" "Widerstand" "" "$tag"
    printf '\x00\x00\x00\x00'                                  # assembly price 0
    printf '%-15s%-15s\x00\x00\x80\x3f' "Reichelt" "R-4K7"      # price 1: 1.0
    printf '%-15s%-15s\x00\x00\x00\x00' "Conrad" ""
    printf '%-15s%-15s\x00\x00\x00\x00' "Farnell" ""
    printf '\x00\x00\x20\x41%-5s\x00\x00%-8s' "A1" "01.02.06"  # quantity 10, rZahl 0
}

# bytes FILE OFFSET COUNT
bytes() { dd if="$1" bs=1 skip="$2" count="$3" status=none; }

write_settings
article_record ST29 >"$work/StArti32.txt"
[ "$(stat -c %s "$work/StArti32.txt")" = 258 ] || fail "the test record is not 258 bytes long"
cp "$work/StArti32.txt" "$work/before.bin"

start_shell
start_program
wait_for "H A U P T - M E N Ü"
press a
wait_for "Lager-Artikel-Wert:         10.00 Euro   bei     1   'Artikel'"
press Enter
wait_for "ohne Eingabe = nächste freie Artikel Nummer"
press Enter
wait_for "Artikel - Nummer      : 816"
press Enter Enter
wait_for "Value, siehe EAGLE Part-List"
tm send-keys -t "$pane" -l "10k"
press Enter
wait_for "mögliche zweite Wert-Eingabe (PValue)"
for _ in $(seq 15); do press Enter; done
wait_for "Speichern (j/n) ?"
press J
wait_for "ohne Eingabe = nächste freie Artikel Nummer"
press Escape
wait_for "Lager-Artikel-Wert:         10.00 Euro   bei     2   'Artikel'"
press h
wait_for "H A U P T - M E N Ü"
press e
wait_program_end
check_terminal_sane

file="$work/StArti32.txt"
[ "$(stat -c %s "$file")" = 516 ] || fail "the file is $(stat -c %s "$file") bytes long, not two records"
cmp -s <(bytes "$file" 0 258) "$work/before.bin" || fail "the first record changed"
[ "$(bytes "$file" 258 13)" = "816          " ] || fail "article number: '$(bytes "$file" 258 13)'"
[ "$(bytes "$file" $((258 + 41)) 14)" = "10k           " ] || fail "value 1: '$(bytes "$file" $((258 + 41)) 14)'"
[ "$(bytes "$file" $((258 + 129)) 4)" = "ST29" ] || fail "the new record has no tag"
[ "$(bytes "$file" $((258 + 152)) 15)" = "816            " ] || fail "order number 1: '$(bytes "$file" $((258 + 152)) 15)'"
[ "$(bytes "$file" $((258 + 205)) 15)" = "Farnell        " ] || fail "supplier 3 was not taken over"

# A record without the tag.
article_record XXXX >"$file"
cp "$file" "$work/before.bin"
rm -f "$work/tty-before" "$work/tty-after" "$work/stty-after" "$work/status" "$work/stderr"
type_line "clear; bash --norc --noprofile -c 'trap : INT; stty -g >tty-before; \"\$0\" 2>stderr; echo \$? >status; stty -g >tty-after; stty -a >stty-after' '$binary'"
wait_until "the program to start" program_running
wait_for "H A U P T - M E N Ü"
press a
wait_for "Lager-Artikel-Wert:"
press Enter
wait_for "ohne Eingabe = nächste freie Artikel Nummer"
tm send-keys -t "$pane" -l "4711"
press Enter
wait_program_end
[ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status"), not 1"
grep -qF "StArti32.txt: Datensatz 1 ist beschädigt" "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
cmp -s "$file" "$work/before.bin" || fail "the damaged file was changed"
check_terminal_sane
echo PASS
