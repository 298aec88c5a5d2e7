#include "bom/missing_values.h"

#include <algorithm>

#include "console/codepage.h"
#include "console/text_ops.h"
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
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (line.ends_with('\r')) line.remove_suffix(1);
        auto fail = [&](std::string_view why) {
            return ValuesFileError(fileName + ", Zeile " + std::to_string(number) + ": " + cp437::toUtf8(why));
        };
        if (trimBlanks(line).empty() || line.starts_with('#')) continue;
        const std::optional<std::string> dosLine = cp437::fromUtf8(line);
        if (!dosLine) throw fail("Zeichen, die es im DOS-Zeichensatz nicht gibt (oder kein UTF-8)");
        const std::size_t equals = dosLine->find('=');
        std::string name = equals == std::string::npos ? std::string() : tableName(dosLine->substr(0, equals));
        if (name.empty()) throw fail("BAUTEIL=WERT erwartet");
        const bool known = std::any_of(values.answers.begin(), values.answers.end(),
                                       [&](const auto& answer) { return answer.first == name; });
        if (known) throw fail("Bauteil " + name + std::string(" steht schon in einer früheren Zeile"_dos));
        values.answers.emplace_back(std::move(name), dosLine->substr(equals + 1));
    }
    return values;
}

std::optional<std::string> valueFor(const MissingValues& values, std::string_view partName) {
    const std::string name = trimBlanks(partName, Trim::Right);
    for (const auto& [part, value] : values.answers)
        if (part == name) return value;
    return std::nullopt;
}
