#pragma once
// A KiCad schematic (KiCad 6 to 9) and the sheets it places, read straight
// from its s-expressions: one part per reference, in one natural order of
// the references over the whole design.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "kicad/design_parts.h"

// The bytes of a sheet file; a failure is a FileFailure.
using SheetLoader = std::function<std::string(const std::filesystem::path& sheetFile)>;

// The parts of the design whose root sheet is rootFile with rootBytes; the
// sheets it names come from load, each file read once however often it is
// placed. Every fault of the design (s-expressions that do not close, a
// missing sheet, a reference not annotated or given twice) is a FileFailure
// naming the file and, where it helps, the line or the sheet.
DesignParts readSchematic(const std::filesystem::path& rootFile, std::string_view rootBytes, const SheetLoader& load);

// The natural order of references: the letters in front compared as bytes,
// then the number as a number (R2 before R10), then the rest.
bool referenceBefore(std::string_view a, std::string_view b);
