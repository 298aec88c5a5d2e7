# SIGKILL while the program writes the article file: stock bookings walked
# record by record, articles changed in the entry form, new articles
# appended over a partial tail. Each burst of keys goes to a fresh program;
# the kill lands at a random moment within the time a whole burst takes.
# Whenever the kill lands, the file must afterwards be exactly one of the
# states the burst passes through (the first j records written, the others
# as before, the partial tail kept until an article is appended over it): no
# torn record, every record tagged "ST29", the length that of the old file
# or of whole records, nothing outside the records being written touched.
source "$(dirname "$0")/lib.sh" "$@"

seed=${KILL_SEED:-$$}
RANDOM=$seed
echo "seed $seed (KILL_SEED=$seed repeats the moments of the kills)"
kills_per_path=14
records=12
appends=8
record_size=258
tail_size=100
make_articles="$(dirname "$binary")/make_articles"

# The starting file: records 1 to 12 with article numbers 1 to 12, then the
# partial tail an earlier crash of some other writer might have left.
for ((k = 1; k <= records; k++)); do
    echo "$k | GEH$k | | V$k | | Artikel $k | | 0.10 | Lieferant | B$k | 0.25 | | | 0 | | | 0 | 10 | L$k | 0 | 01.01.06"
done >"$work/articles.txt"
"$make_articles" "$work/articles.txt" "$work/start.bin" >/dev/null || fail "make_articles failed"
head -c "$tail_size" /dev/zero | tr '\0' 'x' >>"$work/start.bin"
write_settings
start_shell  # keeps the tmux server up between the programs

# Each program runs directly in a window of its own, so a killed one takes its
# terminal with it and leaves no keys behind for the next one.
run_pane="" run_pid=""
start_run() {
    cp "$work/start.bin" "$work/StArti32.txt"
    local started
    started=$(tm new-window -d -t main -c "$work" -P -F '#{pane_id} #{pane_pid}' "$binary" -C "$work")
    run_pane=${started% *}
    run_pid=${started#* }
    pane=$run_pane
    wait_for "H A U P T - M E N Ü"
}
# Dead once it is gone or a zombie: tmux may leave a killed program unreaped
# for a while, but a zombie has closed its files.
run_dead() {
    local state
    state=$(ps -o stat= -p "$run_pid") || return 0
    [[ $state == Z* ]]
}
kill_run() {
    kill -9 "$run_pid" 2>/dev/null
    wait_until "the killed program to end" run_dead
    pane="main:0.0"
}

key_del=$'\e[3~'
key_f1=$'\eOP'

# One burst per write path: keys sent in one go from the screen the path
# starts on; every burst ends in the article menu.
# Stock movement: +1 for each record, price and storage place kept, d saves
# and goes to the next; after the last record Enter leaves.
booking_burst() {
    local k keys=""
    for ((k = 1; k <= records; k++)); do keys+=$'1\r\r\rd'; done
    printf '%s\r' "$keys"
}
# Entry form: record k opened with "sa k", its first description replaced,
# saved with F1 in the next field.
changing_burst() {
    local k keys=""
    for ((k = 1; k <= records; k++)); do keys+="sa $k"$'\r\r\r\r\r'"${key_del}Satz $k neu"$'\r'"${key_f1}j"; done
    printf '%s\e' "$keys"
}
# Entry form: the proposed number, a value, saved with F1.
appending_burst() {
    local k keys=""
    for ((k = 1; k <= appends; k++)); do keys+=$'\r\r\r'"W$k"$'\r'"${key_f1}j"; done
    printf '%s\e' "$keys"
}

# open_path PATH: from the main menu to the screen where its burst starts.
open_path() {
    case $1 in
        booking)
            press z
            wait_for "Mögliche Eingaben sind:"
            type_line 1
            wait_for "Bitte Zugangs-Menge"
            ;;
        *)
            press a
            wait_for "Lager-Artikel-Wert:"
            press Enter
            wait_for "ohne Eingabe = nächste freie Artikel Nummer"
            ;;
    esac
}

now_ms() { date +%s%3N; }

# The whole burst once, without a kill: the time from sending it to its last
# write, and the file it ends with, from which every state on the way follows.
declare -A burst_ms
calibrate() {
    local path=$1 sent
    start_run
    open_path "$path"
    sent=$(now_ms)
    tm send-keys -t "$run_pane" -l -- "$("${path}_burst")"
    wait_for "Lager-Artikel-Wert:"
    burst_ms[$path]=$(($(stat -c %.3Y "$work/StArti32.txt" | tr -d .) - sent))
    cp "$work/StArti32.txt" "$work/$path.end"
    kill_run
    check_burst "$path"
}

# The finished burst wrote what it should: every record of an in-place path
# changed and the partial tail kept, or every article appended.
check_burst() {
    local path=$1 end="$work/$1.end" r
    check_tags "$end" || fail "$path: the finished burst left a record without ST29"
    if [ "$path" = appending ]; then
        [ "$(stat -c %s "$end")" = $(((records + appends) * record_size)) ] ||
            fail "$path: the burst appended $(stat -c %s "$end") bytes in all, not $appends records over the tail"
        cmp -s <(head -c $((records * record_size)) "$end") <(head -c $((records * record_size)) "$work/start.bin") ||
            fail "$path: appending changed the records before"
    else
        cmp -s <(state "$path" "$records") "$end" || fail "$path: the burst did not keep the partial tail"
        for ((r = 0; r < records; r++)); do
            ! cmp -s <(record_of "$end" "$r") <(record_of "$work/start.bin" "$r") ||
                fail "$path: the burst did not write record $((r + 1))"
        done
    fi
}
record_of() { dd if="$1" bs="$record_size" skip="$2" count=1 status=none; }

check_tags() {
    perl -0777 -ne 'for my $r (0 .. int(length($_) / 258) - 1) {
        substr($_, $r * 258 + 129, 4) eq "ST29" or die "record " . ($r + 1) . " has no ST29\n" }' "$1"
}

# state PATH J: the file after the first J writes of the burst.
state() {
    local path=$1 j=$2 written=$(($2 * record_size))
    if [ "$path" = appending ]; then
        if [ "$j" = 0 ]; then cat "$work/start.bin"; else head -c $((records * record_size + written)) "$work/$path.end"; fi
    else
        head -c "$written" "$work/$path.end"
        tail -c +$((written + 1)) "$work/start.bin"
    fi
}

writes_in() { if [ "$1" = appending ]; then echo "$appends"; else echo "$records"; fi; }

# The number of writes the killed file shows, or a failure.
writes_done() {
    local path=$1 last j length start_length
    last=$(writes_in "$path")
    length=$(stat -c %s "$work/StArti32.txt")
    start_length=$(stat -c %s "$work/start.bin")
    check_tags "$work/StArti32.txt" || fail "$path: a record without ST29 after a kill"
    [ "$length" = "$start_length" ] || { [ "$path" = appending ] && ((length % record_size == 0)); } ||
        fail "$path: after a kill the file is $length bytes long, not $start_length or whole records"
    for ((j = 0; j <= last; j++)); do
        if cmp -s <(state "$path" "$j") "$work/StArti32.txt"; then
            echo "$j"
            return
        fi
    done
    cp "$work/StArti32.txt" "$work/killed.bin"
    fail "$path: after a kill the file ($length bytes) is none of the states the burst passes through" \
        "$(cmp <(state "$path" 0) "$work/killed.bin" 2>&1)"
}

killed=0
midway=0
for path in booking changing appending; do
    calibrate "$path"
    for ((round = 1; round <= kills_per_path; round++)); do
        start_run
        open_path "$path"
        delay=$((RANDOM % (burst_ms[$path] > 0 ? burst_ms[$path] + 1 : 1)))
        tm send-keys -t "$run_pane" -l -- "$("${path}_burst")"
        sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
        kill_run
        j=$(writes_done "$path") || exit 1
        killed=$((killed + 1))
        if [ "$j" -gt 0 ] && [ "$j" -lt "$(writes_in "$path")" ]; then midway=$((midway + 1)); fi
    done
done
echo "$killed kills, $midway of them between the first and the last write (bursts: booking ${burst_ms[booking]} ms, changing ${burst_ms[changing]} ms, appending ${burst_ms[appending]} ms)"
# Two abbuchen runs at once, the second killed at a random moment. The runs
# take turns at the article file, so the journal holds whole blocks in the
# order the runs booked. Checked as a user would check a stopped run: walking
# each article's journal lines in order, every line starts from the quantity
# the line before it left, and the file holds the last line's new quantity,
# or, for a line of the stopped run, its old or its new one.
booking_rounds=20
booked_articles=60
shared="$work/shared"
mkdir -p "$shared"
printf '"./","","",60,"","N","","Kopf","J","",0,"",""\r\n' >"$shared/StPL32.txt"
{
    printf 'Partlist\r\n\r\nExported from board.brd\r\n\r\nEAGLE Version 5.11.0\r\n\r\n'
    printf 'Part     Value          Package      Library    Position (mil) Orientation\r\n\r\n'
    for ((k = 1; k <= booked_articles; k++)); do
        printf '%-9s%-15s%-13s%-11s%s\r\n' "R$k" "V$k" "GEH$k" rcl "(100 200)      R0"
    done
} >"$shared/BOARD.txt"
for ((k = 1; k <= booked_articles; k++)); do
    echo "$k | GEH$k | | V$k | | Artikel $k | | 0.10 | Lieferant | B$k | 0.25 | | | 0 | | | 0 | 1000 | L$k | 0 | 01.01.06"
done >"$work/shared.txt"
"$make_articles" "$work/shared.txt" "$shared/start.bin" >/dev/null || fail "make_articles failed"

check_shared_journal() {
    perl -e '
        my ($journal, $articles, $count) = @ARGV;
        open my $j, "<:raw", $journal or die "no journal\n";
        local $/;
        my $text = <$j>;
        $text =~ /\r\n\z/ or $text eq "" or die "the journal ends inside a line\n";
        my (%possible, %lines);
        $possible{$_} = {1000 => 1} for 1 .. $count;
        for my $line (split /\r\n/, $text) {
            my ($record, $old, $change, $new, $source) =
                $line =~ /^"[^"]*","[^"]*",(\d+),"[^"]*",(-?\d+),(-?\d+),(-?\d+),"abbuchen BOARD (x\d)"$/
                or die "not a journal line: $line\n";
            $possible{$record}{$old} or die "record $record: line starts from $old, not from what the line before left\n";
            $lines{$source}++;
            $possible{$record} = $source eq "x2" ? {$old => 1, $new => 1} : {$new => 1};
        }
        ($lines{x1} // 0) == $count or die "the whole run has " . ($lines{x1} // 0) . " lines, not $count\n";
        my $x2 = $lines{x2} // 0;
        $x2 == 0 || $x2 == $count or die "the stopped run has $x2 lines, not 0 or $count\n";
        open my $a, "<:raw", $articles or die "no article file\n";
        my $bytes = <$a>;
        for my $record (1 .. $count) {
            my $quantity = unpack "f<", substr($bytes, ($record - 1) * 258 + 239, 4);
            $possible{$record}{$quantity} or die "record $record holds $quantity, which its journal lines do not explain\n";
        }
        print $x2 ? "journalled\n" : "none\n";
    ' "$shared/StJourn.txt" "$shared/StArti32.txt" "$booked_articles"
}

now_us() { date +%s%6N; }
cp "$shared/start.bin" "$shared/StArti32.txt"
started=$(now_us)
"$binary" abbuchen BOARD -C "$shared" >/dev/null 2>&1 || fail "a booking run failed"
run_us=$(($(now_us) - started))
stopped_with_lines=0
for ((round = 1; round <= booking_rounds; round++)); do
    cp "$shared/start.bin" "$shared/StArti32.txt"
    rm -f "$shared/StJourn.txt"
    "$binary" abbuchen BOARD -C "$shared" >/dev/null 2>"$work/whole.err" &
    whole=$!
    "$binary" abbuchen BOARD --faktor 2 -C "$shared" >/dev/null 2>&1 &
    stopped=$!
    delay=$((RANDOM % (2 * run_us + 1)))
    sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
    kill -9 "$stopped" 2>/dev/null
    wait "$stopped" 2>/dev/null
    wait "$whole" || fail "round $round: the run beside the stopped one failed: $(cat "$work/whole.err")"
    [ -e "$shared/StJourn.txt" ] || fail "round $round: no journal"
    seen=$(check_shared_journal) || fail "round $round: the journal does not explain the quantities"
    if [ "$seen" = journalled ]; then stopped_with_lines=$((stopped_with_lines + 1)); fi
done
echo "$booking_rounds rounds of two bookings, $stopped_with_lines with the stopped run's lines in the journal (a run: $((run_us / 1000)) ms)"
echo PASS
