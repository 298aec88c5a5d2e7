/*
 * Builds a one-sheet workbook in a temporary file and moves it into place at the end. The
 * constructor sets up sheet, formats and columns, the cell methods write through a common error
 * check, and finish() closes the workbook before committing the file. workbook_ tells whether the
 * library's workbook is still open, so that exactly one of finish() and the destructor closes it.
 */
#include "exchange/workbook_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/shared_library.h"

namespace fs = std::filesystem;

// The calls of libxlsxwriter this writer makes, from the library loaded
// when a workbook is written.
struct XlsxWriterLibrary {
    SharedLibrary library{STUECKLISTE_XLSXWRITER_SONAME};
    LIBRARY_CALL(library, workbook_new_opt);
    LIBRARY_CALL(library, workbook_add_worksheet);
    LIBRARY_CALL(library, workbook_add_format);
    LIBRARY_CALL(library, workbook_close);
    LIBRARY_CALL(library, format_set_bold);
    LIBRARY_CALL(library, format_set_num_format);
    LIBRARY_CALL(library, worksheet_set_column);
    LIBRARY_CALL(library, worksheet_freeze_panes);
    LIBRARY_CALL(library, worksheet_write_string);
    LIBRARY_CALL(library, worksheet_write_number);
    LIBRARY_CALL(library, lxw_strerror);
};

WorkbookWriter::WorkbookWriter(const fs::path& target, std::span<const WorkbookColumn> columns)
    : lxw_(std::make_unique<const XlsxWriterLibrary>()), file_(target) {
    lxw_workbook_options options{};
    // The library then keeps just the current row in memory and writes out earlier ones, so cells
    // must come row by row; a row once left cannot be written to again.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    workbook_ = lxw_->workbook_new_opt(file_.temporary().c_str(), &options);
    if (workbook_ == nullptr) throw fileFailure(file_.target(), ENOMEM);
    sheet_ = lxw_->workbook_add_worksheet(workbook_, "Artikel");
    bold_ = lxw_->workbook_add_format(workbook_);
    lxw_->format_set_bold(bold_);
    lxw_format* asText = lxw_->workbook_add_format(workbook_);
    lxw_->format_set_num_format(asText, "@");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        lxw_->worksheet_set_column(sheet_, column, column, columns[i].width, columns[i].text ? asText : nullptr);
    }
    // Freezes one row from the top and no columns.
    lxw_->worksheet_freeze_panes(sheet_, 1, 0);
}

WorkbookWriter::~WorkbookWriter() {
    if (workbook_ == nullptr) return;
    // Never finished: the workbook is thrown away with its file.
    lxw_->workbook_close(workbook_);
}

void WorkbookWriter::check(int result) {
    if (result == LXW_NO_ERROR) return;
    throw FileFailure(std::string("Die Arbeitsmappe kann nicht geschrieben werden: ") + std::string(lxw_->lxw_strerror(static_cast<lxw_error>(result))),
                      file_.target().string());
}

void WorkbookWriter::header(int column, std::string_view utf8) {
    // The library expects a terminated string, which a string_view need not be, hence the copy.
    check(lxw_->worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(column), std::string(utf8).c_str(), bold_));
}

void WorkbookWriter::text(int row, int column, std::string_view utf8) {
    // An empty text writes no cell, so the place keeps only its column's format.
    if (utf8.empty()) return;
    check(lxw_->worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 std::string(utf8).c_str(), nullptr));
}

void WorkbookWriter::number(int row, int column, double value) {
    check(lxw_->worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value, nullptr));
}

void WorkbookWriter::finish() {
    lxw_workbook* workbook = workbook_;
    // workbook_close frees the workbook even when it fails, so the pointer is cleared first to
    // keep the destructor from closing it again.
    workbook_ = nullptr;
    const lxw_error result = lxw_->workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        // Saved at once, because discarding the file may change errno.
        const int error = errno;
        file_.discard();
        // Failing to create the file is a matter of the system, so it is reported with the
        // system's error, or as EACCES if errno holds none.
        if (result == LXW_ERROR_CREATING_XLSX_FILE) throw fileFailure(file_.target(), error != 0 ? error : EACCES);
        throw FileFailure(std::string("Die Arbeitsmappe kann nicht geschrieben werden: ") + std::string(lxw_->lxw_strerror(result)),
                          file_.target().string());
    }
    file_.commit(Durability::Cached);
}
