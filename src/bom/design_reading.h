#pragma once
// The one way into the part table: an EAGLE export by its extension, a
// KiCad design by what its content begins with (a schematic, an XML
// netlist, else a BOM CSV), and every KiCad part put through the rules that
// make it a part as EAGLE's reader gives one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "bom/part_list.h"
#include "bom/source_choice.h"
#include "kicad/design_parts.h"

enum class DesignKind { Schematic, Netlist, BomCsv };

// What the bytes of a KiCad file are. KiCad's own s-expression netlist, and
// every other file that begins with '(', is refused with a FileFailure
// naming file.
DesignKind designKindOf(std::string_view bytes, const std::filesystem::path& file);

// The parts of the KiCad file at path (its sheets read beside it).
DesignParts readDesignParts(const std::filesystem::path& path);

// Reads the chosen file into program.parts: the part list named after
// choice.stem, its parts, its export line. What the reader noticed goes to
// warnings (CP437). True when the design holds more than the 1900 parts the
// table takes. Failures are FileFailures; nothing is left open.
bool readSourceFile(Program& program, const SourceChoice& choice, const PartReading& reading,
                    std::vector<std::string>& warnings);

// The KiCad parts into the table as a run reads them: the name (cut to 9),
// the value, the package (the footprint after its last ':', cut to 14), a
// part not fitted as "nb " and its value; an empty value asked for. True
// when there are more parts than the table takes.
bool takeDesignParts(Program& program, const DesignParts& design, const std::string& exportLine,
                     const PartReading& reading, std::vector<std::string>& warnings);

// "dd.mm.yyyy hh:mm:ss" in local time: when the file at path was last changed.
std::string modificationTime(const std::filesystem::path& path);
