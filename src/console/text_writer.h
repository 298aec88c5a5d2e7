#pragma once
// Print items on the screen or into a text file, with the DOS program's rules
// for line width, tab positions and the blank after a number. The screen and
// each file keep their own current column, so a line left open on one of them
// is continued by the next item written there.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <variant>

#include "console/text_console.h"
#include "console/text_file.h"

// Where print items go: the screen (line width 80, the column is the cursor
// column) or a text file, on disk or held in memory (no line width; tab
// positions count modulo 255). A small handle: copy it freely, it only
// refers to its destination.
class TextWriter {
public:
    TextWriter(TextConsole& screen) : destination_(&screen) {}
    TextWriter(TextFileWriter& file) : destination_(&file) {}
    TextWriter(TextBuffer& text) : destination_(&text) {}

    TextConsole* screen() const;
    TextFileWriter* file() const;
    TextBuffer* buffer() const;

private:
    std::variant<TextConsole*, TextFileWriter*, TextBuffer*> destination_;
};

// The column the next character goes to, counted from 1. On the screen it is
// 81 right after column 80 was written.
int currentColumn(TextWriter out);

// The text unchanged. On the screen a text longer than the columns left on
// the line begins on the next line, unless the cursor stands in column 1.
void printText(TextWriter out, std::string_view text);
// formatNumber and one blank, moved to the next line on the screen like a text.
void printNumber(TextWriter out, float value);
// formatMasked, nothing before or after it; never moved to the next line.
void printMasked(TextWriter out, float value, std::string_view mask);
// Blanks up to column (taken modulo the line width, below 1 counts as 1); when
// the line is already past it, the line is ended and column - 1 blanks follow.
void tabTo(TextWriter out, int column);
// count blanks, count taken modulo the line width like a column; none when
// count is 0 or negative.
void spaces(TextWriter out, int count);
// CR LF in a file; on the screen the cursor goes to column 1 of the next row.
void endLine(TextWriter out);

// What tabTo writes in a line of width columns: blanks up to the column, or,
// when the line is past it, a line end and the blanks before the column on
// the new line.
struct TabMove {
    bool newLine;
    int blanks;
};

inline TabMove tabMove(int current, int column, int width) {
    // A column beyond the width counts from the start again.
    const int target = column < 1 ? 1 : column <= width ? column : (column - 1) % width + 1;
    if (current <= target) return {false, target - current};
    return {true, target - 1};
}

// What the texts given to a LineBuilder may hold. Printable: the caller
// knows that no text holds a byte below 32, so each byte moves the column by
// one and the bytes need not be looked at.
enum class LineTexts { Any, Printable };

// Lines of a text file held in memory, built in place and added to the
// buffer whole: the operations above with a file's rules, for lists of many
// lines, where adding item by item to the buffer costs more than the items
// themselves. What was built is in the buffer, with its column, after
// flush() and when the builder goes; the buffer takes no other writes while
// a builder is at work.
class LineBuilder {
public:
    explicit LineBuilder(TextBuffer& buffer, LineTexts texts = LineTexts::Any)
        : buffer_(buffer), texts_(texts), column_(buffer.column) {}
    ~LineBuilder() { flush(); }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;

    void tabTo(int column) {
        const TabMove move = tabMove(column_, column, fileTabWidth);
        if (move.newLine) endLine();
        blanks(static_cast<std::size_t>(move.blanks));
        column_ += move.blanks;
    }
    void text(std::string_view text) {
        column_ = texts_ == LineTexts::Printable ? column_ + static_cast<int>(text.size()) : columnAfter(column_, text);
        if (text.size() > bytes_.size() / 2) {
            flush();
            buffer_.text.append(text);
            return;
        }
        text.copy(room(text.size()), text.size());
        used_ += text.size();
    }
    void masked(float value, std::string_view mask);
    // count blanks, count taken modulo the line width like a column; none
    // when count is 0 or negative.
    void spaces(int count) {
        if (count <= 0) return;
        count = (count - 1) % fileTabWidth + 1;
        blanks(static_cast<std::size_t>(count));
        column_ += count;
    }
    void endLine() {
        char* const end = room(2);
        end[0] = '\r';
        end[1] = '\n';
        used_ += 2;
        column_ = 1;
    }
    void flush() {
        buffer_.text.append(bytes_.data(), used_);
        buffer_.column = column_;
        used_ = 0;
        blankUntil_ = 0;
    }

    static constexpr int fileTabWidth = 255;

private:
    // Where count more bytes go; what was built goes to the buffer first when
    // they do not fit behind it.
    char* room(std::size_t count) {
        if (used_ + count > bytes_.size()) flush();
        return bytes_.data() + used_;
    }
    // The blanks of a tab are laid down ahead, for it and the tabs after it
    // on the line, so that most tabs only move past blanks already there:
    // the bytes from used_ to blankUntil_ are always blanks.
    void blanks(std::size_t count) {
        room(count);
        if (used_ + count > blankUntil_) {
            const std::size_t from = std::max(used_, blankUntil_);
            blankUntil_ = std::min(bytes_.size(), used_ + count + fileTabWidth);
            std::memset(bytes_.data() + from, ' ', blankUntil_ - from);
        }
        used_ += count;
    }

    TextBuffer& buffer_;
    LineTexts texts_;
    int column_;
    std::size_t used_ = 0;
    std::size_t blankUntil_ = 0;
    std::array<char, 4096> bytes_;  // left unset: only what was written is ever read
};

// A text cut to its first count characters, at its column.
inline void textAt(LineBuilder& out, int column, std::string_view text, std::size_t count = std::string_view::npos) {
    out.tabTo(column);
    out.text(text.substr(0, count));
}

inline void maskedAt(LineBuilder& out, int column, float value, std::string_view mask) {
    out.tabTo(column);
    out.masked(value, mask);
}
