/*
 * Turns a chosen source file into the program's part table. An EAGLE export goes straight to its
 * own reader; any other file is read whole, recognised by its first characters and parsed into
 * DesignParts. Those parts must all be annotated before takeDesignParts converts them one by one
 * into table entries, collecting warnings on the way.
 */
#include "bom/design_reading.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/codepage.h"
#include "console/field_reader.h"
#include "console/text_ops.h"
#include "kicad/bom_csv.h"
#include "kicad/design_text.h"
#include "kicad/netlist.h"
#include "kicad/schematic.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t packageWidth = 14;

// KiCad writes its files itself, and a flat schematic of a large board is
// several megabytes; far larger than any of them is refused all the same.
constexpr std::size_t designFileLimit = std::size_t{32} << 20;

// Used only to recognise the kind of file; the readers get the bytes unchanged. A file of nothing
// but blanks gives an empty view, which designKindOf takes for a CSV.
std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

// Marked in the value as often as with the flag: "DNP", "DNP(10k)", "dnp 10k".
bool notFittedValue(std::string_view value) {
    // What follows "DNP" must be a bracket or a blank, so a value such as "DNP5" still counts as
    // fitted.
    const std::string upper = upperCase(value);
    return upper == "DNP" || upper.starts_with("DNP(") || upper.starts_with("DNP ");
}

// "Resistor_SMD:R_0603_1608Metric" gives "R_0603_1608Metric", which takeDesignParts then cuts to
// "R_0603_1608Met". A footprint without a colon is kept whole.
std::string_view afterLastColon(std::string_view footprint) {
    const std::size_t colon = footprint.rfind(':');
    return colon == std::string_view::npos ? footprint : footprint.substr(colon + 1);
}

// File name and modification time stand in for whatever the design does not tell about itself.
std::string exportLineOf(const fs::path& file, const DesignParts& design) {
    const std::string name = design.sourceName.empty() ? file.filename().string() : design.sourceName;
    const std::string date = design.date.empty() ? modificationTime(file) : design.date;
    return shownText("Exported from " + name + " at " + date);
}

// KiCad writes "R?" for a symbol not annotated yet; a list of such parts
// would group and book nonsense. (A CSV row without references gives none.)
void requireAnnotated(const DesignParts& design, const fs::path& file) {
    for (const DesignPart& part : design.parts)
        if (part.reference.empty() || part.reference.ends_with('?'))
            throw FileFailure("Der Entwurf ist nicht annotiert: Bauteil \"" + shownText(part.reference) + "\"", file.string());
}

}  // namespace

DesignKind designKindOf(std::string_view bytes, const fs::path& file) {
    const std::string_view start = withoutByteOrderMark(bytes);
    // This test has to come before the one for a bare "(", which would refuse schematics too.
    if (start.starts_with("(kicad_sch")) return DesignKind::Schematic;
    if (start.starts_with("<")) return DesignKind::Netlist;
    if (start.starts_with("("))
        throw FileFailure(std::string("in Klammern geschrieben, aber kein KiCad-Schaltplan (eine Netzliste bitte als XML"
                                      " ausgeben)"),
                          file.string());
    return DesignKind::BomCsv;
}

DesignParts readDesignParts(const fs::path& path) {
    const std::string bytes = readWholeFile(path, designFileLimit);
    switch (designKindOf(bytes, path)) {
        case DesignKind::Schematic:
            // The size limit holds for each sheet file separately, not for the schematic as a
            // whole.
            return readSchematic(path, bytes, [](const fs::path& sheet) { return readWholeFile(sheet, designFileLimit); });
        case DesignKind::Netlist: return readNetlist(path, bytes);
        case DesignKind::BomCsv: break;
    }
    return readBomCsv(path, bytes);
}

// The EAGLE branch adds nothing to warnings; its result is that of readExport.
bool readSourceFile(Program& program, const SourceChoice& choice, const PartReading& reading,
                    std::vector<std::string>& warnings) {
    program.parts.sourceFile = choice.path;
    if (isEagleExport(choice.path.filename().string())) {
        // EAGLE on Linux and macOS writes LF line ends; CR LF stays one line end.
        FieldReader reader(choice.path, LineEnds::CrLfOrLf, typedInputLimit);
        program.parts.sourceName = choice.stem;
        return readExport(program, reader, reading);
    }
    const DesignParts design = readDesignParts(choice.path);
    // Checked before takeDesignParts resets the table, so a refused design leaves entries, count,
    // export line and source name as they were; only sourceFile is already set.
    requireAnnotated(design, choice.path);
    program.parts.sourceName = choice.stem;
    return takeDesignParts(program, design, exportLineOf(choice.path, design), reading, warnings);
}

bool takeDesignParts(Program& program, const DesignParts& design, const std::string& exportLine,
                     const PartReading& reading, std::vector<std::string>& warnings) {
    PartTable& parts = program.parts;
    // The table is only ever enlarged here, and old entries are not erased. The count decides
    // which entries are valid, so it goes back to 0 before the first part is taken.
    if (parts.entries.size() < PartTable::capacity) parts.entries.resize(PartTable::capacity);
    parts.count = 0;
    parts.exportLine = exportLine;
    warnings.insert(warnings.end(), design.warnings.begin(), design.warnings.end());
    for (const DesignPart& part : design.parts) {
        // Tested before a part is taken: a design that exactly fills the table returns false, and
        // one part more returns true with the full table kept.
        if (parts.count == PartTable::capacity) return true;
        int replaced = 0;
        PartEntry entry;
        entry.name = fitField(designText(part.reference, replaced), 9);
        entry.value = designText(part.value, replaced);
        entry.package = leftText(designText(afterLastColon(part.footprint), replaced), packageWidth);
        // One warning covers the reference, value and package of a part together.
        if (replaced > 0)
            warnings.push_back("Bauteil " + trimBlanks(entry.name, Trim::Right) + ": " + std::to_string(replaced) +
                               std::string(" Zeichen, die der DOS-Zeichensatz nicht hat, als ? gelesen"_dos));
        // Comes before the test for a missing value, so a part that is not fitted never causes a
        // question: an empty value becomes "nb", and "DNP(10k)" becomes "nb DNP(10k)".
        if (part.notFitted || notFittedValue(entry.value))
            entry.value = entry.value.empty() ? std::string("nb") : "nb " + entry.value;
        else if (entry.value.empty())
            entry.value = trimBlanks(reading.missingValue(entry.name));
        // Raised only once the value is settled, and before the entry is stored, because parts are
        // numbered from 1.
        ++parts.count;
        if (reading.showCount) showPartCount(program.console, parts.count);
        parts.part(parts.count) = std::move(entry);
    }
    return false;
}

std::string modificationTime(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw fileFailure(path, errno);
    std::tm local{};
    const std::time_t seconds = status.st_mtime;
    // Fills the caller's own tm instead of the static one that localtime shares between calls.
    localtime_r(&seconds, &local);
    // The format gives 19 characters for a four-digit year, so the text and its closing zero fit.
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}
