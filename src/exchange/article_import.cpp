/*
 * Reads a sheet, plans which article records it changes and carries the plan out. importArticles
 * locks the article file, feeds the sheet's rows to an ImportPlanner and gets back changes,
 * warnings and problems; problems, an empty plan or a probe end the run before a replacement is
 * begun. Otherwise writeNewArticleFile merges the stored bytes with the changed records, the
 * quantity changes are appended to the journal, and only then is the replacement committed. The
 * exclusive lock spans all of it, so the plan is carried out on the same bytes it was made from.
 */
#include "exchange/article_import.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>

#include "articles/article_file.h"
#include "articles/stock_journal.h"
#include "platform/codepage.h"
#include "exchange/article_columns.h"
#include "exchange/csv_form.h"
#include "exchange/import_plan.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "exchange/stored_articles.h"
#include "exchange/workbook_reader.h"
#include "platform/dos_names.h"
#include "platform/failure_cause.h"
#include "platform/failures.h"
#include "platform/file_io.h"
#include "platform/replacement_file.h"

namespace fs = std::filesystem;

namespace {

// A workbook is a ZIP archive, which begins with these four bytes. The content decides, so a
// workbook is recognised under whatever name it has.
bool isZipArchive(const fs::path& path) { return readFileStart(path, 4) == std::string_view("PK\x03\x04", 4); }

StoredArticles storedArticles(const ArticleFile& file) {
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) throw fileFailure(file.path, errno);
    return StoredArticles(file.fd, file.path, static_cast<std::size_t>(status.st_size));
}

ArticleView viewOf(const ArticleBytes& record) { return viewArticle(record); }

std::string fieldText(const ArticleView& record, const ArticleColumn& column) {
    switch (column.kind) {
        case ColumnKind::text: return cellText(record.*column.textView);
        case ColumnKind::single: return numberText(record.*column.singleView, ',');
        case ColumnKind::int16: return std::to_string(record.rZahl);
        case ColumnKind::recordNumber: break;
    }
    return {};
}

// "Satz 12 (Artikel 0815): Preis 1 "1,5" -> "1,75"; Bestand "10" -> "12""
std::string changeLine(const RecordChange& change) {
    const ArticleView before = viewOf(change.before), after = viewOf(change.after);
    std::string line = (change.added ? "neu: Satz " : "Satz ") + std::to_string(change.recordNumber) + " (Artikel " +
                       cellText(after.articleNumber) + ")";
    // A new record has no earlier state to compare with, so its line ends after the article
    // number.
    if (change.added) return line + "\n";
    const char* separator = ": ";
    for (const ArticleColumn& column : articleColumns) {
        if (column.kind == ColumnKind::recordNumber || sameField(before, after, column)) continue;
        line += separator;
        line += std::string(column.name) + " \"" + fieldText(before, column) + "\" -> \"" + fieldText(after, column) + "\"";
        separator = "; ";
    }
    return line + "\n";
}

// The journal lines of the quantities that change; date and time of now.
std::vector<JournalEntry> journalEntries(const ImportPlan& plan, const std::string& source, const Clock& clock) {
    std::vector<JournalEntry> entries;
    for (const RecordChange& change : plan.changes) {
        const ArticleView after = viewOf(change.after);
        // A new record counts up from zero: a quantity of 10 is entered as 0, +10, 10, and a
        // quantity of 0 gives no entry.
        const float before = change.added ? 0.0f : viewOf(change.before).quantity;
        // A NaN is unequal even to itself, so without the second test a quantity that was and
        // stays NaN would be entered as a change.
        if (before == after.quantity || (std::isnan(before) && std::isnan(after.quantity))) continue;
        JournalEntry entry;
        stampEntry(entry, clock);
        entry.recordNumber = change.recordNumber;
        entry.articleNumber = std::string(after.articleNumber);
        entry.oldQuantity = before;
        entry.change = after.quantity - before;
        entry.newQuantity = after.quantity;
        entry.source = source;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The new article file beside the old one: the stored bytes with the changed
// records, the new ones after the last whole record (over a partial one).
void writeNewArticleFile(ReplacementFile& file, StoredArticles& stored, const ImportPlan& plan) {
    std::vector<const RecordChange*> inOrder;
    for (const RecordChange& change : plan.changes) inOrder.push_back(&change);
    // The new file is written from front to back, so the changes must come in record order,
    // whatever order the sheet had. The pointers lead into plan.changes, which must stay as it is
    // meanwhile.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const RecordChange* a, const RecordChange* b) { return a->recordNumber < b->recordNumber; });
    // New records are numbered after the stored ones, so looking at the last change is enough.
    const bool appends = !inOrder.empty() && inOrder.back()->added;
    // With 10 whole records and 30 bytes behind them, an append drops the 30 bytes so that record
    // 11 starts at its proper offset; without one they are copied as they stand.
    const std::size_t storedEnd = appends ? stored.size() / articleRecordSize * articleRecordSize : stored.size();
    const auto copyStored = [&](std::size_t from, std::size_t to) {
        if (to > from) stored.forEachPiece(from, to - from, [&](std::string_view piece) { file.write(piece); });
    };
    std::size_t written = 0;
    for (const RecordChange* change : inOrder) {
        const std::size_t offset = static_cast<std::size_t>(change->recordNumber - 1) * articleRecordSize;
        // With 10 stored records, a change to 3 and a new 11, this copies 1 and 2, then 4 to 10.
        // For a further new record written is already past storedEnd and nothing is copied, so new
        // records must follow each other without a gap.
        copyStored(written, std::min(offset, storedEnd));
        file.write(std::string_view(change->after.data(), articleRecordSize));
        written = offset + articleRecordSize;
    }
    copyStored(written, storedEnd);
}

void reportProblems(std::ostream& err, const std::string& shown, const ImportPlan& plan) {
    for (const ImportProblem& problem : plan.problems)
        err << "stueckliste: " << shown << ", Zeile " << problem.row << ": " << problem.text << '\n';
    err << "stueckliste: " << plan.problems.size() << " Fehler"
        << " in " << shown << "; es wurde nichts geschrieben.\n";
}

std::string summary(const ImportPlan& plan) {
    std::size_t added = 0;
    // added is a bool and counts as 1: five changes with two new records give "3 Sätze geändert, 2
    // neu".
    for (const RecordChange& change : plan.changes) added += change.added;
    return std::to_string(plan.changes.size() - added) + " Sätze geändert, " + std::to_string(added) + " neu";
}

}  // namespace

// Only the CSV reader gets recognise, which is handed a row's raw bytes; workbook rows all go
// through take.
void readSheetRows(const fs::path& path, const RowTaker& take, const RowRecogniser& recognise) {
    if (isZipArchive(path))
        readWorkbookRows(path, take);
    else
        readCsvRows(path, take, recognise);
}

int importArticles(const fs::path& workDir, const ImportRequest& request, const Clock& clock, std::ostream& out,
                   std::ostream& err) {
    const fs::path sheet = workDir / request.file;
    ArticleFile file = openArticleFile(workDir);
    const FileLock lock = lockArticleFile(file, LockMode::Exclusive);
    // The size is taken after the lock is held, so another import cannot change it between here
    // and the commit.
    StoredArticles stored = storedArticles(file);

    // Stamped only for its date, which the planner needs; the journal entries get stamps of their
    // own later.
    JournalEntry now;
    stampEntry(now, clock);
    ImportPlanner planner(stored, now.date);
    readSheetRows(
        sheet, [&](int row, const SheetRow& cells) { planner.takeRow(row, cells); },
        [&](int row, std::string_view bytes) { return planner.takeExportedRow(row, bytes); });
    const ImportPlan plan = planner.finish();

    for (const std::string& warning : plan.warnings) err << "stueckliste: " << request.file << ", " << warning << '\n';
    // One problem stops the whole import, so a sheet is not taken in part. Warnings alone do not
    // stop it.
    if (!plan.problems.empty()) {
        reportProblems(err, request.file, plan);
        return 1;
    }
    if (request.probe) out << "Probe, es wird nichts geschrieben: import " << request.file << '\n';
    for (const RecordChange& change : plan.changes) out << changeLine(change);
    const std::string articleName = file.path.filename().string();
    if (plan.changes.empty()) {
        out << "Keine Änderungen; " << articleName << " bleibt, wie sie ist.\n";
        return 0;
    }
    // A probe has listed the same change lines as a real import by now and leaves before the
    // replacement and the journal are touched.
    if (request.probe) {
        out << summary(plan) << "; nichts geschrieben.\n";
        return 0;
    }
    ReplacementFile replacement(file.path);
    // Written in full before the journal is opened, so a failure here, such as a full disk, leaves
    // no entries for records that were not changed.
    writeNewArticleFile(replacement, stored, plan);
    // The journal explains the records before they are in place.
    const std::string source = "import " + cp437::fromUtf8(request.file).value_or(shownDosName(request.file));
    const std::vector<JournalEntry> entries = journalEntries(plan, source, clock);
    // An import that changes only prices or texts has no entries and leaves the journal unopened.
    if (!entries.empty()) {
        StockJournal journal(workDir);
        appendEntries(journal, entries);
    }
    // If appending to the journal throws, this is not reached and the records are not replaced
    // without their entries.
    replacement.commit(Durability::Flushed);
    out << summary(plan) << ", " << articleName << " geschrieben";
    if (!entries.empty()) out << "; " << entries.size() << " Bestandsänderungen im Journal " << journalFileName;
    out << ".\n";
    return 0;
}
