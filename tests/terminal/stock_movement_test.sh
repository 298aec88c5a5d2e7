# A stock receipt in a real terminal: "Z" from the main menu, a value, a
# quantity received, Enter for price and storage place, "d"; the article
# file then holds the new quantity and today's date, and the next record is
# shown.
source "$(dirname "$0")/lib.sh" "$@"

write_settings
make_articles="$(dirname "$binary")/make_articles"
cat >"$work/articles.txt" <<'ARTICLES'
1001 | 0204/5 | | 10k  | | Widerstand 10 kΩ | | 0.02 | Reichelt | METALL 10,0K | 0.082 | | | 0 | | | 0 | 850 | A01 | 0 | 14.02.06
1002 | 0204/5 | | 4k7  | | Widerstand 4,7 kΩ | | 0.02 | Reichelt | METALL 4,70K | 0.082 | | | 0 | | | 0 | 600 | A02 | 0 | 14.02.06
ARTICLES
"$make_articles" "$work/articles.txt" "$work/StArti32.txt" >/dev/null || fail "make_articles failed"

# Two fields of record 1.
quantity() { od -An -t f4 -j 239 -N 4 "$work/StArti32.txt" | tr -d ' '; }
change_date() { dd if="$work/StArti32.txt" bs=1 skip=250 count=8 2>/dev/null; }

start_shell
start_program
wait_for "H A U P T - M E N Ü"
press z
wait_for "Artikel  Zu/Ab-Gang"
wait_for "Mögliche Eingaben sind: Art.Nr., Best.Nr. oder Bauteil-Wert + RETURN"
type_line "10k"
wait_for "Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge"
shows "  1001      10k           850    0.08  A01    Widerstand 10 kΩ         14.02.06" ||
    fail "the record line of 1001 is not on the screen"
type_line "25"
wait_for "Preiskorrektur ?, sonst RETURN (<┘)."
shows "  1001      10k           875    0.08" || fail "the new quantity is not shown"
press Enter
wait_for "Lagerortkorrektur ?, sonst RETURN (<┘)."
press Enter
wait_for "j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern"
before=$(date +%d.%m.%y)
press d
wait_for "  1002      4k7           600    0.08  A02"
after=$(date +%d.%m.%y)

[ "$(quantity)" = 875 ] || fail "record 1 holds the quantity $(quantity), not 875"
date_written=$(change_date)
[ "$date_written" = "$before" ] || [ "$date_written" = "$after" ] ||
    fail "record 1 holds the change date '$date_written', not today's $after"
[ "$(stat -c %s "$work/StArti32.txt")" = 516 ] || fail "the article file changed its length"

press Escape  # the stock movement ends in the article menu
wait_for "ugang-Abgang"
press h
wait_for "H A U P T - M E N Ü"
press e
wait_program_end
check_terminal_sane
echo PASS
