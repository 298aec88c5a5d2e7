# The acceptance walk: the real binary in an 80x25 pane in a fresh
# directory, through every screen as a user goes through them. Each stop is
# a function: keys in as a terminal sends them, then the pane compared row
# by row (its text, its colours where they mean something, the cursor) and
# the files byte for byte. The expected lists lie in walk/; those of the
# article print files carry @DATE@, @TIME@ and @TODAY@ where the program
# writes the date and time of the run.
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
    note_date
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
    note_date
    press Space
    expect_main_menu "EAGLE/" J
    local list
    for list in tiny85_1.TXT tiny85_2.TXT tiny85_3.TXT tiny85_4.TXT; do
        expect_same_file "$expected_dir/$list" "$work/eagle/$list"
    done
    expect_same_file "$work/eagle/tiny85_3.TXT" "$work/Ansi.TXT"  # the last list it converted
    expect_same_file "$work/StArti32.before" "$work/StArti32.txt"
    [ "$(ls "$work/eagle" | wc -l)" = 5 ] || fail "other files beside the part list: $(ls "$work/eagle")"
}

# ---- The article database ----

make_articles="$(dirname "$binary")/make_articles"
# The days the program may hold as today: it takes the date at start and at
# every bill-of-materials run, so the walk notes it around that run.
walk_dates=()
note_date() {
    local today
    today=$(date +%d.%m.%Y)
    [[ " ${walk_dates[*]} " == *" $today "* ]] || walk_dates+=("$today")
}

# A template filled for one date (dd.mm.yyyy) and time (hh:mm): @DATE@,
# @TIME@ and @TODAY@, the date as a booking stores it (dd.mm.yy).
fill_template() {
    local template=$1 out=$2 date=$3 time=${4:-}
    LC_ALL=C sed -e "s/@DATE@/$date/g" -e "s/@TIME@/$time/g" -e "s/@TODAY@/${date:0:6}${date:8:2}/g" \
        "$template" >"$out"
}

# expect_filled TEMPLATE ACTUAL [TIME...]: the file is the template filled
# for one of the walk's dates and one of the times given.
expect_filled() {
    local template=$1 actual=$2 date time
    shift 2
    [ -f "$template" ] || fail "no expected file $template"
    [ $# -gt 0 ] || set -- ""
    for date in "${walk_dates[@]}"; do
        for time in "$@"; do
            fill_template "$template" "$work/filled" "$date" "$time"
            cmp -s "$work/filled" "$actual" && return 0
        done
    done
    fail "$(basename "$actual") differs from $(basename "$template"): $(cmp "$work/filled" "$actual" 2>&1 | head -1)"
}

# The records the walk has changed, as "NUMBER|TEXT" in the readable form of
# make_articles (a date as @TODAY@); every other record stays as it was.
article_edits=()
edit_article() { article_edits+=("$1|$2"); }

# The article file is the one the walk started with, with the edited
# records in their places, for one of the walk's dates.
expect_articles() {
    local date edit number
    for date in "${walk_dates[@]}"; do
        cp "$work/StArti32.before" "$work/StArti32.expected"
        for edit in "${article_edits[@]}"; do
            number=${edit%%|*}
            printf '%s\n' "${edit#*|}" >"$work/record.template"
            fill_template "$work/record.template" "$work/record.txt" "$date"
            "$make_articles" "$work/record.txt" "$work/record.bin" >/dev/null || fail "make_articles: $(cat "$work/record.txt")"
            dd if="$work/record.bin" of="$work/StArti32.expected" bs=258 seek=$((number - 1)) conv=notrunc status=none
        done
        cmp -s "$work/StArti32.expected" "$work/StArti32.txt" && return 0
    done
    fail "$1: StArti32.txt differs: $(cmp "$work/StArti32.expected" "$work/StArti32.txt" 2>&1 | head -1)"
}

# The article menu with the stock value and the number of records after it.
expect_article_menu() {
    local value=$1 count=$2 value_colour
    value_colour=$(cells ${#value} R)
    expect_rows "article menu" <<ROWS

$title



           Artikel ...

           Aufnehmen / ändern (<┘)
           Artikel löschen
           Druckdateien von Artikeldatenbank erstellen
           Zugang-Abgang
           Lager-Artikel-Wert:    $(printf '%10s' "$value") Euro   bei     $count  'Artikel'
           Artikel suchen

           HAUPTMENÜ (E)










ROWS
    expect_colours "article menu" <<MAPS
2|$(cells 80 B)
6|           ....... ...
8|           Y........ . ...... ....
9|           ....... Y......
10|           Y........... ... ................ .........
11|           Y............
12|           ...................    $(printf '%10s' "$value_colour") ....   ...     $(cells ${#count} R)  .........
13|           ....... Y.....
15|           Y........ ...
MAPS
    expect_cursor hidden
}

stop_article_menu() {
    press a
    expect_article_menu 657.39 29
    key_up  # extended keys are dropped, the menu stays
    key_f1
    expect_article_menu 657.39 29
}

# The entry form: its title row, labels and key help, in their colours.
form_label_colours() {
    cat <<MAPS
1|$(cells 80 r)
4|  YYYYYYY Y YYYYYY      Y${1:-}
6|  YYYYYYY Y.......Y     Y${2:-}
22|  $(cells 70 h)
23|  $(cells 70 h)
MAPS
}

# A new article whose number is typed: it becomes record 30, a copy of the
# last record with the fields of a new article empty. The keys go in as a
# user types them: Del empties a field, cursor up goes back and cursor down
# forward, an empty value is refused.
stop_new_article() {
    key_enter
    expect_rows "entry form: the number" <<'ROWS'
          Artikel aufnehmen / ändern


  Artikel - Nummer      :

  Gehäuse (Package)     :
  Gehäuse (zur Auswahl) :

  Artikel - Wert (Value):
  Artikel - Wert (z.A.) :

  Artikelbezeichnung 1  :
  Artikelbezeichnung 2  :
  Lager-Ort             :                 Menge :

  Bestückungs-Preis     :

  Lieferant 1 :
  Lieferant 2 :
  Lieferant 3 :

     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen
     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern

   (<┘)  ohne Eingabe = nächste freie Artikel Nummer
ROWS
    expect_colours "entry form: the number" <<MAPS
$(form_label_colours " $(cells 13 b)")
9|  YYYYYYY Y YYYY Y.....YY
14|  YYYYYYYYY             Y                 YYYYY Y
25|$(cells 80 b)
MAPS
    expect_cursor 4 39
    type_text "0815"
    key_enter
    expect_rows "entry form: a new article" <<'ROWS'
          Artikel aufnehmen / ändern

                                                  30
  Artikel - Nummer      : 0815

  Gehäuse (Package)     :           1X06
  Gehäuse (zur Auswahl) :

  Artikel - Wert (Value):
  Artikel - Wert (z.A.) :

  Artikelbezeichnung 1  :
  Artikelbezeichnung 2  :
  Lager-Ort             :                 Menge :

  Bestückungs-Preis     :

  Lieferant 1 :
  Lieferant 2 :
  Lieferant 3 :

     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen
     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern

   Package, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)
ROWS
    expect_colours "entry form: the first package" <<MAPS
$(form_label_colours " ...." " $(cells 14 b)")
MAPS
    expect_cursor 6 40
    key_del
    type_text "SOT23"
    key_enter
    type_text "SOT-23"
    key_up  # back to the first package, the second one not kept
    retry_until_same "cursor up: the first package edited again" \
        "$(printf '%s\n' "  Gehäuse (Package)     :          SOT23" "  Gehäuse (zur Auswahl) :")" \
        eval 'pane_rows | sed -n 6,7p'
    expect_cursor 6 40
    key_down  # forward again: a new article's second package starts empty
    retry_until_same "cursor down: the second package empty" \
        "$(printf '%s\n' "  Gehäuse (Package)     : SOT23" "  Gehäuse (zur Auswahl) :")" \
        eval 'pane_rows | sed -n 6,7p'
    expect_cursor 7 40
    type_text "SOT-23"
    key_down
    key_enter  # the first value must not stay empty
    retry_until_same "the empty value refused" \
        "   Hier muß ein Wert angegeben werden!   (Groß- und Kleinschreibung beachten!)" \
        eval 'pane_rows | sed -n 25p'
    expect_cursor 9 40
    type_text "BAT54"
    key_enter
    key_enter
    key_del
    type_text "Schottky-Diode 30 V"
    key_enter
    type_text "für Überspannungsschutz"
    key_enter
    key_del
    type_text "C12"
    key_enter
    type_text "100"
    key_enter
    expect_rows "entry form: the assembly price" <<'ROWS'
          Artikel aufnehmen / ändern

                                                  30
  Artikel - Nummer      : 0815

  Gehäuse (Package)     : SOT23
  Gehäuse (zur Auswahl) : SOT-23

  Artikel - Wert (Value): BAT54
  Artikel - Wert (z.A.) :

  Artikelbezeichnung 1  : Schottky-Diode 30 V
  Artikelbezeichnung 2  : für Überspannungsschutz
  Lager-Ort             : C12             Menge     100

  Bestückungs-Preis     :       _,08

  Lieferant 1 :
  Lieferant 2 :
  Lieferant 3 :

     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen
     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern

   mögliche Bestückungskosten
ROWS
    expect_colours "entry form: the price field" <<MAPS
14|  YYYYYYYYY             Y ...             YYYYY     ...
16|  YYYYYYYYYYYYYYYYY     Y $(cells 6 b)k$(cells 3 b)
MAPS
    expect_cursor 16 33
    type_text "0,05"
    key_enter
    key_enter  # the first supplier kept
    key_enter  # an empty order number takes the article number
    expect_cursor 18 66
    type_text ",09"
    key_enter
    expect_cursor 19 31
    key_enter  # no second supplier: the entry ends
    expect_rows "entry form: the new article complete" <<'ROWS'
          Artikel aufnehmen / ändern

                                                  30
  Artikel - Nummer      : 0815

  Gehäuse (Package)     : SOT23
  Gehäuse (zur Auswahl) : SOT-23

  Artikel - Wert (Value): BAT54
  Artikel - Wert (z.A.) :

  Artikelbezeichnung 1  : Schottky-Diode 30 V
  Artikelbezeichnung 2  : für Überspannungsschutz
  Lager-Ort             : C12             Menge     100

  Bestückungs-Preis     :       0.05

  Lieferant 1 : Reichelt          0815                           0.09
  Lieferant 2 :
  Lieferant 3 :

     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen
     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern

   Speichern (j/n) ?
ROWS
    expect_cursor hidden
    expect_articles "before the save question is answered"
    press j
    wait_for "ohne Eingabe = nächste freie Artikel Nummer"
    expect_cursor 4 39
    edit_article 30 "0815 | SOT23 | SOT-23 | BAT54 | | Schottky-Diode 30 V | für Überspannungsschutz | 0.05 | Reichelt | 0815 | 0.09 | | | 0 | | | 0 | 100 | C12 | 0 |"
    expect_articles "the new article"
}

# An article changed in place: its second value and second description, saved
# with F1 from a later field.
stop_changed_article() {
    type_text "1004"
    key_enter
    expect_rows "entry form: article 1004" <<'ROWS'
          Artikel aufnehmen / ändern


  Artikel - Nummer      : 1004

  Gehäuse (Package)     :         0204/5
  Gehäuse (zur Auswahl) :

  Artikel - Wert (Value): 220
  Artikel - Wert (z.A.) :

  Artikelbezeichnung 1  : Widerstand 220 Ω 0,25 W
  Artikelbezeichnung 2  : Vorwiderstand für LED
  Lager-Ort             : A04             Menge :   380

  Bestückungs-Preis     :   0.02

  Lieferant 1 : Reichelt               METALL 220                0.08
  Lieferant 2 :                                                  0.00
  Lieferant 3 :                                                  0.00

     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen
     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern

   Package, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)
ROWS
    expect_colours "entry form: article 1004" <<MAPS
$(form_label_colours " ...." " $(cells 14 b)")
14|  YYYYYYYYY             Y ...             YYYYY Y   ...
18|  YYYYYYYYY Y Y ........               ...... ...                ....
MAPS
    expect_cursor 6 40
    key_enter
    key_enter
    key_enter
    type_text "220R"
    key_down
    key_enter
    key_del
    type_text "Vorwiderstand für grüne LED"
    key_enter
    expect_cursor 14 31
    key_f1
    retry_until_same "F1: the save question" "   Speichern (j/n) ?" eval 'pane_rows | sed -n 25p'
    retry_until_same "the changed fields" \
        "$(printf '%s\n' "  Artikel - Wert (z.A.) : 220R" "" "  Artikelbezeichnung 1  : Widerstand 220 Ω 0,25 W" \
            "  Artikelbezeichnung 2  : Vorwiderstand für grüne LED")" eval 'pane_rows | sed -n 10,13p'
    expect_cursor hidden
    press j
    wait_for "ohne Eingabe = nächste freie Artikel Nummer"
    edit_article 4 "1004 | 0204/5 | | 220 | 220R | Widerstand 220 Ω 0,25 W | Vorwiderstand für grüne LED | 0.02 | Reichelt | METALL 220 | 0.082 | | | 0 | | | 0 | 380 | A04 | 0 |"
    expect_articles "the changed article"
    key_escape
    expect_article_menu 666.39 30
}

# Two searches, the second one typed with an umlaut; Enter alone goes back.
stop_article_search() {
    press s
    expect_rows "article search" <<ROWS
  Artikel  Suchen

          Wert         Gehäuse     Menge  Preis  Lager  Artikelbezeichnung





















   Es wir bei Wert und bei Artikelbezeichnung gesucht!
ROWS
    expect_colours "article search" <<MAPS
1|$(cells 80 r)
3|          ....         .......     .....  .....  .....  ..................
25|$(cells 80 b)
MAPS
    expect_cursor 3 3
    type_text "Widerstand"  # typed over the column titles, as the program does
    key_enter
    expect_rows "article search: Widerstand" <<ROWS
  Artikel  Suchen

  Widerstandrt         Gehäuse     Menge  Preis  Lager  Artikelbezeichnung

1001      10k          0204/5       850    0.08    A01  Widerstand 10 kΩ 0,2
1002      4k7          0204/5       600    0.08    A02  Widerstand 4,7 kΩ 0,
1003      1k           0204/5       420    0.08    A03  Widerstand 1 kΩ 0,25
1004      220          0204/5       380    0.08    A04  Widerstand 220 Ω 0,2
1005      100k         0207/10      240    0.08    A05  Widerstand 100 kΩ 0,
1006      10k          R0805       2000    0.02    A10  SMD-Widerstand 10 kΩ
1007      470          R0805       1500    0.02    A11  SMD-Widerstand 470 Ω
Ende der Artikel-Datei

 Weiter mit Taste ...










   Es wir bei Wert und bei Artikelbezeichnung gesucht!
ROWS
    expect_colours "article search: the results" <<MAPS
1|$(cells 80 r)
5|....      ...          ......       ...    ....    ...  .......... .. .. ...
12|.... ... .............
MAPS
    expect_cursor hidden
    press Space
    expect_cursor 3 3  # the next search asks
    type_text "grün"
    key_enter
    expect_rows "article search: grün" <<ROWS
  Artikel  Suchen

  grün    Wert         Gehäuse     Menge  Preis  Lager  Artikelbezeichnung

1019      grün         LED5MM       280    0.06    E02  LED 5 mm grün diffus
Ende der Artikel-Datei

 Weiter mit Taste ...
















   Es wir bei Wert und bei Artikelbezeichnung gesucht!
ROWS
    press Space
    expect_cursor 3 3
    key_enter
    expect_article_menu 666.39 30
}

stock_header_rows() {
    cat <<'ROWS'
  Artikel  Zu/Ab-Gang

  Art.Nr.   Wert        Menge   Preis  L.Ort  Bezeichnung              L.Änd.
ROWS
}

expect_stock_search() {
    expect_rows "stock movement: the search" <<ROWS
$(stock_header_rows)





















   Mögliche Eingaben sind: Art.Nr., Best.Nr. oder Bauteil-Wert + RETURN
ROWS
    expect_colours "stock movement: the search" <<MAPS
1|$(cells 80 r)
3|  YYYYYYY   YYYY        YYYYY   YYYYY  YYYYY  YYYYYYYYYYY              YYYYYY
25|$(cells 80 b)
MAPS
    expect_cursor 5 3
}

# A receipt from the article menu: 4k7 is record 2, listed with the records
# after it (record 1 is never listed above). Enter keeps price and storage
# place; the price keeps the third decimal the field does not show.
stop_receipt() {
    press z
    expect_stock_search
    type_text "4k7"
    key_enter
    expect_rows "stock movement: 4k7" <<ROWS
$(stock_header_rows)

  1002      4k7           600    0.08  A02    Widerstand 4,7 kΩ 0      14.02.06
                                              Reichelt


  1002      4k7           600    0.08    A02  Widerstand 4,7 kΩ 0,25 W
  1003      1k            420    0.08    A03  Widerstand 1 kΩ 0,25 W
  1004      220           380    0.08    A04  Widerstand 220 Ω 0,25 W
  1005      100k          240    0.08    A05  Widerstand 100 kΩ 0,6 W
  1006      10k          2000    0.02    A10  SMD-Widerstand 10 kΩ 0805
  1007      470          1500    0.02    A11  SMD-Widerstand 470 Ω 0805
  1008      100n         1200    0.06    B01  Keramikkondensator 100 nF
  1009      22p           300    0.05    B02  Keramikkondensator 22 pF
  1010      10n           400    0.05    B03  Keramikkondensator 10 nF
  1011      4,7µ          250    0.04    B10  Elko 4,7 µF 63 V radial






   Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge
ROWS
    expect_colours "stock movement: record 2 current" <<MAPS
1|$(cells 80 r)
5|  ....      ...           ...    ....  ...    .......... ... .. .      ........
7|                         bbbbb
9|  GGGG      GGG           GGG    GGGG    GGG  GGGGGGGGGG GGG GG GGGG G
10|  ....      ..            ...    ....    ...  .......... . .. .... .
MAPS
    expect_cursor 7 30
    type_text "25"
    key_enter
    wait_for "Preiskorrektur ?, sonst RETURN (<┘)."
    expect_cursor 7 34
    key_enter
    wait_for "Lagerortkorrektur ?, sonst RETURN (<┘)."
    expect_cursor 7 44
    key_enter
    wait_for "j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern"
    retry_until_same "the booked record" \
        "  1002      4k7           625    0.08  A02    Widerstand 4,7 kΩ 0      14.02.06" \
        eval 'pane_rows | sed -n 5p'
    expect_colours "stock movement: the changed values" <<MAPS
5|  ....      ...           RRR    RRRR  RRR    .......... ... .. .      ........
7|
9|  GGGG      GGG           GGG    GGGG    GGG  GGGGGGGGGG GGG GG GGGG G
MAPS
    expect_cursor hidden
    expect_articles "nothing written before the choice"
    press j
    expect_stock_search
    edit_article 2 "1002 | 0204/5 | 0207/10 | 4k7 | 4,7k | Widerstand 4,7 kΩ 0,25 W | Metallschicht 1% | 0.02 | Reichelt | METALL 4,70K | 0.082 | | | 0 | | | 0 | 625 | A02 | 0 | @TODAY@"
    expect_articles "the receipt"
    key_enter
    expect_article_menu 668.44 30
}

# A withdrawal from the main menu's Z, with a new price and storage place;
# d saves and shows the next record, v leaves that one as it was.
stop_withdrawal() {
    press h
    expect_main_menu "EAGLE/" J
    press z
    expect_stock_search
    type_text "BC547"
    key_enter
    wait_for "Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge"
    type_text "-20"
    key_enter
    wait_for "Preiskorrektur ?, sonst RETURN (<┘)."
    type_text "0,05"
    key_enter
    wait_for "Lagerortkorrektur ?, sonst RETURN (<┘)."
    key_del
    type_text "K7"
    key_enter
    expect_rows "stock movement: the withdrawal" <<ROWS
$(stock_header_rows)

  1014      BC547         480    0.05  K7     NPN-Transistor 45 V      03.04.06
                                              Reichelt


  1010      10n           400    0.05    B03  Keramikkondensator 10 nF
  1011      4,7µ          250    0.04    B10  Elko 4,7 µF 63 V radial
  1012      10µ           300    0.04    B11  Elko 10 µF 35 V radial
  1013      100µ          150    0.06    B12  Elko 100 µF 25 V radial
  1014      BC547         500    0.04    C01  NPN-Transistor 45 V 0,1 A
  1015      BC557         400    0.04    C02  PNP-Transistor 45 V 0,1 A
  1016      1N4007        600    0.02    C10  Gleichrichterdiode 1000 V 1 A
  1017      1N4148        800    0.02    C11  Schaltdiode 100 V 0,15 A
  1018      rot           350    0.06    E01  LED 5 mm rot diffus
  1019      grün          280    0.06    E02  LED 5 mm grün diffus
  1020      rot           200    0.05    E03  LED 3 mm rot diffus
  1021      NE555          80    0.21    D01  Timer-IC NE555 bipolar
  1022      74HC00         60    0.22    D02  4fach NAND-Gatter HC-CMOS
  1023      LM358          45    0.15    D03  Doppel-OPV LM358


   j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern
ROWS
    expect_colours "stock movement: the withdrawal" <<MAPS
5|  ....      .....         RRR    RRRR  RR     .............. .. .      ........
12|  ....      ....          ...    ....    ...  .... ... .. .. . ......
13|  GGGG      GGGGG         GGG    GGGG    GGG  GGGGGGGGGGGGGG GG G GGG G
14|  ....      .....         ...    ....    ...  .............. .. . ... .
MAPS
    press d
    expect_rows "stock movement: the next record" <<ROWS
$(stock_header_rows)

  1015      BC557         400    0.04  C02    PNP-Transistor 45 V
                                              Reichelt


  1011      4,7µ          250    0.04    B10  Elko 4,7 µF 63 V radial
  1012      10µ           300    0.04    B11  Elko 10 µF 35 V radial
  1013      100µ          150    0.06    B12  Elko 100 µF 25 V radial
  1014      BC547         480    0.05    K7   NPN-Transistor 45 V 0,1 A
  1015      BC557         400    0.04    C02  PNP-Transistor 45 V 0,1 A
  1016      1N4007        600    0.02    C10  Gleichrichterdiode 1000 V 1 A
  1017      1N4148        800    0.02    C11  Schaltdiode 100 V 0,15 A
  1018      rot           350    0.06    E01  LED 5 mm rot diffus
  1019      grün          280    0.06    E02  LED 5 mm grün diffus
  1020      rot           200    0.05    E03  LED 3 mm rot diffus
  1021      NE555          80    0.21    D01  Timer-IC NE555 bipolar
  1022      74HC00         60    0.22    D02  4fach NAND-Gatter HC-CMOS
  1023      LM358          45    0.15    D03  Doppel-OPV LM358
  1024      ATTINY85-2     25    1.45    D10  Mikrocontroller ATtiny85


   Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge
ROWS
    expect_colours "stock movement: record 15 current" <<MAPS
5|  ....      .....         ...    ....  ...    .............. .. .
12|  ....      .....         ...    ....    ..   .............. .. . ... .
13|  GGGG      GGGGG         GGG    GGGG    GGG  GGGGGGGGGGGGGG GG G GGG G
MAPS
    expect_cursor 7 30
    edit_article 14 "1014 | TO92 | | BC547 | BC547B | NPN-Transistor 45 V 0,1 A | TO-92 | 0.03 | Reichelt | BC 547B | 0.05 | Bürklin | 12 S 3000 | 0.07 | | | 0 | 480 | K7 | 0 | @TODAY@"
    expect_articles "the withdrawal"
    key_enter
    wait_for "Preiskorrektur ?, sonst RETURN (<┘)."
    key_enter
    wait_for "Lagerortkorrektur ?, sonst RETURN (<┘)."
    key_enter
    wait_for "j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern"
    press v
    expect_stock_search
    expect_articles "v writes nothing"
    key_enter
    expect_article_menu 672.44 30
}

# The print files: J writes the working files and sorts, Enter at
# "  sortiert !" writes the three lists. Article numbers sort as text, so
# 0815, the last record, comes first.
stop_print_files() {
    press d
    expect_rows "print files: the question" <<'ROWS'


      Aus der Arikel-Datei werden 3 zur Ausgabe stehende Artikeldateien
      erstellt.

      ArtiDru1.txt (Nummer, Gehäuse, Wert, Lager-Ort, Art.Bez.1)
      ArtiDru2.txt (Nummer, Gehäuse, Wert, Menge, Preis, L-Ort, Lief....)
      ArtiDru3.txt (1 + 2 + weitere Felder)

      Druckdateien erstellen ? (J/N)
ROWS
    expect_colours "print files: the question" <<MAPS
10|      ............ ......... . YYYYY
MAPS
    expect_cursor hidden
    local copied_from copied_to
    copied_from=$(date +%s)
    press j
    expect_rows "print files: sorted" <<'ROWS'


      Aus der Arikel-Datei werden 3 zur Ausgabe stehende Artikeldateien
      erstellt.

      ArtiDru1.txt (Nummer, Gehäuse, Wert, Lager-Ort, Art.Bez.1)
      ArtiDru2.txt (Nummer, Gehäuse, Wert, Menge, Preis, L-Ort, Lief....)
      ArtiDru3.txt (1 + 2 + weitere Felder)

      Druckdateien erstellen ? (J/N)
        1 Datei(en) kopiert.
        30 Zeile(n) sortiert.

  sortiert !
ROWS
    expect_colours "print files: sorted" <<MAPS
11|        Y YYYYYYYYY YYYYYYYY
14|  YYYYYYYY Y
MAPS
    expect_cursor 14 13
    copied_to=$(date +%s)
    expect_filled "$expected_dir/ARTIKEL3.DAT" "$work/ARTIKEL3.DAT"
    expect_filled "$expected_dir/Artikel3.sor" "$work/Artikel3.sor"
    # The copy is named after the minute and second it was made.
    local copies second named=""
    copies=$(cd "$work" && ls Ar3-*.dat)
    for ((second = copied_from; second <= copied_to; second++)); do
        [ "$copies" = "Ar3-$(date -d "@$second" +%M%S).dat" ] && named=yes
    done
    [ -n "$named" ] || fail "the copy is named $copies, not after a time between $copied_from and $copied_to"
    expect_same_file "$work/ARTIKEL3.DAT" "$work/$copies"

    local times
    times=$(date +%H:%M)
    [ ! -e "$work/ArtiDru1.txt" ] || fail "a list is written before the sort is confirmed"
    key_enter
    expect_article_menu 672.44 30
    times+=" $(date +%H:%M)"
    local list
    for list in ArtiDru1.txt ArtiDru2.txt ArtiDru3.txt; do
        expect_filled "$expected_dir/$list" "$work/$list" $times
    done
    expect_same_file "$work/ArtiDru3.txt" "$work/Ansi.TXT"  # the last list it converted
    expect_articles "the print files read only"
    press h
    expect_main_menu "EAGLE/" J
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
stop_article_menu
stop_new_article
stop_changed_article
stop_article_search
stop_receipt
stop_withdrawal
stop_print_files
stop_end
echo PASS
