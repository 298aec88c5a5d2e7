/*
 * Finds the part list file meant by a typed answer, and works out which files of a folder are part
 * lists and which are lists written from them. An answer is tried from the most literal reading to
 * the loosest, and the first existing file wins. The shortening of long stems for list names is
 * shared with the folder filter, so both must keep to the same rule.
 */
#include "bom/source_choice.h"

#include <algorithm>
#include <set>

#include "console/text_ops.h"
#include "platform/dos_names.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t typedNameLength = 8;

bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
    // The size test must come first: with a shorter name the subtraction would wrap around and
    // substr would throw.
    return name.size() >= ending.size() && upperCase(name.substr(name.size() - ending.size())) == upperCase(ending);
}

std::optional<std::string_view> extensionOf(std::string_view name) {
    for (std::string_view extension : partListExtensions)
        if (endsWithIgnoringCase(name, extension) && name.size() > extension.size()) return extension;
    return std::nullopt;
}

std::optional<SourceChoice> existing(const Program& program, const std::string& name, std::string stem) {
    // Folder and name are joined with nothing between them, so sourcePath must bring its own
    // separator.
    SourceChoice choice{program.settings.sourcePath + name, {}, std::move(stem)};
    choice.path = programPath(program, choice.dosName);
    std::error_code error;
    // With the error code, a path that can't be examined counts as not there instead of throwing.
    if (!fs::is_regular_file(choice.path, error)) return std::nullopt;
    return choice;
}

// name with each extension in turn.
std::optional<SourceChoice> withExtension(const Program& program, const std::string& name) {
    for (std::string_view extension : partListExtensions)
        if (auto choice = existing(program, name + std::string(extension), name)) return choice;
    return std::nullopt;
}

}  // namespace

// A result does not prove that the file exists: the last resort, name plus ".txt", is returned
// unchecked. Only an answer whose first eight characters are blank can end with no choice.
std::optional<SourceChoice> chooseSource(const Program& program, std::string_view answer) {
    const std::string whole = trimBlanks(answer, Trim::Right);
    if (const std::size_t dot = whole.rfind('.'); dot != std::string::npos && dot > 0)
        if (auto choice = existing(program, whole, whole.substr(0, dot))) return choice;
    if (whole.size() > typedNameLength)
        if (auto choice = withExtension(program, whole)) return choice;
    // Trimmed after the cut, since the eighth character may itself be a blank: "MAINPCB x" gives
    // "MAINPCB".
    const std::string name = trimBlanks(leftText(answer, typedNameLength), Trim::Right);
    if (name.empty()) return std::nullopt;
    if (auto choice = withExtension(program, name)) return choice;
    SourceChoice eagle{program.settings.sourcePath + name + ".txt", {}, name};
    eagle.path = programPath(program, eagle.dosName);
    return eagle;
}

std::string listBaseName(std::string_view stem) {
    // Six characters leave room for an ending such as "_1" within eight: PLATINE1 becomes PLATIN.
    // Shorter stems fit already, and stems over eight are kept whole.
    if (stem.size() >= 7 && stem.size() <= typedNameLength) return std::string(stem.substr(0, 6));
    return std::string(stem);
}

std::vector<std::string> partListNames(const std::vector<std::string>& names) {
    std::set<std::string> written;  // upper case: names match without regard to letter case
    for (const std::string& name : names)
        if (const auto extension = extensionOf(name)) {
            const std::string base = upperCase(listBaseName(std::string_view(name).substr(0, name.size() - extension->size())));
            // PLATIN_1.TXT would be its own list: it stays unless PLATINE1 is there.
            for (const char* ending : {"_1.TXT", "_2.TXT", "_3.TXT", "_4.TXT"})
                if (base + ending != upperCase(name)) written.insert(base + ending);
        }
    std::vector<std::string> lists;
    // A second pass is needed because a written list may stand before its source in names. Order
    // and spelling are kept.
    for (const std::string& name : names)
        if (extensionOf(name) && !written.contains(upperCase(name))) lists.push_back(name);
    return lists;
}

bool isEagleExport(std::string_view fileName) { return endsWithIgnoringCase(fileName, ".txt"); }
