/*
 * Parses NAME=VALUE text into a table and answers questions about it. Parsing brings names to the
 * form a 9-character name field has once its trailing blanks are gone, so the lookups compare by
 * plain equality. answers and byName must grow together, since byName holds indexes into answers.
 */
#include "bom/missing_values.h"

#include <algorithm>
#include <unordered_set>

#include "console/text_ops.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace {

constexpr std::size_t nameField = 9;

// The part name as the part table holds it: cut to its 9 characters, no
// blanks at its end.
std::string tableName(std::string_view name) { return trimBlanks(leftText(trimBlanks(name), nameField), Trim::Right); }

}  // namespace

MissingValues readMissingValues(const std::filesystem::path& file, const std::string& shownName) {
    return parseMissingValues(readWholeFile(file, typedInputLimit), shownName);
}

MissingValues parseMissingValues(std::string_view text, const std::string& fileName) {
    MissingValues values;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        // CR LF counts 2, a lone CR or LF 1, a last line without an end 0. Taking CR LF as two
        // ends would shift the line numbers in errors.
        const std::size_t lineEnd = text.substr(end).starts_with("\r\n") ? 2 : end < text.size() ? 1 : 0;
        text.remove_prefix(end + lineEnd);
        auto fail = [&](std::string_view why) {
            return ValuesFileError(fileName + ", Zeile " + std::to_string(number) + ": " + cp437::toUtf8(why));
        };
        if (trimBlanks(line).empty() || line.starts_with('#')) continue;
        const std::optional<std::string> dosLine = cp437::fromUtf8(line);
        if (!dosLine) throw fail("Zeichen, die es im DOS-Zeichensatz nicht gibt (oder kein UTF-8)");
        const std::size_t equals = dosLine->find('=');
        std::string name = equals == std::string::npos ? std::string() : tableName(dosLine->substr(0, equals));
        if (name.empty()) throw fail("BAUTEIL=WERT erwartet");
        // answers.size() is the place the push_back below fills. Names alike in their first 9
        // characters count as duplicates.
        if (!values.byName.emplace(name, values.answers.size()).second)
            throw fail("Bauteil " + name + std::string(" steht schon in einer früheren Zeile"_dos));
        // Only the first '=' divides: "R1=a=b" gives the value "a=b". Blanks in the value stay,
        // and "R1=" gives an empty value.
        values.answers.emplace_back(std::move(name), dosLine->substr(equals + 1));
    }
    return values;
}

std::optional<std::string> valueFor(const MissingValues& values, std::string_view partName) {
    const auto found = values.byName.find(trimBlanks(partName, Trim::Right));
    if (found == values.byName.end()) return std::nullopt;
    return values.answers[found->second].second;
}

std::vector<std::string> namesNotAmong(const MissingValues& values, const std::vector<std::string>& partNames) {
    std::unordered_set<std::string> known;
    known.reserve(partNames.size());
    for (const std::string& name : partNames) known.insert(trimBlanks(name, Trim::Right));
    std::vector<std::string> unknown;
    for (const auto& [name, value] : values.answers)
        if (!known.contains(name)) unknown.push_back(name);
    return unknown;
}
