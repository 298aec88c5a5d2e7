#pragma once
// A bill of materials as KiCad writes it in CSV (kicad-cli, the BOM dialog,
// the CSV plugins of KiCad 5 to 7, JLCPCB's assembly form): the rows under
// the first header row that names references and values, one part per
// reference, in the order written.

#include <filesystem>
#include <string_view>

#include "kicad/design_parts.h"

// A file without a references or a value column is a FileFailure naming
// file and the columns it needs.
DesignParts readBomCsv(const std::filesystem::path& file, std::string_view bytes);
