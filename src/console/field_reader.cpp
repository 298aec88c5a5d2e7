#include "console/field_reader.h"

#include <algorithm>
#include <string_view>

#include "console/format.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace {

constexpr char ctrlZ = 26;

// The text a reader delivers: without code 0. Where it ends is found while
// it is read (see endTextAt).
std::string readableText(std::string content) {
    if (content.find('\0') != std::string::npos) std::erase(content, '\0');
    return content;
}

// A Ctrl-Z met outside double quotes ends the text there: what follows it
// was never part of the file's text. Cutting the text keeps every byte before
// the cut where it is, so views of fields read before stay valid.
void endTextAt(std::string& text, std::size_t position) {
    if (position < text.size() && text[position] == ctrlZ) text.resize(position);
}

// The length of the line at the start of rest: up to the first CR or
// Ctrl-Z, and for part lists up to the first LF too. Each end is searched
// for on its own (find_first_of would search its set once per byte), each
// search only within the line the one before it left, so that a file
// without the first end is not searched to its end for every line.
std::size_t lineLength(std::string_view rest, LineEnds lineEnds) {
    if (lineEnds == LineEnds::CrLfOrLf) rest = rest.substr(0, rest.find('\n'));
    rest = rest.substr(0, rest.find('\r'));
    return std::min(rest.find(ctrlZ), rest.size());
}

// The read position over the text. Outside double quotes an LF is never
// data: one directly after a CR belongs to that line end, any other is
// dropped, so the field rules look past every LF there. A Ctrl-Z there ends
// the text; inside quotes it is a character of the field, as CR and LF are.
struct Scanner {
    std::string& text;
    std::size_t& position;

    int peekRaw() {
        endTextAt(text, position);
        return position < text.size() ? static_cast<unsigned char>(text[position]) : -1;
    }
    int peek() {
        while (peekRaw() == '\n') ++position;
        return peekRaw();
    }
    void skipBlanks() {
        while (peek() == ' ') ++position;
    }
    // A CR and an LF directly after it.
    void takeLineEnd() {
        ++position;
        if (peekRaw() == '\n') ++position;
    }
    // After a quoted text or a number: blanks, then one comma or line end.
    // Most fields are followed by their comma at once.
    void takeSeparator() {
        if (peekRaw() == ',') {
            ++position;
            return;
        }
        skipBlanks();
        if (peek() == ',')
            ++position;
        else if (peek() == '\r')
            takeLineEnd();
    }
};

void requireInput(const FieldReader& reader) {
    if (atEnd(reader)) throw FileFailure("Eingabe nach Dateiende", reader.path().string());
}

// The fields are handed out as views into the text. What a field's bytes
// need to become its value (a doubled quote taken as one, LFs dropped) is
// done in place, over bytes already read: the reader never reads them again,
// so the view stays the field's value while the reader lives.

// Two quotes in a row inside the quotes stand for one quote of the text, as
// the writer of comma-separated lines stores it. A single one closes the field.
std::string_view quotedField(Scanner& scan) {
    const std::size_t start = ++scan.position;  // after the opening quote
    std::size_t kept = start;                   // the field so far ends here
    for (;;) {
        const std::size_t closing = scan.text.find('"', scan.position);
        const std::size_t end = closing == std::string::npos ? scan.text.size() : closing;
        const auto from = scan.text.begin() + static_cast<std::ptrdiff_t>(scan.position);
        if (kept != scan.position) std::copy(from, scan.text.begin() + static_cast<std::ptrdiff_t>(end),
                                             scan.text.begin() + static_cast<std::ptrdiff_t>(kept));
        kept += end - scan.position;
        scan.position = closing == std::string::npos ? end : end + 1;
        if (closing == std::string::npos || scan.peekRaw() != '"') break;
        scan.text[kept++] = '"';
        ++scan.position;
    }
    scan.takeSeparator();
    return std::string_view(scan.text).substr(start, kept - start);
}

// The characters from the read position up to the first stop character, a
// Ctrl-Z or the end, without the LFs among them (they are dropped outside
// quotes). The stop character is left for the caller; a Ctrl-Z ends the text.
template <typename Stops>
std::string_view fieldUpTo(Scanner& scan, Stops stops) {
    std::string& text = scan.text;
    const auto ends = [&](char c) { return stops(c) || c == ctrlZ; };
    const std::size_t start = scan.position;
    std::size_t end = start;
    while (end < text.size() && !ends(text[end]) && text[end] != '\n') ++end;
    std::size_t kept = end;
    for (; end < text.size() && !ends(text[end]); ++end)
        if (text[end] != '\n') text[kept++] = text[end];
    scan.position = end;
    endTextAt(text, end);
    return std::string_view(text).substr(start, kept - start);
}

std::string_view unquotedField(Scanner& scan) {
    const std::string_view field = fieldUpTo(scan, [](char c) { return c == ',' || c == '\r'; });
    if (scan.peek() == ',')
        ++scan.position;
    else if (scan.peek() == '\r')
        scan.takeLineEnd();
    return field.substr(0, field.find_last_not_of(' ') + 1);
}

}  // namespace

FieldReader::FieldReader(std::filesystem::path path, std::string text, LineEnds lineEnds)
    : path_(std::move(path)), text_(readableText(std::move(text))), lineEnds_(lineEnds) {}

FieldReader::FieldReader(const std::filesystem::path& path, LineEnds lineEnds, std::size_t limit)
    : FieldReader(path, readWholeFile(path, limit), lineEnds) {}

FieldReader FieldReader::fromText(std::string text, LineEnds lineEnds, std::filesystem::path name) {
    return FieldReader(std::move(name), std::move(text), lineEnds);
}

// Between fields and lines the reader stands outside double quotes, where a
// Ctrl-Z ends the text.
bool atEnd(const FieldReader& reader) {
    return reader.position_ >= reader.text_.size() || reader.text_[reader.position_] == ctrlZ;
}

std::string readTextField(FieldReader& reader) { return std::string(readTextFieldInPlace(reader)); }

void readTextField(FieldReader& reader, std::string& field) { field.assign(readTextFieldInPlace(reader)); }

std::string_view readTextFieldInPlace(FieldReader& reader) {
    requireInput(reader);
    Scanner scan{reader.text_, reader.position_};
    if (scan.peekRaw() == '"') return quotedField(scan);  // most fields
    scan.skipBlanks();
    return scan.peek() == '"' ? quotedField(scan) : unquotedField(scan);
}

float readNumberField(FieldReader& reader) {
    requireInput(reader);
    Scanner scan{reader.text_, reader.position_};
    scan.skipBlanks();
    const std::string_view field = fieldUpTo(scan, [](char c) { return c == ' ' || c == ',' || c == '\r'; });
    scan.takeSeparator();
    return parseNumber(field);
}

std::string readLine(FieldReader& reader) { return std::string(readLineInPlace(reader)); }

std::string_view readLineInPlace(FieldReader& reader) {
    requireInput(reader);
    std::string& text = reader.text_;
    std::size_t& position = reader.position_;
    const std::size_t start = position;
    const std::size_t length = lineLength(std::string_view(text).substr(position), reader.lineEnds_);
    position += length;
    endTextAt(text, position);
    if (position < text.size() && text[position++] == '\r' && position < text.size() && text[position] == '\n')
        ++position;
    return std::string_view(text).substr(start, length);
}
