#pragma once
// Small EAGLE part-list exports for tests, in the layout EAGLE writes.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view schematicHeader =
    "Part     Value          Device          Package      Library    Sheet";
inline constexpr std::string_view boardHeader =
    "Part     Value          Package      Library    Position (mil) Orientation";

// The preamble EAGLE writes, the header, the empty line under it and the part
// lines, each line ended by eol.
inline std::string eagleExport(std::string_view header, const std::vector<std::string>& partLines,
                               std::string_view eol = "\r\n") {
    std::string text;
    for (std::string_view line : {std::string_view("Partlist"), std::string_view(),
                                  std::string_view("Exported from board.brd at 24.06.2006 14:30:05"),
                                  std::string_view(), std::string_view("EAGLE Version 5.11.0 Copyright (c) 1988-2010 CadSoft"),
                                  std::string_view(), header, std::string_view()})
        text.append(line).append(eol);
    for (const std::string& line : partLines) text.append(line).append(eol);
    return text;
}

// A board part line in the columns of boardHeader.
inline std::string boardLine(std::string_view name, std::string_view value, std::string_view package) {
    auto column = [](std::string_view text, std::size_t width) {
        std::string field(text);
        field.resize(std::max(width, field.size() + 1), ' ');
        return field;
    };
    return column(name, 9) + column(value, 15) + column(package, 13) + column("rcl", 11) + "(100 200)      R0";
}
