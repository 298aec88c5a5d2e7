#include "platform/terminal_type.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// A compiled terminfo entry: the header, the names, the booleans, the
// numbers (16 or 32 bits) and the string offsets, with cup either at its
// place (index 10) or absent (-1) or cancelled (-2).
std::string terminfoEntry(int cupOffset, int magic = 0432, std::string_view names = "test|a test terminal",
                          int booleans = 3, int numbers = 2, int strings = 12) {
    std::string bytes;
    auto addShort = [&](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    const int tableSize = 4;
    for (int value : {magic, static_cast<int>(names.size()) + 1, booleans, numbers, strings, tableSize}) addShort(value);
    bytes += names;
    bytes += '\0';
    bytes.append(static_cast<std::size_t>(booleans), '\1');
    if (bytes.size() % 2 != 0) bytes += '\0';
    for (int i = 0; i < numbers; ++i) {
        addShort(80);
        if (magic == 01036) addShort(0);
    }
    for (int i = 0; i < strings; ++i) addShort(i == 10 ? cupOffset : -1);
    bytes += "\x1b[H";
    bytes += '\0';
    return bytes;
}

TEST(TerminalType, ReadsCursorAddressFromTheEntry) {
    EXPECT_TRUE(terminfoEntryPlacesCursor(terminfoEntry(0)));
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(-1)));
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(-2)));
    EXPECT_TRUE(terminfoEntryPlacesCursor(terminfoEntry(0, 01036)));  // 32-bit numbers
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(-1, 01036)));
    EXPECT_TRUE(terminfoEntryPlacesCursor(terminfoEntry(0, 0432, "odd|names")));  // padding after the booleans
    EXPECT_TRUE(terminfoEntryPlacesCursor(terminfoEntry(0, 0432, "test", 4)));
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(0, 0432, "few", 3, 2, 10)));  // too few strings to hold cup
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(0, 0433)));
    EXPECT_FALSE(terminfoEntryPlacesCursor(terminfoEntry(0).substr(0, 40)));
    EXPECT_FALSE(terminfoEntryPlacesCursor(""));
}

TEST(TerminalType, LooksTheNameUpInTheDirectoriesInOrder) {
    TempDir first;
    TempDir second;
    first.write("n/nocup", terminfoEntry(-1));
    second.write("n/nocup", terminfoEntry(0));
    second.write("c/cup", terminfoEntry(0));
    second.write("68/hexcup", terminfoEntry(-1));  // the layout of case-blind file systems
    const std::vector<std::filesystem::path> directories{first.path, second.path};
    EXPECT_FALSE(terminalPlacesCursor("nocup", directories));
    EXPECT_TRUE(terminalPlacesCursor("cup", directories));
    EXPECT_FALSE(terminalPlacesCursor("hexcup", directories));
    EXPECT_TRUE(terminalPlacesCursor("unknown-to-terminfo", directories));
    EXPECT_TRUE(terminalPlacesCursor("../n/nocup", directories));  // no path is looked up
    EXPECT_FALSE(terminalPlacesCursor("dumb", {}));
    EXPECT_FALSE(terminalPlacesCursor("", {}));
}

// Where the system has terminfo, its own entries agree.
TEST(TerminalType, SystemEntries) {
    const std::vector<std::filesystem::path> system{"/lib/terminfo", "/usr/share/terminfo"};
    bool found = false;
    for (const auto& directory : system) found = found || std::filesystem::exists(directory / "x" / "xterm");
    if (!found) GTEST_SKIP() << "no terminfo on this system";
    EXPECT_TRUE(terminalPlacesCursor("xterm", system));
    EXPECT_FALSE(terminalPlacesCursor("dumb", system));
}

}  // namespace
