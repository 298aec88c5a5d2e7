#pragma once
// Which file of the source directory a typed name means, and which of the
// directory's files are part lists: EAGLE's exports (*.txt) and KiCad's
// designs (*.kicad_sch, *.xml, *.csv), without the lists a run writes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"

// The extensions of part lists, in the order a name without one is tried.
inline constexpr std::string_view partListExtensions[] = {".txt", ".kicad_sch", ".xml", ".csv"};

struct SourceChoice {
    std::string dosName;  // as the screen shows it: sourcePath + name with its extension
    std::filesystem::path path;
    std::string stem;     // the name without extension: the lists are named after it
};

// The file an answer at " Quell-Datei -> " names (CP437, as typed): when the
// whole answer names an existing file of the source directory (with its
// extension, or without one but longer than 8 characters), that file;
// otherwise the first 8 characters without trailing blanks, looked for as
// .txt, .kicad_sch, .xml and .csv, and as .txt when none of them exists.
// None for an empty answer.
std::optional<SourceChoice> chooseSource(const Program& program, std::string_view answer);

// The base of the lists' names: a stem of at most 8 characters cut to 6
// when it has 7 or 8, as the DOS program cut typed names; a longer one whole,
// so that two long names never share their lists.
std::string listBaseName(std::string_view stem);

// The part lists among the names of a directory, in their order: the files
// with the extensions above, except NAME_1.TXT to NAME_4.TXT beside the part
// list they were written for.
std::vector<std::string> partListNames(const std::vector<std::string>& names);

// Whether the file is read as an EAGLE export (its extension is .txt).
bool isEagleExport(std::string_view fileName);
