# The article print files in a real terminal: "A" opens the article menu,
# "D" the question, J writes the intermediate files, Enter confirms the sort;
# the three lists are written in the Windows character set and the article
# menu is back.
source "$(dirname "$0")/lib.sh" "$@"
source_dir=$2

write_settings
make_articles="$(dirname "$binary")/make_articles"
"$make_articles" "$source_dir/demo/articles.txt" "$work/StArti32.txt" >/dev/null 2>&1 ||
    fail "could not build the demo article file"

start_shell
start_program
wait_for "H A U P T - M E N Ü"
press a
wait_for "ruckdateien von Artikeldatenbank erstellen"
press d
wait_for "Druckdateien erstellen ? (J/N)"
press j
wait_for "  sortiert !"
[ -s "$work/ARTIKEL3.DAT" ] || fail "ARTIKEL3.DAT was not written"
[ -s "$work/Artikel3.sor" ] || fail "Artikel3.sor was not written"
ls "$work" | grep -qx 'Ar3-[0-9][0-9][0-9][0-9]\.dat' || fail "no time-named copy of ARTIKEL3.DAT"
press Enter
wait_gone "Druckdateien erstellen ? (J/N)"
wait_for "ruckdateien von Artikeldatenbank erstellen"

for list in ArtiDru1.txt ArtiDru2.txt ArtiDru3.txt; do
    [ -s "$work/$list" ] || fail "$list was not written"
done
grep -q $'Geh\xe4use' "$work/ArtiDru1.txt" || fail "ArtiDru1.txt is not in the Windows character set"
grep -q "Gesamt-Artikel-Wert :" "$work/ArtiDru2.txt" || fail "ArtiDru2.txt has no total line"
grep -q "^Erstellt am: " "$work/ArtiDru3.txt" || fail "ArtiDru3.txt has no header"
cmp -s "$work/ARTIKEL3.DAT" "$work"/Ar3-*.dat || fail "the time-named copy differs from ARTIKEL3.DAT"

press h
wait_for "H A U P T - M E N Ü"
press e
wait_program_end
check_terminal_sane
echo PASS
