#pragma once
// A workbook of one sheet (.xlsx), written row by row in constant memory
// through libxlsxwriter. It is written as a ReplacementFile, beside its
// target under a name of this process, and takes the target's place once
// complete, so that a failure leaves the old file as it was and two exports
// to one file at once never write into each other's.

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "platform/replacement_file.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct XlsxWriterLibrary;

struct WorkbookColumn {
    double width;  // in characters
    bool text;     // formatted as text, so that what is typed in it stays text (0815)
};

class WorkbookWriter {
public:
    // The header row (row 0) is bold and stays in view when the sheet scrolls.
    WorkbookWriter(const std::filesystem::path& target, std::span<const WorkbookColumn> columns);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Rows in order, from 0; columns from 0.
    void header(int column, std::string_view utf8);
    void text(int row, int column, std::string_view utf8);
    void number(int row, int column, double value);
    // Writes the workbook and puts it in place; a failure is a FileFailure.
    void finish();

private:
    void check(int result);

    std::unique_ptr<const XlsxWriterLibrary> lxw_;  // loaded for the writer, unloaded after it
    ReplacementFile file_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
};
