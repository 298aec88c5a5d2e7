#include "console/text_writer.h"

#include <array>
#include <string>

#include "console/format.h"

namespace {

constexpr int screenWidth = 80;
constexpr int fileTabWidth = 255;

// Tabs and blank runs never need more blanks than a file line is wide, so
// they are cut from one row of blanks instead of being built each time.
constexpr std::array<char, fileTabWidth> blankRow = [] {
    std::array<char, fileTabWidth> row{};
    row.fill(' ');
    return row;
}();

std::string_view blanks(int count) { return {blankRow.data(), static_cast<std::size_t>(count)}; }

int lineWidth(TextWriter out) { return out.screen() ? screenWidth : fileTabWidth; }

void put(TextWriter out, std::string_view bytes) {
    if (TextBuffer* buffer = out.buffer())
        buffer->write(bytes);
    else if (TextConsole* screen = out.screen())
        screen->write(bytes);
    else
        out.file()->write(bytes);
}

void putBlanks(TextWriter out, int count) {
    if (TextBuffer* buffer = out.buffer())
        buffer->writeBlanks(count);
    else
        put(out, blanks(count));
}

// On the screen an item that does not fit into the rest of the line starts
// on the next one; a file has no line width.
void putItem(TextWriter out, std::string_view item) {
    if (TextConsole* screen = out.screen()) {
        const int columnsLeft = screenWidth - screen->cursorColumn() + 1;
        if (static_cast<long>(item.size()) > columnsLeft && screen->cursorColumn() != 1) screen->writeLine();
    }
    put(out, item);
}

// A column or count brought into 1..width the way the DOS program did.
int wrapToWidth(int value, int width) { return value < 1 ? 1 : (value - 1) % width + 1; }

}  // namespace

TextConsole* TextWriter::screen() const {
    auto* const* screen = std::get_if<TextConsole*>(&destination_);
    return screen ? *screen : nullptr;
}

TextFileWriter* TextWriter::file() const {
    auto* const* file = std::get_if<TextFileWriter*>(&destination_);
    return file ? *file : nullptr;
}

TextBuffer* TextWriter::buffer() const {
    auto* const* buffer = std::get_if<TextBuffer*>(&destination_);
    return buffer ? *buffer : nullptr;
}

int currentColumn(TextWriter out) {
    if (TextBuffer* buffer = out.buffer()) return buffer->column;
    if (TextConsole* screen = out.screen()) return screen->cursorColumn();
    return out.file()->column();
}

void printText(TextWriter out, std::string_view text) { putItem(out, text); }

void printNumber(TextWriter out, float value) { putItem(out, formatNumber(value) + ' '); }

void printMasked(TextWriter out, float value, std::string_view mask) { put(out, formatMasked(value, mask)); }

void tabTo(TextWriter out, int column) {
    const int target = wrapToWidth(column, lineWidth(out));
    const int current = currentColumn(out);
    if (current <= target) {
        putBlanks(out, target - current);
    } else {
        endLine(out);
        putBlanks(out, target - 1);
    }
}

void spaces(TextWriter out, int count) {
    if (count <= 0) return;
    putBlanks(out, wrapToWidth(count, lineWidth(out)));
}

void endLine(TextWriter out) {
    if (TextConsole* screen = out.screen())
        screen->writeLine();
    else
        put(out, "\r\n");
}
