/*
 * Converts CP437 to UTF-8 byte by byte: values below 0x80 pass unchanged, the others go through
 * the cp437 table.
 */
#include "app/shell_text.h"

#include "platform/codepage.h"

std::string shellText(std::string_view dosText) {
    std::string text;
    // A lower bound, as one byte may become several.
    text.reserve(dosText.size());
    for (char byte : dosText) {
        if (static_cast<unsigned char>(byte) < 0x80)
            text += byte;
        else
            cp437::appendUtf8(text, cp437::toUnicode[static_cast<unsigned char>(byte)]);
    }
    return text;
}

void say(std::ostream& out, std::string_view dosText) { out << shellText(dosText); }
