/*
 * Recognises option values and the "--" marker while a caller walks through a command's words.
 */
#include "app/command_words.h"

OptionValue optionValue(const std::vector<std::string>& arguments, std::size_t& next, std::string_view option,
                        std::string_view joined) {
    const std::string& argument = arguments[next];
    if (argument == option) {
        // Matched but without a value, so the caller can tell a missing value from another option.
        if (next + 1 == arguments.size()) return {true, std::nullopt};
        return {true, arguments[++next]};
    }
    // With "--faktor=" as joined, "--faktor=3" gives "3".
    if (argument.starts_with(joined)) return {true, argument.substr(joined.size())};
    return {};
}

bool takenAfterOptionsEnd(const std::string& word, bool& optionsEnded, std::vector<std::string>& names) {
    if (optionsEnded) {
        names.push_back(word);
        return true;
    }
    if (word != "--") return false;
    optionsEnded = true;
    return true;
}
