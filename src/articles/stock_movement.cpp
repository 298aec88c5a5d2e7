#include "articles/stock_movement.h"

#include <algorithm>

#include "articles/article_pieces.h"
#include "articles/field_search.h"
#include "articles/stock_journal.h"
#include "articles/stock_lines.h"
#include "console/field_editor.h"
#include "console/format.h"
#include "console/frame.h"
#include "console/prompt.h"
#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"
#include "platform/keys.h"

namespace {

constexpr std::string_view columnHeader =
    "  Art.Nr.   Wert        Menge   Preis  L.Ort  Bezeichnung              L.Änd.   "_dos;
static_assert(columnHeader.size() == screenColumns);

// How a scan goes on after a record was shown.
enum class Next { searchAgain, leave };

enum class Choice { leaveUnchanged, saveAndSearch, saveAndNext, saveAndPrevious };

// Long enough to read, and a key typed meanwhile is not lost: it stays
// waiting and begins the next search text.
constexpr double notFoundSeconds = 2;

std::string askForArticle(Program& program) {
    TextConsole& console = program.console;
    clearWithRedTitle(console, "  Artikel  Zu/Ab-Gang");
    console.setColour(14, 0);
    console.moveTo(3, 1);
    console.write(columnHeader);
    console.setColour(7, 0);
    if (program.stockNotFound) {
        showMessage(console, "Artikel nicht gefunden...");
        console.pause(notFoundSeconds);
    }
    clearMessage(console);
    showMessage(console, "Mögliche Eingaben sind: Art.Nr., Best.Nr. oder Bauteil-Wert + RETURN"_dos);
    console.moveTo(5, 3);
    return promptText(console, "", PromptForm::NewLine);
}

struct KeyField {
    std::size_t offset;
    std::size_t width;
};

constexpr KeyField keyFields[] = {
    {storedField::articleNumber, 13}, {storedField::value1, 14},       {storedField::value2, 14},
    {storedField::orderNumber1, 15},  {storedField::orderNumber2, 15}, {storedField::orderNumber3, 15},
};

bool isArticle(const char* record, std::string_view text) {
    return std::any_of(std::begin(keyFields), std::end(keyFields), [&](const KeyField& field) {
        return fieldIs(record + field.offset, field.width, text);
    });
}

// The number of the first record that the text names, 0 when none does.
// The record buffer is left holding the record the scan stopped on.
int findFirstArticle(Program& program, ArticleFile& file, std::string_view text) {
    ArticlePieces pieces = readInPieces(file);
    const int count = articleCount(file);
    for (int r = 1; r <= count; ++r) {
        const char* stored = storedArticle(pieces, r);
        const bool damaged = !hasStoredTag(stored);
        if (damaged || isArticle(stored, text)) {
            takeArticle(pieces, r, program.recordBuffer);
            if (damaged) endOnDamagedArticle(file, r);
            return r;
        }
    }
    if (count > 0) takeArticle(pieces, count, program.recordBuffer);
    return 0;
}

void blankCells(TextConsole& console, int row, int column, int count) {
    console.moveTo(row, column);
    console.write(std::string(static_cast<std::size_t>(count), ' '));
}

void showChanged(TextConsole& console, int row, int column, std::string_view text) {
    console.setColour(12, 0);
    console.moveTo(row, column);
    console.write(text);
    console.setColour(7, 0);
}

// Quantity, price, change date and storage place, changed in the record
// buffer; amount is the quantity typed. False when the user left with Esc:
// nothing is to be written.
bool editBooking(Program& program, float& amount) {
    TextConsole& console = program.console;
    ArticleRecord& record = program.recordBuffer;
    std::string key;

    showMessage(console, "Bitte Zugangs-Menge oder mit (-) Minus-Vorzeichen Entnahme-Menge");
    amount = 0;
    editNumberField(console, 7, 26, 5, amount, key);
    if (key == fieldKey::escape) return false;
    if (amount != 0) record.quantity += amount;
    showChanged(console, 5, 25, formatMasked(record.quantity, "#####"));
    blankCells(console, 7, 26, 8);

    showMessage(console, "Preiskorrektur ?, sonst RETURN (<┘)."_dos);
    std::string priceText;
    editPriceField(console, priceText, record.price1, 7, 28);
    showChanged(console, 5, 32, formatMasked(record.price1, "###.##"));
    blankCells(console, 7, 28, 11);

    record.changeDate = program.today.substr(0, 6) + program.today.substr(8, 2);

    showMessage(console, "Lagerortkorrektur ?, sonst RETURN (<┘)."_dos);
    std::string location = trimBlanks(record.location, Trim::Right);
    editTextField(console, 7, 40, 5, location, key);
    if (key == fieldKey::escape) return false;
    record.location = fitField(location, 5);
    blankCells(console, 7, 39, 7);
    blankCells(console, 5, 40, 6);
    showChanged(console, 5, 40, record.location);
    return true;
}

// Lower-case letters only: J, D and V are ignored like every other key.
Choice readChoice(TextConsole& console) {
    showMessage(console, "j = nächster gleicher Artikel, d = nächste Z., v = verlassen ohne speichern"_dos);
    for (;;) {
        const std::string key = readKey(console);
        if (key == "v") return Choice::leaveUnchanged;
        if (key == "j") return Choice::saveAndSearch;
        if (key == "d" || key == "2" || key == keys::enter || key == keys::down) return Choice::saveAndNext;
        if (key == keys::up) return Choice::saveAndPrevious;
    }
}

std::string plainQuantity(float value) { return trimBlanks(formatNumber(value)); }

// Another program booked this article while it was on the screen: the
// amount went onto the quantity it left, which the record line now shows.
void reportChangedMeanwhile(TextConsole& console, float shown, float found, float booked) {
    showChanged(console, 5, 25, formatMasked(booked, "#####"));
    const std::string message = std::string("Bestand inzwischen geändert (war "_dos) + plainQuantity(shown) +
                                ", ist " + plainQuantity(found) + "), jetzt " + plainQuantity(booked) +
                                "  Weiter mit Taste";
    showMessage(console, message.substr(0, screenColumns - 3));
    readKey(console);
}

// The one place where a booking reaches the file. Under the file's lock the
// record is read again, as another program may have changed it since it was
// shown: the amount goes onto the quantity the file holds now, the price and
// the place only where the user changed them. A changed quantity is
// journaled first; a booking that leaves the quantity as it was (an amount
// of 0) has no journal line. The record buffer ends as it was written.
void bookArticle(Program& program, ArticleFile& file, int r, const ArticleRecord& shown, float amount) {
    float found = 0;
    {
        const FileLock lock = lockArticleFile(file, LockMode::Exclusive);
        ArticleRecord current;
        readArticle(file, r, current);
        found = current.quantity;
        ArticleRecord record = mergeChangedFields(shown, program.recordBuffer, current);
        record.quantity = found;
        if (amount != 0) record.quantity += amount;
        record.changeDate = program.recordBuffer.changeDate;
        if (record.quantity != found) {
            JournalEntry entry{.recordNumber = r,
                               .articleNumber = record.articleNumber,
                               .oldQuantity = found,
                               .change = amount,
                               .newQuantity = record.quantity,
                               .source = std::string(stockMovementSource)};
            stampEntry(entry, program.clock);
            StockJournal journal(program.workDir);
            appendEntry(journal, entry);
        }
        writeArticle(file, r, record);
        program.recordBuffer = record;
    }
    // Said after the lock is given back: the key wait holds nothing.
    if (found != shown.quantity)
        reportChangedMeanwhile(program.console, shown.quantity, found, program.recordBuffer.quantity);
}

void readCurrentArticle(Program& program, ArticleFile& file, int r) {
    const FileLock lock = lockArticleFile(file, LockMode::Shared);
    readArticle(file, r, program.recordBuffer);
    if (!hasArticleTag(program.recordBuffer)) endOnDamagedArticle(file, r);
}

// From the first record the text names on, one record after the other as
// the user moves, whatever the following records hold.
Next bookFromFirstArticle(Program& program, std::string_view text) {
    TextConsole& console = program.console;
    ArticleFile file = openArticleFile(program.workDir);
    int r = findFirstArticle(program, file, text);
    if (r == 0) return Next::searchAgain;
    program.stockNotFound = false;
    for (;;) {
        console.setColour(7, 0);
        for (int row = 6; row <= 22; ++row) blankCells(console, row, 1, 70);
        {
            const FileLock lock = lockWholeFile(file.fd, LockMode::Shared, file.path.string());
            drawNeighbours(console, file, r, program.recordBuffer);
        }
        drawRecordLine(console, program.recordBuffer);
        const ArticleRecord shown = program.recordBuffer;
        float amount = 0;
        if (!editBooking(program, amount)) return Next::leave;
        const Choice choice = readChoice(console);
        if (choice == Choice::leaveUnchanged) return Next::searchAgain;
        bookArticle(program, file, r, shown, amount);
        if (choice == Choice::saveAndSearch) return Next::searchAgain;
        // Above record 1 there is none: the record just written stays the
        // current one and is shown again as the file now holds it.
        r = choice == Choice::saveAndNext ? r + 1 : std::max(1, r - 1);
        if (r > articleCount(file)) return Next::searchAgain;
        readCurrentArticle(program, file, r);
    }
}

}  // namespace

Screen bookStockMovement(Program& program) {
    // A notice that nothing was found belongs to the scan just ended, not to
    // a scan of an earlier visit.
    program.stockNotFound = false;
    program.console.resetTextWindow();
    for (;;) {
        // Blanks typed inside quotes are no part of the text either.
        const std::string text = trimBlanks(askForArticle(program));
        if (text.empty()) return Screen::ArticleMenu;
        showMessage(program.console, "Bitte warten ... suche Artikel!");
        program.stockNotFound = true;
        if (bookFromFirstArticle(program, text) == Next::leave) {
            program.console.resetTextWindow();
            return Screen::ArticleMenu;
        }
    }
}
