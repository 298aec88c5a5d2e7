#pragma once
// What an import of a sheet would change in the article file, worked out in
// memory and checked whole before anything is written: each row changes the
// record of its "Satz", or else the record with its article number, or
// becomes a new article. Columns the sheet leaves out keep the record's
// values; "Kennung" is shown by the export and not read back (a record the
// import writes carries "ST29", as every record written does).

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "exchange/sheet_rows.h"
#include "exchange/stored_articles.h"

struct ImportProblem {
    int row = 0;
    int column = -1;  // the sheet's column, from 0; -1 for the whole row
    std::string text;  // UTF-8, with the column's name where there is one
};

struct RecordChange {
    int recordNumber = 0;
    bool added = false;
    ArticleBytes before{};  // a new article: blank
    ArticleBytes after{};
};

struct ImportPlan {
    std::vector<RecordChange> changes;  // changed records in the order of their rows, then the new ones
    std::vector<ImportProblem> problems;
    std::vector<std::string> warnings;  // UTF-8: columns not read
};

// Builds the plan from the rows of a sheet against the stored file (every
// byte, a partial record at its end included), which must outlive it.
// today is dd.mm.yyyy: a quantity that changes dates its record, unless the
// row sets the date.
class ImportPlanner {
public:
    ImportPlanner(StoredArticles& storedFile, std::string today);
    void takeRow(int rowNumber, const SheetRow& row);
    // A CSV row as the export writes it for the record it names, known from
    // its bytes without splitting them into cells: such a row changes
    // nothing. Its length when bytes start with one, else 0 (the row then
    // comes through takeRow).
    std::size_t takeExportedRow(int rowNumber, std::string_view bytes);
    ImportPlan finish();

private:
    struct NumberKey {
        std::array<char, 13> number;
        int recordNumber;  // in the file; 0 for a row
        int row;
        bool rowHasRecord;
    };

    static bool byNumber(const NumberKey& a, const NumberKey& b);
    void takeHeader(int rowNumber, const SheetRow& row);
    void takeRecord(int rowNumber, const SheetRow& row);
    int recordOfRow(int rowNumber, const SheetRow& row);
    bool applyColumns(int rowNumber, const SheetRow& row, StoredRecord stored, const ArticleView& view,
                      std::optional<ArticleRecord>& changed, bool& dateSet);
    int storedRecordOf(const std::array<char, 13>& number);
    void refuseNumbersTwice();
    StoredRecord storedBytes(int n);
    void problem(int row, int column, std::string text);

    StoredArticles& stored_;
    int count_ = 0;
    std::string changeDate_;
    bool headerSeen_ = false;
    std::vector<int> columnOf_;  // by sheet column: the article column, or -1
    bool exportLayout_ = false;  // the columns are the export's, in its order
    std::string exportedRow_;    // room for the export's row of a record
    int recordColumn_ = -1, numberColumn_ = -1, dateColumn_ = -1;
    std::vector<NumberKey> storedNumbers_;  // sorted, once a row asks
    bool numbersIndexed_ = false;
    std::vector<NumberKey> rowNumbers_;
    std::vector<int> rowOf_;                // by record: the row that named it, 0 when none
    ImportPlan plan_;
    std::vector<RecordChange> added_;
};

// The column's name as a problem names it: "Spalte C (Gehäuse 1)".
std::string columnLabel(int sheetColumn, std::string_view name);
