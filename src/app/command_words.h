#pragma once
// The words after a command's name, as the commands that run without a
// terminal take them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An option's value: "--faktor 3" or "--faktor=3" ("-C DIR" or "-CDIR").
struct OptionValue {
    bool matched = false;
    std::optional<std::string> value;  // none: the option ends the line
};

// Matches arguments[next] against the option; a value in the next word
// moves next on to it.
OptionValue optionValue(const std::vector<std::string>& arguments, std::size_t& next, std::string_view option,
                        std::string_view joined);

// Every word after "--" is a name, so that a file called "-x" can be given.
// True when the word is dealt with here: "--" itself, or a name after it
// (added to names).
bool takenAfterOptionsEnd(const std::string& word, bool& optionsEnded, std::vector<std::string>& names);

inline bool isHelpWord(std::string_view word) { return word == "--help" || word == "-h"; }
