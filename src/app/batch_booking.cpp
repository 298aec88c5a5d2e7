/*
 * Works out the stock booking of one part list and carries it out or only shows it. bookPartList
 * reads the list, opens the article file under a lock, groups the parts and turns the groups into
 * a BookingPlan. The plan then goes to showProbe, which only calculates, or to book, which writes
 * through bookPlan and reports what that recorded. Both print their table through bookingLine on
 * out, while warnings go to batch.err. The sign of a booking's need carries the direction, so
 * taking out and putting back share the same code.
 */
#include "app/batch_booking.h"

#include <cmath>
#include <cstdio>

#include "app/shell_text.h"
#include "articles/article_file_check.h"
#include "articles/stock_journal.h"
#include "bom/part_list.h"
#include "bom/run_groups.h"
#include "bom/stock_booking.h"
#include "console/format.h"
#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/failures.h"

namespace {

// A quantity as the journal writes it: the plain form without its blank.
std::string quantityText(float value) {
    // Relies on formatNumber returning at least one character, since front() needs one. Only a
    // blank is dropped: " 5" becomes "5", a text that starts with a minus keeps it.
    const std::string plain = formatNumber(value);
    return plain.substr(plain.front() == ' ' ? 1 : 0);
}

std::string namesOf(const std::vector<const RunGroup*>& groups) {
    // The blank goes in front of a name once something stands before it, so none leads or trails.
    // Groups run together without a mark: {R1, R2} and {R7} give "R1 R2 R7".
    std::string names;
    for (const RunGroup* group : groups)
        for (const std::string& name : group->names) names += (names.empty() ? "" : " ") + name;
    return names;
}

// The columns match the widths in bookingLine, so a change to one needs the other. In CP437 the ü
// of "zurück" is one byte and keeps the alignment.
std::string tableHeading(bool putBack) {
    return std::string(putBack ? "    Satz  Art.Nr.        Bestand   zurück      neu  Bauteile\n"_dos
                               : "    Satz  Art.Nr.        Bestand       ab      neu  Bauteile\n"_dos);
}

// One article of the booking, CP437; what it takes out, or puts back, is
// shown without sign.
std::string bookingLine(const ArticleBooking& booking, std::string_view articleNumber, float oldQuantity,
                        float newQuantity) {
    // The fields take 52 characters when each fits its width, and snprintf cuts whatever would
    // pass 95. The part names are added outside the buffer because their number is open.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%8d  %-13s %8s %8s %8s  ", booking.recordNumber,
                  std::string(articleNumber).c_str(), quantityText(oldQuantity).c_str(),
                  quantityText(std::fabs(booking.need)).c_str(), quantityText(newQuantity).c_str());
    return numbers + namesOf(booking.groups) + "\n";
}

// A group without an article does not stop the run: it gets its own warning, and the articles in
// the plan are still shown or booked.
void reportWithoutArticle(BatchProgram& batch, const BookingPlan& plan) {
    for (const RunGroup* group : plan.withoutArticle)
        warn(batch.err, std::string("kein Artikel für "_dos) + namesOf({group}) + " (Wert \"" + group->value +
                            std::string("\", Gehäuse \""_dos) + group->package + "\"), nicht abgebucht");
}

void reportBelowZero(BatchProgram& batch, std::string_view articleNumber, int recordNumber, float newQuantity) {
    // A stock of exactly 0 passes without a warning. Below zero is only reported, the booking
    // stands.
    if (newQuantity >= 0) return;
    warn(batch.err, "Bestand von Artikel " + std::string(articleNumber) + " (Satz " + std::to_string(recordNumber) +
                        ") unter null: " + quantityText(newQuantity));
}

void showProbe(BatchProgram& batch, const BookingPlan& plan, std::ostream& out) {
    for (const ArticleBooking& booking : plan.articles) {
        const std::string number = trimBlanks(booking.article.articleNumber, Trim::Right);
        // One subtraction serves both directions: 10 with a need of 4 gives 6, and putting back,
        // with a need of -4, gives 14.
        const float newQuantity = booking.article.quantity - booking.need;
        say(out, bookingLine(booking, number, booking.article.quantity, newQuantity));
        reportBelowZero(batch, number, booking.recordNumber, newQuantity);
    }
    say(out, std::to_string(plan.articles.size()) + std::string(" Artikel würden abgebucht; nichts geschrieben.\n"_dos));
}

void reportBooked(BatchProgram& batch, const std::vector<BookedArticle>& booked, std::ostream& out) {
    for (const BookedArticle& article : booked) {
        say(out, bookingLine(*article.booking, article.articleNumber, article.oldQuantity, article.newQuantity));
        reportBelowZero(batch, article.articleNumber, article.recordNumber, article.newQuantity);
    }
}

// A booking that failed says on stdout what it did book, so that a script
// reading it never takes a failed run for a done one or books it twice.
void book(BatchProgram& batch, ArticleFile& file, const BookingPlan& plan, const std::string& source,
          std::ostream& out) {
    Program& program = batch.program;
    // Declared outside the try, so that the handler can still read what bookPlan had entered
    // before it threw.
    std::vector<BookedArticle> booked;
    try {
        bookPlan(file, plan, source, program.clock, program.today, booked);
    } catch (const FileFailure&) {
        reportBooked(batch, booked, out);
        if (booked.empty())
            say(out, "nichts abgebucht\n");
        else
            say(out, std::to_string(booked.size()) + " von " + std::to_string(plan.articles.size()) +
                         " Artikeln abgebucht, dann abgebrochen\n");
        // Thrown on so that runBatchCommand prints the cause and returns 1; the lines above only
        // tell how far the booking got.
        throw;
    }
    reportBooked(batch, booked, out);
    if (booked.empty()) {
        say(out, "Nichts abgebucht.\n");
        return;
    }
    // The path goes to out directly, because say takes CP437 text and shownPath returns the path
    // as the file system has it.
    say(out, std::to_string(booked.size()) + " Artikel abgebucht, jede Buchung im Journal ");
    out << shownPath(program, resolveDosPath(program.workDir, journalFileName)) << '\n';
}

}  // namespace

void bookPartList(BatchProgram& batch, const BatchCommand& command, std::ostream& out) {
    Program& program = batch.program;
    // A list run goes on with a cut list, a booking does not. The refusal comes before the article
    // file is opened.
    if (readBatchPartList(batch, command))
        throw FileFailure(std::string("Die Stückliste hat mehr als 1900 Bauteile und wird nicht ganz gelesen;"
                                      " es wird nichts abgebucht"_dos),
                          program.parts.sourceFile.string());
    // One lock from the first read to the last write: the run books against
    // the quantities as they are, and no other booking comes between.
    LockedArticleFile locked =
        openExistingArticleFile(program.workDir, command.probe ? LockMode::Shared : LockMode::Exclusive);
    // Checked under the lock and before planning, so a failure here ends the run with no article
    // booked.
    requireWholeArticleFile(locked.file);
    const std::vector<RunGroup> groups = findRunGroups(program, &locked.file);
    // The direction enters the plan as the sign of the factor: 3 boards with --zurueck are planned
    // as -3. bookingSource below gets the positive factor and the flag instead.
    const BookingPlan plan = planBooking(groups, command.putBack ? -command.orderFactor : command.orderFactor);
    reportWithoutArticle(batch, plan);

    const std::string source = bookingSource(command.partList, command.orderFactor, command.putBack);
    say(out, (command.probe ? std::string("Probe, es wird nichts geschrieben: ") : std::string()) + source + "\n");
    say(out, tableHeading(command.putBack));
    // A probe holds only the shared lock, so nothing on its branch may write to the article file.
    if (command.probe)
        showProbe(batch, plan, out);
    else
        book(batch, locked.file, plan, source, out);
}
