# Names with umlauts end to end: the source path typed as "Bücher/" finds
# the directory Bücher, its part list Gehäuse.txt is listed and read, and
# the lists are written beside it spelt as the program names them.
source "$(dirname "$0")/lib.sh" "$@"
source_dir=$2

write_settings
mkdir "$work/Bücher"
cp "$source_dir/demo/eagle/netzteil.txt" "$work/Bücher/Gehäuse.txt"

start_shell
start_program
wait_for "H A U P T - M E N Ü"
press p
wait_for "  neuer Pfad ?"
type_line "Bücher/"
wait_for "Zeilenangabe für Seitenwechsel"
press Enter
wait_for "  Übernahme mit RETURN"
press Enter
wait_for "Quellenpfad  BüCHER/"
grep -q '^"BüCHER/"' "$work/StPL32.txt" && fail "StPL32.txt holds the path in UTF-8"
grep -q $'^"B\x81CHER/"' "$work/StPL32.txt" || fail "StPL32.txt does not hold the path in the DOS code page"

press s
wait_for "Gehäuse.txt"
wait_for "Quell-Datei ->"
type_line "Gehäuse"
wait_for "Bauteil KK1       ohne Value !"
press Enter
wait_for "Bestell-Faktor ?"
type_line "1"
wait_for "Stückliste erstellt !"
press Space
wait_for "H A U P T - M E N Ü"

for list in Gehäus_1.TXT Gehäus_2.TXT Gehäus_3.TXT Gehäus_4.TXT; do
    [ -s "$work/Bücher/$list" ] || fail "$list was not written beside the part list: $(ls "$work/Bücher")"
done
[ "$(ls "$work/Bücher" | wc -l)" = 5 ] || fail "other files in Bücher: $(ls "$work/Bücher")"

press e
wait_program_end
check_terminal_sane
echo PASS
