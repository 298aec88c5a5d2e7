#include "exchange/article_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "articles/article_file.h"
#include "exchange/article_columns.h"
#include "exchange/article_lock.h"
#include "exchange/csv_form.h"
#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "exchange/stored_records.h"
#include "exchange/workbook_writer.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/replacement_file.h"

namespace fs = std::filesystem;

namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The article file opened for reading: it must exist, an export makes none.
struct OpenArticles {
    explicit OpenArticles(const fs::path& workDir) : path(resolveDosPath(workDir, articleFileName)) {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) throw fileFailure(path, errno);
    }
    ~OpenArticles() { ::close(descriptor); }
    OpenArticles(const OpenArticles&) = delete;
    OpenArticles& operator=(const OpenArticles&) = delete;

    int count() const {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) throw fileFailure(path, errno);
        return static_cast<int>(static_cast<std::uintmax_t>(status.st_size) / articleRecordSize);
    }

    fs::path path;
    int descriptor = -1;
};

// The CSV rows of all records, handed on a megabyte at a time.
template <typename Write>
void writeCsv(OpenArticles& articles, int count, Write&& write) {
    CsvLine line;
    line.text.reserve(1 << 20);
    line.text += byteOrderMark;
    for (const ArticleColumn& column : articleColumns) line.addText(column.name);
    line.end();
    forEachStoredRecord(articles.descriptor, articles.path, count, [&](int n, const char* record) {
        for (const ArticleColumn& column : articleColumns) {
            switch (column.kind) {
                case ColumnKind::recordNumber: line.addWhole(n); break;
                case ColumnKind::text: line.addText(cellText(std::string_view(record + column.offset, column.width))); break;
                case ColumnKind::single: line.addNumber(storedSingle(record, column)); break;
                case ColumnKind::int16: line.addWhole(storedInt16(record)); break;
            }
        }
        line.end();
        if (line.text.size() >= (1 << 20) - 4096) {
            write(std::string_view(line.text));
            line.text.clear();
        }
    });
    write(std::string_view(line.text));
}

std::array<WorkbookColumn, articleColumns.size()> workbookColumns() {
    std::array<WorkbookColumn, articleColumns.size()> columns{};
    for (std::size_t i = 0; i < articleColumns.size(); ++i) {
        const ArticleColumn& column = articleColumns[i];
        const std::size_t content = column.kind == ColumnKind::text ? column.width : 10;
        const std::size_t name = column.name.size();  // bytes: an umlaut makes it one wider than it shows
        columns[i] = {static_cast<double>(std::max(content, name) + 2), column.kind == ColumnKind::text};
    }
    return columns;
}

void writeWorkbook(OpenArticles& articles, int count, const fs::path& target) {
    const auto columns = workbookColumns();
    WorkbookWriter workbook(target, columns);
    for (std::size_t c = 0; c < articleColumns.size(); ++c) workbook.header(static_cast<int>(c), articleColumns[c].name);
    forEachStoredRecord(articles.descriptor, articles.path, count, [&](int n, const char* record) {
        for (std::size_t c = 0; c < articleColumns.size(); ++c) {
            const ArticleColumn& column = articleColumns[c];
            const int col = static_cast<int>(c);
            switch (column.kind) {
                case ColumnKind::recordNumber: workbook.number(n, col, n); break;
                case ColumnKind::text:
                    workbook.text(n, col, cellText(std::string_view(record + column.offset, column.width)));
                    break;
                case ColumnKind::single: {
                    const float value = storedSingle(record, column);
                    if (isCellNumber(value))
                        workbook.number(n, col, cellNumber(value));
                    else
                        workbook.text(n, col, numberText(value, ','));
                    break;
                }
                case ColumnKind::int16: workbook.number(n, col, storedInt16(record)); break;
            }
        }
    });
    workbook.finish();
}

}  // namespace

std::optional<SheetForm> sheetFormOf(const std::string& name) {
    if (name == standardOutput) return SheetForm::csv;
    const std::string extension = lowerAscii(fs::path(name).extension().string());
    if (extension == ".xlsx") return SheetForm::workbook;
    if (extension == ".csv") return SheetForm::csv;
    return std::nullopt;
}

int exportArticles(const fs::path& workDir, const std::string& target, std::ostream& stdoutStream) {
    OpenArticles articles(workDir);
    const ArticleFileHold hold = holdArticleFileForExport(articles.descriptor, articles.path.string());
    const int count = articles.count();
    if (target == standardOutput) {
        writeCsv(articles, count, [&](std::string_view bytes) {
            stdoutStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
        stdoutStream.flush();
        if (!stdoutStream) throw FileFailure("Schreibfehler", "-");
        return count;
    }
    const fs::path path = workDir / target;
    if (sheetFormOf(target) == SheetForm::workbook) {
        writeWorkbook(articles, count, path);
        return count;
    }
    ReplacementFile file(path);
    writeCsv(articles, count, [&](std::string_view bytes) { file.write(bytes); });
    file.commit(Durability::Cached);
    return count;
}
