#include "exchange/csv_form.h"

#include <array>

#include "exchange/sheet_number.h"
#include "exchange/sheet_text.h"
#include "platform/file_io.h"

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
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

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
        for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;
            const std::size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return needs > back ? bytes.size() - back : bytes.size();
        }
        return bytes.size();
    }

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
            if (c == '"') inQuotes = !inQuotes;
            if (inQuotes) continue;
            if (c == '\n') done = true;
            semicolons += c == ';';
            commas += c == ',';
            tabs += c == '\t';
        }
    }

    char separator() const {
        if (tabs > semicolons && tabs > commas) return '\t';
        if (commas > semicolons) return ',';
        return ';';
    }
};

// RFC 4180 over pieces of a file, so that a row may stand across pieces;
// runs of plain bytes are taken whole.
class CsvParser {
public:
    CsvParser(char separator, bool windows, const RowTaker& take) : separator_(separator), windows_(windows), take_(take) {
        for (const char stop : {separator, '\n', '"'}) stops_[static_cast<unsigned char>(stop)] = true;
    }

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (state_ == State::quoted) {
                const std::size_t quote = bytes.find('"', i);
                const std::size_t end = quote == std::string_view::npos ? bytes.size() : quote;
                field_.append(bytes.data() + i, end - i);
                i = end;
                if (quote != std::string_view::npos) {
                    state_ = State::quoteInQuoted;
                    ++i;
                }
                continue;
            }
            if (state_ == State::unquoted || state_ == State::fieldStart) {
                std::size_t end = i;
                while (end < bytes.size() && !stops_[static_cast<unsigned char>(bytes[end])]) ++end;
                if (end > i) {
                    // A quote inside an unquoted field is its own character.
                    field_.append(bytes.data() + i, end - i);
                    state_ = State::unquoted;
                    i = end;
                    continue;
                }
            }
            step(bytes[i++]);
        }
    }

    void finish() {
        if (state_ == State::quoted) state_ = State::afterQuote;
        if (used_ > 0 || !field_.empty() || state_ != State::fieldStart) endRow();
    }

private:
    enum class State { fieldStart, unquoted, quoted, quoteInQuoted, afterQuote };

    void step(char c) {
        switch (state_) {
            case State::quoted:
                if (c == '"')
                    state_ = State::quoteInQuoted;
                else
                    field_ += c;
                return;
            case State::quoteInQuoted:
                if (c == '"') {
                    field_ += '"';
                    state_ = State::quoted;
                    return;
                }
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
            if (c != '\r') field_ += c;  // text behind the closing quote is kept, not lost
        } else {
            field_ += c;
            state_ = State::unquoted;
        }
    }

    // The cells of a row are kept from row to row, so that their texts
    // keep their room.
    void endField() {
        if (!quotedField_ && !field_.empty() && field_.back() == '\r') field_.pop_back();
        if (row_.size() <= used_) row_.emplace_back();
        SheetCell& cell = row_[used_++];
        if (windows_)
            cell.text = windows1252ToUtf8(field_);
        else
            cell.text.swap(field_);
        field_.clear();
        quotedField_ = false;
        state_ = State::fieldStart;
    }

    void endRow() {
        endField();
        if (row_.size() > used_) row_.resize(used_);
        take_(++rowNumber_, row_);
        used_ = 0;
    }

    char separator_;
    bool windows_;
    const RowTaker& take_;
    std::array<bool, 256> stops_{};  // the bytes that end a run of an unquoted field
    State state_ = State::fieldStart;
    bool quotedField_ = false;
    std::string field_;
    SheetRow row_;
    std::size_t used_ = 0;
    int rowNumber_ = 0;
};

}  // namespace

void readCsvRows(const std::filesystem::path& path, const RowTaker& take) {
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
    CsvParser parser(separators.separator(), !utf8.finish(), take);
    first = true;
    readInPieces(path, [&](std::string_view piece) {
        if (first && marked) piece.remove_prefix(byteOrderMark.size());
        first = false;
        parser.feed(piece);
    });
    parser.finish();
}

void readCsvBytes(std::string_view bytes, const RowTaker& take) {
    if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
    SeparatorCount separators;
    separators.take(bytes);
    CsvParser parser(separators.separator(), !isUtf8(bytes), take);
    parser.feed(bytes);
    parser.finish();
}
