#pragma once
// A workbook of one sheet (.xlsx), written row by row in constant memory
// through libxlsxwriter. It is written under a temporary name beside its
// target and renamed over it once complete, so that a failure leaves the
// old file as it was.

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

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
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
};
