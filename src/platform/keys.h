#pragma once
// The program's own key texts, as the DOS keyboard reported them: one
// character for an ordinary key, "\0" and the scan code for an extended key.

#include <string>

namespace keys {
inline const std::string enter = "\r";
inline const std::string tab = "\t";
inline const std::string backspace = "\b";
inline const std::string escape = "\x1b";
inline const std::string f1{'\0', 59};
inline const std::string up{'\0', 72};
inline const std::string down{'\0', 80};
inline const std::string del{'\0', 83};

inline bool isExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline char scanCode(const std::string& key) { return isExtended(key) ? key[1] : '\0'; }
}  // namespace keys
