#pragma once
// Texts for a shell (standard output and error): the program's CP437 texts
// turned into UTF-8; control bytes (line breaks) stay what they are.

#include <ostream>
#include <string>
#include <string_view>

std::string shellText(std::string_view dosText);
void say(std::ostream& out, std::string_view dosText);
