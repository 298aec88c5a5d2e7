/*
 * Builds rows of CSV text and splits CSV bytes back into cells. A file is read twice: the first
 * pass settles separator and encoding, since only the last byte shows whether all of it was UTF-8,
 * and the second feeds CsvParser. The parser is a state machine whose state outlasts a piece, so a
 * row or a pair of quotes may be cut anywhere. Each finished row goes to the taker with its
 * number, unless the recogniser has already taken it unsplit.
 */
#include "exchange/csv_form.h"

#include <algorithm>
#include <array>

#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "platform/file_io.h"

// The field goes in as it is, so it must not contain a separator, quote or line break that would
// need quoting.
void CsvLine::addRaw(std::string_view field) {
    if (!first) text += ';';
    first = false;
    text += field;
}

void CsvLine::addText(std::string_view utf8) {
    if (!first) text += ';';
    first = false;
    text += '"';
    for (const char c : utf8) {
        // A quote inside the text is doubled: 5" Rohr becomes "5"" Rohr".
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

// The decimal comma needs no quotes around it, because fields are separated by ';'.
void CsvLine::addNumber(float value) {
    if (!first) text += ';';
    first = false;
    char digits[numberTextLimit];
    text.append(digits, writeNumberText(digits, value, ','));
}

void CsvLine::end() {
    text += "\r\n";
    first = true;
}

namespace {

// Follows UTF-8 over pieces of a file, a sequence cut between two pieces
// included.
struct Utf8Check {
    bool valid = true;
    std::string pending;  // the start of a sequence the piece cut

    void take(std::string_view piece) {
        // One bad piece settles the answer, so the rest of the file is not checked.
        if (!valid) return;
        std::string joined;
        std::string_view bytes = piece;
        if (!pending.empty()) {
            joined = pending;
            joined += piece;
            bytes = joined;
        }
        const std::size_t whole = wholeLength(bytes);
        if (!isUtf8(bytes.substr(0, whole))) valid = false;
        pending = std::string(bytes.substr(whole));
    }

    // The bytes before a sequence that may go on in the next piece.
    static std::size_t wholeLength(std::string_view bytes) {
        // Looks back at most three bytes for the lead byte of the last sequence. If a piece ends
        // in E2 82, the second byte back is E2, which needs three bytes; three is more than two,
        // so both bytes wait for the next piece.
        for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needs > back ? bytes.size() - back : bytes.size();
        }
        return bytes.size();
    }

    // Bytes still pending at the end are a sequence that was never completed, so the file does not
    // count as UTF-8.
    bool finish() const { return valid && pending.empty(); }
};

// The separator the header row uses most, outside quotes; ';' when none.
struct SeparatorCount {
    std::size_t semicolons = 0, commas = 0, tabs = 0;
    bool inQuotes = false;
    bool done = false;

    void take(std::string_view piece) {
        for (const char c : piece) {
            if (done) return;  // the header row alone counts
            // A doubled quote flips this twice and so changes nothing. A line break inside quotes
            // does not end the header row.
            if (c == '"') inQuotes = !inQuotes;
            if (inQuotes) continue;
            if (c == '\n') done = true;
            semicolons += c == ';';
            commas += c == ',';
            tabs += c == '\t';
        }
    }

    char separator() const {
        // Tabs must beat both others, and commas must beat semicolons. With two tabs, two commas
        // and no semicolon the answer is ','.
        if (tabs > semicolons && tabs > commas) return '\t';
        if (commas > semicolons) return ',';
        return ';';
    }
};

// RFC 4180 over pieces of a file, so that a row may stand across pieces.
// A field is read straight into its cell, and the cells of a row are kept
// from row to row, so that their texts keep their room.
class CsvParser {
public:
    CsvParser(char separator, bool windows, const RowTaker& take, const RowRecogniser& recognise)
        : separator_(separator), windows_(windows), take_(take), recognise_(separator == ';' && !windows ? &recognise : nullptr) {
        // An empty function must not be called, so it is treated as no recogniser at all.
        if (recognise_ && !*recognise_) recognise_ = nullptr;
        for (const char stop : {separator, '\n', '"'}) stops_[static_cast<unsigned char>(stop)] = true;
        startField();
    }

    void feed(std::string_view bytes) {
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        while (at != end) {
            // Asked only between rows, when no byte of the next row has been read. A row whose end
            // lies in the next piece can still be split the usual way, because 0 leaves all its
            // bytes to the states below.
            if (recognise_ && atRowStart()) {
                if (const std::size_t length = (*recognise_)(rowNumber_ + 1, std::string_view(at, static_cast<std::size_t>(end - at)))) {
                    ++rowNumber_;
                    at += length;
                    continue;
                }
            }
            switch (state_) {
                case State::quoted: at = takeQuoted(at, end); break;
                case State::fieldStart:
                case State::unquoted: at = takeUnquoted(at, end); break;
                default: step(*at++);
            }
        }
    }

    void finish() {
        if (state_ == State::quoted) state_ = State::afterQuote;
        // A last row without a line break is still handed on, while a file that ends in a line
        // break gets no extra row. The test of the state catches a last row that is only "", whose
        // text is empty.
        if (used_ > 0 || !field_->empty() || state_ != State::fieldStart) endRow();
    }

private:
    enum class State { fieldStart, unquoted, quoted, quoteInQuoted, afterQuote };

    bool atRowStart() const { return state_ == State::fieldStart && used_ == 0 && field_->empty(); }

    // Up to the next quote, which closes the field or doubles itself.
    const char* takeQuoted(const char* at, const char* end) {
        // Separators and line breaks are not looked for here, so they become part of the cell.
        const char* const quote = std::find(at, end, '"');
        field_->append(at, static_cast<std::size_t>(quote - at));
        if (quote == end) return end;
        state_ = State::quoteInQuoted;
        return quote + 1;
    }

    // A run of plain bytes is taken whole; a quote inside an unquoted field
    // is its own character.
    const char* takeUnquoted(const char* at, const char* end) {
        const char* stop = at;
        while (stop != end && !stops_[static_cast<unsigned char>(*stop)]) ++stop;
        // The run is empty, so the byte is a separator, a line break or a quote, and step decides
        // by the state what it means.
        if (stop == at) {
            step(*at);
            return at + 1;
        }
        field_->append(at, static_cast<std::size_t>(stop - at));
        // From here on a quote is plain text: a"b keeps its quote, whereas one at the very start
        // of a field would open quoting.
        state_ = State::unquoted;
        return stop;
    }

    void step(char c) {
        switch (state_) {
            case State::quoted:
                if (c == '"')
                    state_ = State::quoteInQuoted;
                else
                    *field_ += c;
                return;
            case State::quoteInQuoted:
                // The second quote of a pair. With "a""b"; the cell gets a, then one quote, then
                // b, and the separator after the last quote ends the field.
                if (c == '"') {
                    *field_ += '"';
                    state_ = State::quoted;
                    return;
                }
                // The quote before this byte closed the field. The byte itself still has to be
                // looked at below, as it may be the separator or the line break.
                state_ = State::afterQuote;
                break;
            case State::fieldStart:
                if (c == '"') {
                    state_ = State::quoted;
                    quotedField_ = true;
                    return;
                }
                break;
            default: break;
        }
        if (c == separator_) {
            endField();
        } else if (c == '\n') {
            endRow();
        } else if (state_ == State::afterQuote) {
            if (c != '\r') *field_ += c;  // text behind the closing quote is kept, not lost
        } else {
            *field_ += c;
            state_ = State::unquoted;
        }
    }

    void startField() {
        if (row_.size() <= used_) row_.emplace_back();
        // Adding a cell can move the row's storage, so the pointer is taken afresh for each field.
        field_ = &row_[used_].text;
        field_->clear();
        quotedField_ = false;
        state_ = State::fieldStart;
    }

    void finishField() {
        // The CR of a CR LF is not part of the last cell. In a quoted field a CR at the end stood
        // inside the quotes and is kept; one behind the closing quote was dropped in step.
        if (!quotedField_ && !field_->empty() && field_->back() == '\r') field_->pop_back();
        if (windows_) {
            // Converting after the split is sound, because separators, quotes and line breaks are
            // the same bytes in Windows-1252 as in UTF-8.
            converted_ = windows1252ToUtf8(*field_);
            field_->swap(converted_);
        }
    }

    void endField() {
        finishField();
        ++used_;
        startField();
    }

    void endRow() {
        finishField();
        // Cells left from a longer earlier row are cut off, or the taker would see them as part of
        // this one. The row is reused after the call, so a taker that keeps texts must copy them.
        row_.resize(used_ + 1);
        take_(++rowNumber_, row_);
        used_ = 0;
        startField();
    }

    char separator_;
    bool windows_;
    const RowTaker& take_;
    const RowRecogniser* recognise_;
    std::array<bool, 256> stops_{};  // the bytes that end a run of an unquoted field
    State state_ = State::fieldStart;
    bool quotedField_ = false;
    SheetRow row_;
    std::size_t used_ = 0;  // the row's cells before the field being read
    std::string* field_ = nullptr;  // the text of row_[used_]
    std::string converted_;
    int rowNumber_ = 0;
};

}  // namespace

void readCsvRows(const std::filesystem::path& path, const RowTaker& take, const RowRecogniser& recognise) {
    Utf8Check utf8;
    SeparatorCount separators;
    bool first = true;
    bool marked = false;
    readInPieces(path, [&](std::string_view piece) {
        if (first) {
            first = false;
            marked = piece.starts_with(byteOrderMark);
            if (marked) piece.remove_prefix(byteOrderMark.size());
        }
        utf8.take(piece);
        separators.take(piece);
    });
    CsvParser parser(separators.separator(), !utf8.finish(), take, recognise);
    first = true;
    readInPieces(path, [&](std::string_view piece) {
        // The mark has to go here too, or it would become part of the first column's name.
        if (first && marked) piece.remove_prefix(byteOrderMark.size());
        first = false;
        parser.feed(piece);
    });
    parser.finish();
}

void readCsvBytes(std::string_view bytes, const RowTaker& take, const RowRecogniser& recognise) {
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    SeparatorCount separators;
    separators.take(bytes);
    CsvParser parser(separators.separator(), !isUtf8(bytes), take, recognise);
    parser.feed(bytes);
    parser.finish();
}
