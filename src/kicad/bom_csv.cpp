/*
 * Turns the bytes of a CSV into parts in one forward pass. readBomCsv tries record after record as
 * a header until one names both references and values, each with the separator guessed from its
 * own line; the header's separator and column positions then hold for the rows below. A row's
 * reference field is expanded into single references, and each becomes a part sharing the row's
 * value, footprint and DNP mark. Doubtful rows only add a warning; a missing header is the one
 * failure thrown here. Reader carries the position and line count, so separatorAhead has to run
 * before next consumes the record.
 */
#include "kicad/bom_csv.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "kicad/design_text.h"
#include "platform/failures.h"

namespace {

constexpr std::string_view mixedValues = "-- mixed values --";
constexpr std::string_view separators = ",;\t";

struct Record {
    std::vector<std::string> fields;
    bool emptyLine = false;
    // The line the record starts on, even when a quoted field carries it over several lines;
    // warnings quote it.
    int line = 0;
};

struct Reader {
    std::string_view bytes;
    std::size_t pos = 0;
    int line = 1;

    // Not ==, because a quoted field without its closing quote leaves pos one past the size.
    bool atEnd() const { return pos >= bytes.size(); }

    // The separator of the record that starts here: the first of ',', ';'
    // and tab on its line outside quotes (',' when there is none).
    char separatorAhead() const {
        // A doubled quote flips this twice and so changes nothing. For "a,b";c the comma lies
        // inside the quotes and the answer is ';'.
        bool quoted = false;
        for (std::size_t i = pos; i < bytes.size() && (quoted || bytes[i] != '\n'); ++i) {
            if (bytes[i] == '"') quoted = !quoted;
            else if (!quoted && separators.find(bytes[i]) != std::string_view::npos) return bytes[i];
        }
        return ',';
    }

    // One record, its line end taken too. A quote opens a quoted field only
    // at the start of the field; inside one, a doubled quote is a quote and
    // line ends belong to the text.
    Record next(char separator) {
        Record record;
        record.line = line;
        std::string field;
        // True once the current field has had a quote or a character. After "" the field is still
        // empty, and this keeps a further quote from opening it again.
        bool any = false;
        while (pos < bytes.size()) {
            char c = bytes[pos];
            if (c == '"' && field.empty() && !any) {
                any = true;
                for (++pos; pos < bytes.size(); ++pos) {
                    // Line ends inside quotes are counted too, or the line numbers of all later
                    // records would be too low.
                    if (bytes[pos] == '\n') ++line;
                    if (bytes[pos] != '"') {
                        field += bytes[pos];
                    } else if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
                        field += '"';
                        ++pos;
                    } else {
                        break;
                    }
                }
                ++pos;
                continue;
            }
            ++pos;
            // A '\r' ends the record only together with a following '\n'; alone it is kept as
            // text.
            if (c == '\n' || (c == '\r' && pos < bytes.size() && bytes[pos] == '\n')) {
                if (c == '\r') ++pos;
                ++line;
                break;
            }
            if (c == separator) {
                record.fields.push_back(std::move(field));
                // A moved-from string has no specified content, so it is emptied before the next
                // field.
                field.clear();
                any = false;
                continue;
            }
            any = true;
            field += c;
        }
        // Has to be worked out before the last field is pushed. That push always happens, so a
        // record has at least one field, and "a,b," gives three with the last one empty.
        record.emptyLine = record.fields.empty() && field.empty() && !any;
        record.fields.push_back(std::move(field));
        return record;
    }
};

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A header label as it is compared: without blanks around it, A to Z as a to z.
std::string label(std::string_view text) {
    std::string folded = trimmed(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

struct Columns {
    std::optional<std::size_t> references, value, footprint, notFitted, excluded, quantity;
    // Only valid when both columns were found. References in column 0 and values in column 2 need
    // 3 fields; the other columns don't count, so a row may end before its footprint.
    std::size_t needed() const { return std::max(*references, *value) + 1; }
};

std::optional<std::size_t> columnOf(const std::vector<std::string>& fields,
                                    std::initializer_list<std::string_view> labels) {
    // The order of the labels outranks the order of the columns: with "Ref" in column 0 and
    // "Reference" in column 3 the result is 3. Labels must be given in lower case, since only the
    // header is folded.
    for (std::string_view wanted : labels)
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (label(fields[i]) == wanted) return i;
    return std::nullopt;
}

Columns columnsOf(const std::vector<std::string>& fields) {
    Columns columns;
    columns.references = columnOf(fields, {"reference", "references", "reference(s)", "refs", "ref", "designator"});
    columns.value = columnOf(fields, {"value"});
    if (!columns.value) columns.value = columnOf(fields, {"comment"});
    columns.footprint = columnOf(fields, {"footprint"});
    columns.notFitted = columnOf(fields, {"dnp"});
    columns.excluded = columnOf(fields, {"exclude from bom"});
    columns.quantity = columnOf(fields, {"qty", "quantity"});
    return columns;
}

// A column the header lacks, a row too short for it and a blank cell all come out as empty text,
// so callers need no separate checks.
std::string fieldAt(const Record& record, const std::optional<std::size_t>& column) {
    if (!column || *column >= record.fields.size()) return {};
    return trimmed(record.fields[*column]);
}

// Index of the first of the trailing digits: 1 for "C12", 0 for "12", and the size when the text
// doesn't end in a digit.
std::size_t digitsFrom(std::string_view reference) {
    std::size_t digits = reference.size();
    while (digits > 0 && reference[digits - 1] >= '0' && reference[digits - 1] <= '9') --digits;
    return digits;
}

// The references of a field: separated by commas and blanks; a range such
// as C12-C14 (the same letters on both sides) gives each of its references.
void addReferences(std::string_view field, std::vector<std::string>& references, std::size_t room) {
    std::size_t pos = 0;
    while (pos < field.size() && references.size() < room) {
        const std::size_t end = std::min(field.find_first_of(", \t", pos), field.size());
        const std::string_view token = field.substr(pos, end - pos);
        pos = end + 1;
        if (token.empty()) continue;
        const std::size_t dash = token.find('-');
        if (dash != std::string_view::npos) {
            const std::string_view from = token.substr(0, dash), to = token.substr(dash + 1);
            const std::size_t fromDigits = digitsFrom(from), toDigits = digitsFrom(to);
            // At most 9 digits keep std::stol and the counting below within a 32-bit long. "R1-2"
            // is no range, as "R" and the empty prefix differ, and stays one reference.
            const bool range = fromDigits > 0 && fromDigits < from.size() && toDigits < to.size() &&
                               from.substr(0, fromDigits) == to.substr(0, toDigits) && from.size() - fromDigits <= 9 &&
                               to.size() - toDigits <= 9;
            if (range) {
                const long first = std::stol(std::string(from.substr(fromDigits)));
                const long last = std::stol(std::string(to.substr(toDigits)));
                // A falling range such as C14-C12 is not expanded; the token is added whole below.
                if (first <= last) {
                    // Checking room here as well stops a range like C1-C999999999 from filling the
                    // memory.
                    for (long n = first; n <= last && references.size() < room; ++n)
                        references.push_back(std::string(from.substr(0, fromDigits)) + std::to_string(n));
                    continue;
                }
            }
        }
        references.emplace_back(token);
    }
}

std::string rowLabel(const Record& record) { return "Zeile " + std::to_string(record.line) + ": "; }

}  // namespace

DesignParts readBomCsv(const std::filesystem::path& file, std::string_view bytes) {
    Reader reader{bytes};
    // Left in place, the byte order mark would become part of the first label, which would then
    // match nothing.
    if (bytes.starts_with("\xEF\xBB\xBF")) reader.pos = 3;
    std::optional<Columns> columns;
    char separator = ',';
    while (!columns && !reader.atEnd()) {
        separator = reader.separatorAhead();
        const Record record = reader.next(separator);
        const Columns found = columnsOf(record.fields);
        if (found.references && found.value) columns = found;
    }
    if (!columns)
        throw FileFailure(std::string("keine Kopfzeile mit den Spalten Reference (oder References, Reference(s), Refs, Ref,"
                                      " Designator) und Value (oder Comment)"),
                          file.string());

    DesignParts design;
    // One above the limit is enough to show that the design has too many parts.
    const std::size_t room = designPartLimit + 1;
    while (!reader.atEnd() && design.parts.size() < room) {
        const Record record = reader.next(separator);
        // Tested before the field count, because an empty line has a single field and would
        // otherwise end the table.
        const bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                                       [](const std::string& field) { return trimmed(field).empty(); });
        if (record.emptyLine || blank) continue;
        if (record.fields.size() < columns->needed()) break;  // a section title, or the end of the table

        // Any text in this column drops the row, whatever it says, except the mixed mark, which
        // keeps it with a warning.
        const std::string excluded = fieldAt(record, columns->excluded);
        if (excluded == mixedValues)
            design.warnings.push_back(rowLabel(record) + "\"Exclude from BOM\" mit \"-- mixed values --\": die Zeile gilt");
        else if (!excluded.empty())
            continue;
        const std::string notFitted = fieldAt(record, columns->notFitted);
        if (notFitted == mixedValues)
            design.warnings.push_back(rowLabel(record) + std::string("DNP mit \"-- mixed values --\": als bestückt genommen"_dos));

        std::vector<std::string> references;
        addReferences(fieldAt(record, columns->references), references, room - design.parts.size());
        if (references.empty())
            design.warnings.push_back(rowLabel(record) + "keine Referenz, die Zeile gibt kein Bauteil");
        const std::string quantity = fieldAt(record, columns->quantity);
        if (!quantity.empty()) {
            char* end = nullptr;
            // Compared only when the whole text is a number: "2.0" agrees with two references,
            // while "2 pcs" is passed over.
            const double count = std::strtod(quantity.c_str(), &end);
            if (*end == '\0' && count != static_cast<double>(references.size()))
                design.warnings.push_back(rowLabel(record) + "Qty " + shownText(quantity) + ", aber " +
                                          std::to_string(references.size()) + " Referenz(en)");
        }
        const std::string value = fieldAt(record, columns->value);
        const std::string footprint = fieldAt(record, columns->footprint);
        for (std::string& reference : references)
            design.parts.push_back({std::move(reference), value, footprint, !notFitted.empty() && notFitted != mixedValues});
    }
    return design;
}
