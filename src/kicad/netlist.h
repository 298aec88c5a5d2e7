#pragma once
// The XML netlist that KiCad writes for its BOM plugins (<export
// version="D"> of KiCad 4 and 5, "E" of KiCad 6 to 9): one part per <comp>,
// in the file's order.

#include <filesystem>
#include <string_view>

#include "kicad/design_parts.h"

// A broken XML or one that is no netlist is a FileFailure naming file.
DesignParts readNetlist(const std::filesystem::path& file, std::string_view bytes);
