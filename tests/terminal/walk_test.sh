# The acceptance walk: the real binary in an 80x25 pane in a fresh
# directory, through every screen as a user goes through them. Each stop is
# a function: keys in as a terminal sends them, then the pane compared row
# by row (its text, its colours where they mean something, the cursor) and
# the files byte for byte. The expected lists lie in walk/.
source "$(dirname "$0")/lib.sh" "$@"
source_dir=$2
expected_dir="$lib_dir/walk"

title=" V3.2  Stücklisten mit Artikel Verwaltung für    *** EAGLE von CadSoft ***"

setup_directory() {
    write_settings
    mkdir "$work/eagle"
    cp "$source_dir/demo/eagle/tiny85.txt" "$work/eagle/"
    "$(dirname "$binary")/make_articles" "$source_dir/demo/articles.txt" "$work/StArti32.txt" >/dev/null ||
        fail "no article file: make_articles is built beside the program"
    cp "$work/StArti32.txt" "$work/StArti32.before"
}

# The main menu with the source path and the switch it shows.
expect_main_menu() {
    local path=$1 switch=$2 path_colour
    path_colour=$(cells ${#path} G)
    expect_rows "main menu" <<ROWS

$title




       H A U P T - M E N Ü            Programm Einstellungen

       Artikel..(<┘) Zu- Abgang       Quellenpfad  $path
       Stückliste(n) erstellen
       Programm Einstellungen         Art-Nr.Suche $switch

       Ende






       Bitte mit einer Taste wählen !





ROWS
    expect_colours "main menu" <<MAPS
2|$(cells 80 B)
7|       . . . . . . . . . .            ........ .............
9|       Y............ Y.. ......       ...........  $path_colour
10|       Y............ .........
11|       Y....... .............         ........Y... G
13|       Y...
20|$(cells 80 B)
MAPS
    expect_cursor hidden
}

stop_main_menu() {
    expect_main_menu "./" J
    key_up  # extended keys mean nothing here
    key_down
    key_f1
    key_del
    send_bytes 1b 61  # Alt+A, not Esc and A
    expect_main_menu "./" J
    program_running || fail "a key ended the program"
}

stop_settings() {
    press p
    expect_rows "settings: the path" <<'ROWS'

    Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten.

  Pfadangabe für die EagelPart Listen (z.B. C:\Ea_Part\)

  Aktuell: ./
  neuer Pfad ?

  (Ordnernamenlänge max. 8 Zeichen)
ROWS
    expect_colours "settings: the path" <<MAPS
2|  $(cells 73 b)
6|  ........ GG
MAPS
    expect_cursor 7 16
    type_text "eagle/"
    expect_cursor 7 22
    key_enter
    expect_cursor 9 47
    type_text "72"
    key_enter
    expect_rows "settings: the header" <<'ROWS'

    Bei Betätigung von RETURN ohne Eingabe, bleibt der alte Wert erhalten.

  Pfadangabe für die EagelPart Listen (z.B. C:\Ea_Part\)

  Aktuell: ./
  neuer Pfad ? eagle/

  Zeilenangabe für Seitenwechsel (30-500) :   72


  Kopfzeile für die Stücklistenausgabe:

                                                                    Kopf

  Zeile löschen = Del-Taste, Zeichen löschen = <-- Taste,
  Übernahme mit RETURN
ROWS
    expect_colours "settings: the header field" <<MAPS
14|  $(cells 70 b)
MAPS
    expect_cursor 14 72
    key_del
    type_text "Walk-Kopf für Gehäuse"
    retry_until_same "the typed header" "$(printf '%51s%s' "" "Walk-Kopf für Gehäuse")" eval 'pane_rows | sed -n 14p'
    key_f1
    expect_main_menu "EAGLE/" J
    printf '"EAGLE/","","",72,"","N","","Walk-Kopf f\x81r Geh\x84use","J","",0,"",""\r\n' >"$work/StPL32.expected"
    expect_same_file "$work/StPL32.expected" "$work/StPL32.txt"
}

# tiny85 has parts that match an article, two that match none and one
# marked "nb".
stop_bom_run() {
    press s
    expect_rows "the part lists" <<ROWS

$title

                     EAGLE/*.TXT
tiny85.txt
        1 Datei(en)


















   Bitte nur Dateienname (max 8 Zeichen)  Quell-Datei ->
ROWS
    expect_colours "the part lists" <<MAPS
2|$(cells 80 B)
25|$(cells 41 b) ........... .. $(cells 23 b)
MAPS
    expect_cursor 25 58
    type_text "tiny85"
    key_enter
    local rule
    rule=$(cells 80 -)
    expect_rows "the order factor" <<ROWS

      Quellendatei: EAGLE/tiny85.txt                            Bauteile:  15





$rule

      Bestell-Faktor ?












$rule
ROWS
    expect_colours "the order factor" <<MAPS
2|      $(cells 13 .) $(cells 16 Y)                            $(cells 9 .)  $(cells 2 .)
MAPS
    expect_cursor 10 24
    type_text "2"
    key_enter
    expect_rows "the finished run" <<ROWS

      Quellendatei: EAGLE/tiny85.txt                            Bauteile:  15





$rule
       D1                                             DO35-7    1N4148       1

      Bauteil: R3                                     R0805     10k          3

       R4                                             R0805     470          1

       R5                                             ------    nb           0

       SV1                                            1X06      PINHD-1X6    1

       T1                                             TO92      BC547        1

       T2                                             TO92      BC337        1

----  Stückliste erstellt !  ---------------------------------------------------
 Weiter mit Taste ...
ROWS
    expect_colours "the key prompt" <<MAPS
24| $(cells 6 Y) $(cells 3 Y) $(cells 5 Y) $(cells 3 Y)
MAPS
    expect_cursor hidden
    press Space
    expect_main_menu "EAGLE/" J
    local list
    for list in tiny85_1.TXT tiny85_2.TXT tiny85_3.TXT; do
        expect_same_file "$expected_dir/$list" "$work/eagle/$list"
    done
    expect_same_file "$work/eagle/tiny85_3.TXT" "$work/Ansi.TXT"  # the last list it converted
    expect_same_file "$work/StArti32.before" "$work/StArti32.txt"
    [ "$(ls "$work/eagle" | wc -l)" = 4 ] || fail "other files beside the part list: $(ls "$work/eagle")"
}

# The closing screen stays in the shell above its prompt.
stop_end() {
    press e
    wait_program_end
    local kept
    kept=$(pane_rows | grep -n -A 8 -F -- "$title" | cut -d: -f2- | sed 's/^[0-9]*-//')
    [ "$kept" = "$title"$'\n\n\n\n\n\n\n\n'"       Vielen Dank für den Einsatz des Stücklisten Programmes !" ] ||
        fail "the closing screen is not kept: $kept"
    local title_row
    title_row=$(pane_rows | grep -n -F -- "$title" | cut -d: -f1)
    [ "$(pane_colour_rows | sed -n "${title_row}p")" = "$(cells 80 L)" ] || fail "the closing title bar is not light green on blue"
    check_terminal_sane
}

setup_directory
start_shell
start_program
stop_main_menu
stop_settings
stop_bom_run
stop_end
echo PASS
