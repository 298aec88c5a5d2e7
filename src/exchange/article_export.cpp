/*
 * Writes the article records as rows of a sheet, as CSV or as a workbook. exportArticles opens the
 * article file, takes a shared lock and passes on to exportHeld, which picks standard output, a
 * workbook or a CSV file by the target. Both forms draw their records from forEachRecord and their
 * columns from articleColumns, but CSV rows are collected as bytes and handed on in pieces, while
 * workbook cells go one by one to the WorkbookWriter. The lock must be held until the last record
 * is read.
 */
#include "exchange/article_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "articles/article_file.h"
#include "console/text_ops.h"
#include "exchange/article_columns.h"
#include "exchange/article_csv_row.h"
#include "exchange/csv_form.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "exchange/workbook_writer.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/file_io.h"
#include "platform/replacement_file.h"

namespace fs = std::filesystem;

namespace {

// The article file opened for reading: it must exist, an export makes none.
ArticleFile openForExport(const fs::path& workDir) {
    fs::path path = resolveDosPath(workDir, articleFileName);
    const int descriptor = openRegularFile(path, O_RDONLY);
    return ArticleFile(descriptor, std::move(path), 0);
}

// Hands record 1 ... count to take in order, read a megabyte at a time
// under the export's own lock (the pieces of a scan lock each piece anew,
// and giving that lock back would end the export's).
template <typename Take>
void forEachRecord(ArticleFile& file, Take&& take) {
    constexpr int recordsPerRun = 4096;
    std::vector<char> run(static_cast<std::size_t>(std::min(file.count, recordsPerRun)) * articleRecordSize);
    for (int first = 1; first <= file.count; first += recordsPerRun) {
        // The last run is cut to what is left: 5000 records are read as 1 to 4096 and 4097 to
        // 5000. With no records the loop does not run.
        const int last = std::min(file.count, first + recordsPerRun - 1);
        readArticleRange(file, first, last, run.data());
        // The pointer given to take leads into run, which the next read overwrites, so take must
        // use or copy the record before it returns.
        for (int n = first; n <= last; ++n) take(n, run.data() + static_cast<std::size_t>(n - first) * articleRecordSize);
    }
}

ArticleView viewOf(const char* record) { return viewArticle(std::span<const char, articleRecordSize>(record, articleRecordSize)); }

// The CSV rows of all records, handed on a megabyte at a time.
template <typename Write>
void writeCsv(ArticleFile& articles, Write&& write) {
    CsvLine header;
    // The mark must be the very first bytes of the output, so it goes in ahead of the first column
    // name.
    header.text += byteOrderMark;
    for (const ArticleColumn& column : articleColumns) header.addText(column.name);
    header.end();
    write(std::string_view(header.text));
    constexpr std::size_t piece = 1 << 20;
    // A row is begun only while at is less than piece bytes in, so the extra articleCsvRowLimit
    // leaves room for a whole row without a check inside it.
    std::string rows(piece + articleCsvRowLimit, '\0');
    char* at = rows.data();
    forEachRecord(articles, [&](int n, const char* record) {
        at = writeArticleCsvRow(at, n, std::span<const char, articleRecordSize>(record, articleRecordSize));
        if (static_cast<std::size_t>(at - rows.data()) >= piece) {
            write(std::string_view(rows.data(), static_cast<std::size_t>(at - rows.data())));
            at = rows.data();
        }
    });
    // The rest that did not fill a piece; it is empty when there are no records or the last row
    // had just filled one.
    write(std::string_view(rows.data(), static_cast<std::size_t>(at - rows.data())));
}

std::array<WorkbookColumn, articleColumns.size()> workbookColumns() {
    std::array<WorkbookColumn, articleColumns.size()> columns{};
    for (std::size_t i = 0; i < articleColumns.size(); ++i) {
        const ArticleColumn& column = articleColumns[i];
        // Number columns have no stored text width and get 10. "Bestand" has 7 bytes, so its
        // column becomes max(10, 7) + 2 = 12 wide.
        const std::size_t content = column.kind == ColumnKind::text ? fieldWidth(column) : 10;
        const std::size_t name = column.name.size();  // bytes: an umlaut makes it one wider than it shows
        columns[i] = {static_cast<double>(std::max(content, name) + 2), column.kind == ColumnKind::text};
    }
    return columns;
}

void writeWorkbook(ArticleFile& articles, const fs::path& target) {
    const auto columns = workbookColumns();
    WorkbookWriter workbook(target, columns);
    for (std::size_t c = 0; c < articleColumns.size(); ++c) workbook.header(static_cast<int>(c), articleColumns[c].name);
    forEachRecord(articles, [&](int n, const char* stored) {
        const ArticleView record = viewOf(stored);
        for (std::size_t c = 0; c < articleColumns.size(); ++c) {
            const ArticleColumn& column = articleColumns[c];
            const int col = static_cast<int>(c);
            switch (column.kind) {
                case ColumnKind::recordNumber: workbook.number(n, col, n); break;
                case ColumnKind::text:
                    workbook.text(n, col, cellText(record.*column.textView));
                    break;
                case ColumnKind::single: {
                    const float value = record.*column.singleView;
                    // A value that cannot stand as a number cell is kept as text with a decimal
                    // comma, so the cell is not lost.
                    if (isCellNumber(value))
                        workbook.number(n, col, cellNumber(value));
                    else
                        workbook.text(n, col, numberText(value, ','));
                    break;
                }
                case ColumnKind::int16: workbook.number(n, col, record.rZahl); break;
            }
        }
    });
    workbook.finish();
}

int exportHeld(ArticleFile& articles, const std::string& target, std::ostream& stdoutStream, const fs::path& workDir);

}  // namespace

std::optional<SheetForm> sheetFormOf(const std::string& name) {
    // Tested before the extension, because "-" has none. A name that is only ".csv" has none
    // either, since a leading dot starts a file name, and gives no form.
    if (name == standardOutput) return SheetForm::csv;
    const std::string extension = upperCase(fs::path(name).extension().string());
    if (extension == ".XLSX") return SheetForm::workbook;
    if (extension == ".CSV") return SheetForm::csv;
    return std::nullopt;
}

int exportArticles(const fs::path& workDir, const std::string& target, std::ostream& stdoutStream) {
    ArticleFile articles = openForExport(workDir);
    // One lock for the whole export, so that the sheet shows the file at one moment.
    const FileLock lock = lockArticleFile(articles, LockMode::Shared);
    return exportHeld(articles, target, stdoutStream, workDir);
}

namespace {

int exportHeld(ArticleFile& articles, const std::string& target, std::ostream& stdoutStream, const fs::path& workDir) {
    const int count = articles.count;
    if (target == standardOutput) {
        writeCsv(articles, [&](std::string_view bytes) {
            stdoutStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
        stdoutStream.flush();
        // Checked after the flush, since a write error may show only when buffered bytes leave the
        // stream.
        if (!stdoutStream) throw FileFailure("Schreibfehler", "-");
        return count;
    }
    // An absolute target replaces workDir here, as the path operator does.
    const fs::path path = workDir / target;
    if (sheetFormOf(target) == SheetForm::workbook) {
        writeWorkbook(articles, path);
        return count;
    }
    ReplacementFile file(path);
    writeCsv(articles, [&](std::string_view bytes) { file.write(bytes); });
    // Reached only when all rows were written; an exception on the way skips the commit.
    file.commit(Durability::Cached);
    return count;
}

}  // namespace
