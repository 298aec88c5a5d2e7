/*
 * Works out what an import would change, without writing anything. The first row that is not blank
 * is the header and maps sheet columns to article columns; each later row is matched to a stored
 * record or becomes a new article, and its cells are laid over that record. Rows arrive through
 * takeRow, or through takeExportedRow when their bytes are just what the export would write. Both
 * note the record and article number they saw, and finish needs these notes to find numbers given
 * twice. Problems are collected rather than thrown, so one run can report many of them.
 */
#include "exchange/import_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "exchange/article_columns.h"
#include "exchange/article_csv_row.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"

namespace {

using NumberBytes = std::array<char, 13>;

// An article number at its full width.
NumberBytes numberBytes(std::string_view number) {
    // Shorter numbers are filled up with blanks and longer ones cut at 13 bytes, so that two
    // numbers can be compared byte by byte.
    NumberBytes bytes;
    bytes.fill(' ');
    number.copy(bytes.data(), bytes.size());
    return bytes;
}

std::string columnLetters(int column) {
    std::string letters;
    // There is no letter for zero, hence the minus one in each step. Column 27 starts with rest
    // 28: 27 % 26 is 1, giving B, then rest 1 gives A in front of it, so the result is AB.
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
    return letters;
}

bool blankCell(const SheetCell& cell) {
    return std::all_of(cell.text.begin(), cell.text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

const SheetCell emptyCell;

// A column the sheet lacks (-1) and a row that ends early both read as an empty cell.
const SheetCell& cellAt(const SheetRow& row, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : emptyCell;
}

// NaN is unequal to itself, so without the second test a stored NaN would look changed each time
// it is compared with another.
bool sameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

const ArticleBytes& newArticle() {
    // Built on first use and then kept, so every new article is compared with the same bytes.
    static const ArticleBytes blank = [] {
        ArticleRecord record = blankArticle();
        record.tag = articleTag;
        return encodeArticle(record);
    }();
    return blank;
}

// A whole number in a cell: "12", "12.0" or a number cell holding it.
std::optional<long> wholeNumber(const SheetCell& cell) {
    const std::optional<float> value = readNumberText(cell.text);
    // The limit of 1e9 keeps the casts to long here and to int in recordOfRow within range.
    if (!value || !std::isfinite(*value) || *value != std::floor(*value) || std::fabs(*value) > 1e9f) return std::nullopt;
    return static_cast<long>(*value);
}

}  // namespace

// memcmp compares bytes as unsigned, which can differ from the order of std::array<char> for bytes
// above 127. A list sorted with this order must also be searched with it.
bool ImportPlanner::byNumber(const NumberKey& a, const NumberKey& b) {
    return std::memcmp(a.number.data(), b.number.data(), a.number.size()) < 0;
}

StoredRecord ImportPlanner::storedBytes(int n) { return stored_.record(n); }

// Column 1 with the name "Satz" gives "Spalte B (Satz)"; an empty name leaves out the brackets.
std::string columnLabel(int sheetColumn, std::string_view name) {
    return "Spalte " + columnLetters(sheetColumn) + (name.empty() ? std::string() : " (" + std::string(name) + ")");
}

// The short date leaves out the seventh and eighth characters of today, so TT.MM.JJJJ becomes
// TT.MM.JJ; a text shorter than eight characters would make substr throw. rowOf_ has one place
// more than there are records because it is indexed by record numbers from 1, and 0 in it means
// that no row has named the record yet.
ImportPlanner::ImportPlanner(StoredArticles& storedFile, std::string today)
    : stored_(storedFile),
      count_(storedFile.count()),
      changeDate_(today.substr(0, 6) + today.substr(8, 2)),
      rowOf_(static_cast<std::size_t>(count_) + 1, 0) {}

// A column of -1 marks a problem that belongs to no single column.
void ImportPlanner::problem(int row, int column, std::string text) {
    plan_.problems.push_back({row, column, std::move(text)});
}

// The first record with the number. The index of the stored numbers is
// made for the first row that asks: a sheet whose rows all name their
// records needs none.
int ImportPlanner::storedRecordOf(const NumberBytes& number) {
    if (!numbersIndexed_) {
        numbersIndexed_ = true;
        storedNumbers_.reserve(static_cast<std::size_t>(count_));
        stored_.forEachRecord(
            [&](int n, StoredRecord record) { storedNumbers_.push_back({numberBytes(viewArticle(record).articleNumber), n, 0, true}); });
        // The stable sort keeps records with equal numbers in the order they were handed over, and
        // lower_bound then lands on the first of them.
        std::stable_sort(storedNumbers_.begin(), storedNumbers_.end(), byNumber);
    }
    const auto found = std::lower_bound(storedNumbers_.begin(), storedNumbers_.end(), NumberKey{number, 0, 0, false}, byNumber);
    // lower_bound also stops at the next larger number when the one sought is missing, so equality
    // is tested as well.
    return found != storedNumbers_.end() && found->number == number ? found->recordNumber : 0;
}

void ImportPlanner::takeRow(int rowNumber, const SheetRow& row) {
    // Blank rows are skipped before the header as well as after it. They still count in the row
    // numbers, so problems point at the right row of the sheet.
    if (std::all_of(row.begin(), row.end(), blankCell)) return;
    if (!headerSeen_)
        takeHeader(rowNumber, row);
    else
        takeRecord(rowNumber, row);
}

void ImportPlanner::takeHeader(int rowNumber, const SheetRow& row) {
    headerSeen_ = true;
    // Maps each sheet column to its article column, with -1 for those not read; sheetColumnOf is
    // the same map the other way round.
    columnOf_.assign(row.size(), -1);
    std::vector<int> sheetColumnOf(articleColumns.size(), -1);
    for (std::size_t c = 0; c < row.size(); ++c) {
        const int sheetColumn = static_cast<int>(c);
        if (blankCell(row[c])) continue;
        const std::optional<std::size_t> column = columnNamed(row[c].text);
        if (!column) {
            plan_.warnings.push_back(columnLabel(sheetColumn, row[c].text) + ": unbekannte Spalte, nicht gelesen");
            continue;
        }
        // The first column with a name keeps it. The second is reported and stays at -1, so its
        // cells are not read.
        if (sheetColumnOf[*column] >= 0) {
            problem(rowNumber, sheetColumn,
                    columnLabel(sheetColumn, articleColumns[*column].name) + ": die Spalte steht schon in " +
                        columnLabel(sheetColumnOf[*column], {}));
            continue;
        }
        sheetColumnOf[*column] = sheetColumn;
        columnOf_[c] = static_cast<int>(*column);
    }
    // True only when every article column is there, in order, with nothing added. Otherwise the
    // row the export would write cannot be compared with the sheet's bytes.
    exportLayout_ = columnOf_.size() == articleColumns.size();
    for (std::size_t c = 0; c < columnOf_.size(); ++c) exportLayout_ = exportLayout_ && columnOf_[c] == static_cast<int>(c);
    recordColumn_ = sheetColumnOf[recordNumberColumn];
    numberColumn_ = sheetColumnOf[articleNumberColumn];
    dateColumn_ = sheetColumnOf[changeDateColumn];
    // Without either column no row could be matched to a record.
    if (recordColumn_ < 0 && numberColumn_ < 0)
        problem(rowNumber, -1, "die Kopfzeile hat weder die Spalte \"Satz\" noch \"Artikel Nr.\"");
}

std::size_t ImportPlanner::takeExportedRow(int rowNumber, std::string_view bytes) {
    if (!exportLayout_) return 0;
    int n = 0;
    std::size_t digits = 0;
    // Reads the record number at the start of the row, so "12;" gives 12. Stopping after nine
    // digits keeps n within an int.
    for (; digits < bytes.size() && digits < 9 && bytes[digits] >= '0' && bytes[digits] <= '9'; ++digits) n = n * 10 + (bytes[digits] - '0');
    // A record named twice is left to takeRow, which refuses it.
    if (digits == 0 || n < 1 || n > count_ || rowOf_[static_cast<std::size_t>(n)] != 0) return 0;
    const StoredRecord stored = storedBytes(n);
    exportedRow_.resize(articleCsvRowLimit);
    const auto length = static_cast<std::size_t>(writeArticleCsvRow(exportedRow_.data(), n, stored) - exportedRow_.data());
    // If the bytes read so far end inside the row, substr is shorter than the written row and does
    // not match; the row is then split into cells instead.
    if (bytes.substr(0, length) != std::string_view(exportedRow_.data(), length)) return 0;
    // What takeRow notes of a row that changes nothing.
    rowOf_[static_cast<std::size_t>(n)] = rowNumber;
    // The last value is true because the row gave its record number. The article number is noted
    // although nothing changes, since another row may use it without naming its record.
    rowNumbers_.push_back({numberBytes(viewArticle(stored).articleNumber), n, rowNumber, true});
    return length;
}

// The record a row is for: its "Satz", or the stored article with its
// article number; 0 for a new article, -1 when the row is refused.
int ImportPlanner::recordOfRow(int rowNumber, const SheetRow& row) {
    const SheetCell& recordCell = cellAt(row, recordColumn_);
    // A record number takes precedence over the article number, which is how a row can give its
    // record a new article number.
    if (!blankCell(recordCell)) {
        const std::optional<long> given = wholeNumber(recordCell);
        const auto label = [&] { return columnLabel(recordColumn_, articleColumns[recordNumberColumn].name); };
        if (!given || *given < 1) {
            problem(rowNumber, recordColumn_, label() + ": keine Satznummer: \"" + recordCell.text + "\"");
            return -1;
        }
        // Numbers past the end are not used for adding records. A new article leaves the cell
        // empty and gets its number in finish.
        if (*given > count_) {
            problem(rowNumber, recordColumn_,
                    label() + ": Satz " + std::to_string(*given) + " gibt es nicht, die Datei hat " + std::to_string(count_) + " Sätze");
            return -1;
        }
        return static_cast<int>(*given);
    }
    const SheetCell& numberCell = cellAt(row, numberColumn_);
    if (blankCell(numberCell)) {
        // Named at the column that should have told.
        const int column = numberColumn_ >= 0 ? numberColumn_ : recordColumn_;
        problem(rowNumber, column,
                columnLabel(column, articleColumns[numberColumn_ >= 0 ? articleNumberColumn : recordNumberColumn].name) +
                    ": ohne Satz und ohne Artikel Nr.");
        return -1;
    }
    const std::optional<std::string> text = storedText(numberCell.text);
    // A number that cannot be stored is refused with its column below.
    if (!text || text->size() > fieldWidth(articleColumns[articleNumberColumn])) return 0;
    // Filled up with blanks like the numbers in the index, or the two would not match: "4711" is
    // followed by nine blanks. The width of the number column must not be more than these 13
    // bytes.
    NumberBytes number;
    number.fill(' ');
    std::memcpy(number.data(), text->data(), text->size());
    return storedRecordOf(number);
}

// The row's columns over the stored record; false when a cell is refused.
// The record is decoded only when a cell changes it.
bool ImportPlanner::applyColumns(int rowNumber, const SheetRow& row, StoredRecord stored, const ArticleView& view,
                                 std::optional<ArticleRecord>& changed, bool& dateSet) {
    // Decodes the record at the first changed cell and hands out the same copy after that. If
    // changed is still empty at the end, no cell differed.
    const auto change = [&]() -> ArticleRecord& {
        if (!changed) changed = decodeArticle(stored);
        return *changed;
    };
    // A refused cell does not end the loop, so all the bad cells of a row are reported together.
    bool good = true;
    // Article columns missing from the header are not visited and keep their stored values. A row
    // shorter than the header is different: its missing cells read as empty.
    for (std::size_t c = 0; c < columnOf_.size(); ++c) {
        const int index = columnOf_[c];
        // The record number only selects the record, and the tag is set in takeRecord, so neither
        // is taken from the sheet.
        if (index < 0 || static_cast<std::size_t>(index) == recordNumberColumn || static_cast<std::size_t>(index) == tagColumn)
            continue;
        const int sheetColumn = static_cast<int>(c);
        const ArticleColumn& column = articleColumns[static_cast<std::size_t>(index)];
        const SheetCell& cell = cellAt(row, sheetColumn);
        // Made only for a problem: most rows have none.
        const auto label = [&] { return columnLabel(sheetColumn, column.name); };
        if (column.kind == ColumnKind::text) {
            // A cell as the export wrote it leaves the field's bytes alone.
            if (isCellTextOf(cell.text, view.*column.textView)) continue;
            const std::size_t width = fieldWidth(column);
            // Blanks at the end are the field's padding, however many the cell has.
            std::optional<std::string> text = storedText(cell.text);
            // For a text of blanks only, find_last_not_of returns npos; adding one wraps to 0, and
            // the whole text is erased.
            if (text) text->erase(text->find_last_not_of(' ') + 1);
            if (!text) {
                problem(rowNumber, sheetColumn, label() + ": ein Zeichen, das es im DOS-Zeichensatz nicht gibt: \"" + cell.text + "\"");
                good = false;
            } else if (text->size() > width) {
                problem(rowNumber, sheetColumn, label() + ": länger als " + std::to_string(width) + " Zeichen: \"" + cell.text + "\"");
                good = false;
            } else {
                // Stored at the full width of the field: in one of eight characters, "Bolzen" gets
                // two blanks.
                change().*column.text = *text + std::string(width - text->size(), ' ');
                // Reached only when the cell differs from the stored text. A date column left as
                // exported therefore does not count as a date given by the row.
                dateSet = dateSet || static_cast<std::size_t>(index) == changeDateColumn;
            }
        } else if (column.kind == ColumnKind::int16) {
            // An empty cell counts as 0, so clearing it sets the field to 0 rather than leaving it
            // alone.
            const std::optional<long> value = blankCell(cell) ? std::optional<long>(0) : wholeNumber(cell);
            // The range is checked before the cast below, which could not hold a larger value.
            if (!value || *value < -32768 || *value > 32767) {
                problem(rowNumber, sheetColumn, label() + ": keine ganze Zahl von -32768 bis 32767: \"" + cell.text + "\"");
                good = false;
            } else if (*value != view.rZahl) {
                change().rZahl = static_cast<std::int16_t>(*value);
            }
        } else {
            const std::optional<float> value = blankCell(cell) ? std::optional<float>(0) : readNumberText(cell.text);
            if (!value) {
                problem(rowNumber, sheetColumn, label() + ": keine Zahl: \"" + cell.text + "\"");
                good = false;
            } else if (!sameValue(*value, view.*column.singleView)) {
                change().*column.single = *value;
            }
        }
    }
    return good;
}

void ImportPlanner::takeRecord(int rowNumber, const SheetRow& row) {
    const int recordNumber = recordOfRow(rowNumber, row);
    // The problem has already been noted by recordOfRow.
    if (recordNumber < 0) return;
    if (recordNumber > 0) {
        // The record is claimed before the cells are checked, so a second row for it is refused
        // even when this one turns out to be bad.
        int& earlier = rowOf_[static_cast<std::size_t>(recordNumber)];
        if (earlier != 0) {
            const bool byRecord = !blankCell(cellAt(row, recordColumn_));
            const int column = byRecord ? recordColumn_ : numberColumn_;
            problem(rowNumber, column,
                    columnLabel(column, articleColumns[byRecord ? recordNumberColumn : articleNumberColumn].name) + ": Satz " +
                        std::to_string(recordNumber) + " steht schon in Zeile " + std::to_string(earlier));
            return;
        }
        earlier = rowNumber;
    }
    // The stored record is looked at where it lies and copied only when it changes.
    const StoredRecord stored = recordNumber > 0 ? storedBytes(recordNumber) : StoredRecord(newArticle());
    std::optional<ArticleRecord> changed;
    bool dateSet = false;
    const ArticleView view = viewArticle(stored);
    if (!applyColumns(rowNumber, row, stored, view, changed, dateSet)) return;
    const bool hasRecord = !blankCell(cellAt(row, recordColumn_));
    // The row changes nothing, but its article number still counts when finish looks for numbers
    // given twice.
    if (!changed && recordNumber > 0) {
        rowNumbers_.push_back({numberBytes(view.articleNumber), recordNumber, rowNumber, hasRecord});
        return;
    }
    // The bytes before the change go into the plan together with those after it.
    ArticleBytes before;
    std::copy(stored.begin(), stored.end(), before.begin());
    if (!changed) changed = decodeArticle(before);
    ArticleRecord& record = *changed;
    // Noted after the cells were applied, so it is the number the record will have, not the one it
    // had.
    rowNumbers_.push_back({numberBytes(record.articleNumber), recordNumber, rowNumber, hasRecord});
    // A stock that changes dates its record, unless the row gives the date.
    if (!dateSet && !sameValue(view.quantity, record.quantity)) record.changeDate = changeDate_;
    // Every record written carries the tag.
    record.tag = articleTag;
    const ArticleBytes after = encodeArticle(record);
    // Changes to stored records go straight into the plan. New articles wait in added_, because
    // finish gives them their record numbers.
    if (recordNumber > 0)
        plan_.changes.push_back({recordNumber, false, before, after});
    else
        added_.push_back({0, true, before, after});
}

// The same article number twice is refused unless every row of it names
// its record: then each is meant for its own record. So only the numbers
// of rows without a "Satz" are looked for among the others.
void ImportPlanner::refuseNumbersTwice() {
    // Articles without a number are not duplicates of each other.
    const auto blank = [](const NumberBytes& number) { return std::all_of(number.begin(), number.end(), [](char c) { return c == ' '; }); };
    std::vector<NumberBytes> unnamed;
    for (const NumberKey& key : rowNumbers_)
        if (!key.rowHasRecord && !blank(key.number)) unnamed.push_back(key.number);
    if (unnamed.empty()) return;
    std::sort(unnamed.begin(), unnamed.end());
    std::vector<NumberKey> keys;
    // Rows that name their record are included here when they share a number with one that does
    // not.
    std::copy_if(rowNumbers_.begin(), rowNumbers_.end(), std::back_inserter(keys),
                 [&](const NumberKey& key) { return std::binary_search(unnamed.begin(), unnamed.end(), key.number); });
    // Equal numbers stay in the order of the sheet, so the first row of each group is the one the
    // others are reported against. If rows 5, 9 and 12 share a number, 9 and 12 are refused and
    // both point to row 5.
    std::stable_sort(keys.begin(), keys.end(), byNumber);
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end].number == keys[i].number) ++end;
        for (std::size_t k = i + 1; k < end; ++k)
            problem(keys[k].row, numberColumn_,
                    columnLabel(numberColumn_, articleColumns[articleNumberColumn].name) + ": Artikel Nr. \"" +
                        cellText(std::string_view(keys[k].number.data(), keys[k].number.size())) + "\" doppelt, auch in Zeile " +
                        std::to_string(keys[i].row));
        i = end;
    }
}

ImportPlan ImportPlanner::finish() {
    // A sheet that is empty or has only blank rows ends up here.
    if (!headerSeen_) problem(1, -1, "die Tabelle hat keine Kopfzeile");
    refuseNumbersTwice();
    // Duplicates are found only after all rows were read, so they are sorted in among the earlier
    // problems. Within a row the order of discovery stays.
    std::stable_sort(plan_.problems.begin(), plan_.problems.end(),
                     [](const ImportProblem& a, const ImportProblem& b) { return a.row < b.row; });
    // New articles go behind the stored ones in the order of the sheet: with 120 records stored,
    // the first new one becomes 121.
    int next = count_;
    for (RecordChange& change : added_) {
        change.recordNumber = ++next;
        plan_.changes.push_back(change);
    }
    // The plan is moved out of the planner, so finish can be called only once and ends its use.
    return std::move(plan_);
}
