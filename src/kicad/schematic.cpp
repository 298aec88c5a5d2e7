#include "kicad/schematic.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "kicad/design_text.h"
#include "kicad/sexpr.h"
#include "platform/failures.h"

namespace fs = std::filesystem;

namespace {

// Deeper than any real design; it keeps a chain of distinct files finite.
constexpr std::size_t deepestSheet = 64;

struct SheetFile;

// A reference split for its natural order: the letters in front, the
// number without its leading zeros, the rest.
struct ReferenceKey {
    std::string_view letters;
    std::string_view number;
    std::string_view rest;
    std::string_view whole;
};

ReferenceKey keyOf(std::string_view reference) {
    std::size_t digits = 0;
    while (digits < reference.size() && (reference[digits] < '0' || reference[digits] > '9')) ++digits;
    std::size_t end = digits;
    while (end < reference.size() && reference[end] >= '0' && reference[end] <= '9') ++end;
    std::size_t significant = digits;
    while (significant + 1 < end && reference[significant] == '0') ++significant;
    return {reference.substr(0, digits), reference.substr(significant, end - significant), reference.substr(end), reference};
}

bool keyBefore(const ReferenceKey& a, const ReferenceKey& b) {
    if (a.letters != b.letters) return a.letters < b.letters;
    if (a.number.size() != b.number.size()) return a.number.size() < b.number.size();
    if (a.number != b.number) return a.number < b.number;
    if (a.rest != b.rest) return a.rest < b.rest;
    return a.whole < b.whole;  // R01 and R1: still two references, each in one place
}

// A symbol's entry in the root's (symbol_instances) of KiCad 6.
struct RootInstance {
    std::string reference;
    std::string unit;
    std::string value;
    std::string footprint;
};

// One placement of a sheet: its file, its path of sheet UUIDs as KiCad 7 to 9
// write it ("/root/sheet") and as KiCad 6 does (without the root), and what
// the sheets above it say for everything on it.
struct Placement {
    const SheetFile* file = nullptr;
    std::string path;
    std::string pathWithoutRoot;
    const std::string* sheetName = nullptr;  // kept by the walk
    bool notFitted = false;
    bool excluded = false;
    std::vector<fs::path> chain;  // the files from the root down to this one
};

// One unit of a symbol in one placement; its texts lie in the sheet files
// of the walk, which outlive it.
struct PlacedUnit {
    std::string_view reference;
    long unit = 1;
    std::string_view value;
    std::string_view footprint;
    bool notFitted = false;
    bool excluded = false;
    const std::string* sheetName = nullptr;
    const SheetFile* file = nullptr;
    ReferenceKey key;  // filled for the sorting
};

// What the parts are read from; the drawing, the symbol library and where
// things stand are passed over.
bool neededForParts(std::string_view outerHead, std::string_view head) {
    auto oneOf = [&](std::initializer_list<std::string_view> heads) {
        return std::find(heads.begin(), heads.end(), head) != heads.end();
    };
    // The most frequent first: a property's place and look, a symbol's elements.
    if (outerHead == "property") return false;
    if (outerHead == "symbol") return oneOf({"property", "instances", "unit", "in_bom", "dnp", "uuid"});
    if (outerHead == "kicad_sch") return oneOf({"symbol", "sheet", "uuid", "symbol_instances"});
    if (outerHead == "sheet") return oneOf({"property", "uuid", "in_bom", "dnp"});
    return true;
}

FileFailure designFault(const fs::path& file, const std::string& reason) { return {reason, file.string()}; }

std::string inQuotes(std::string_view utf8) { return "\"" + shownText(utf8) + "\""; }

std::string sheetLabel(const PlacedUnit& unit) {
    return unit.sheetName->empty() ? std::string("Hauptblatt") : "Blatt " + inQuotes(*unit.sheetName);
}

long unitNumber(std::string_view text, long otherwise) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return otherwise;
    return std::stol(std::string(text));
}

// The value of the symbol's or sheet's (property "name" "value"); the
// first of names that is there.
std::optional<std::string_view> property(const SexprDocument& document, int list,
                                         std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        std::optional<std::string_view> found;
        forEachChildList(document, list, "property", [&](int node) {
            if (!found && elementText(document, node, 1) == name) found = elementText(document, node, 2);
        });
        if (found) return found;
    }
    return std::nullopt;
}

// A symbol's (path P (reference R) (unit U)) entry of KiCad 7 to 9.
struct InstanceEntry {
    std::string path;
    std::string reference;
    std::string unit;
};

// What a placed symbol says, taken in one pass over its elements.
struct SymbolFields {
    std::string unit, dnp, inBom, uuid, reference, value, footprint;
    std::vector<InstanceEntry> entries;  // of every project, in the file's order
};

// What a (sheet ...) says.
struct SheetFields {
    std::string uuid, name, file, dnp, inBom;
};

// A sheet file as the walk needs it, however often it is placed. Its bytes
// are let go once this is taken from them, so that the next file is read
// into the same memory.
struct SheetFile {
    fs::path path;
    std::string bytes;  // until it is parsed
    std::string uuid;
    std::vector<SymbolFields> symbols;
    std::vector<SheetFields> sheets;
};

SymbolFields fieldsOf(const SexprDocument& document, int symbol) {
    SymbolFields fields;
    for (int child = document.nodes[static_cast<std::size_t>(symbol)].firstChild; child >= 0;
         child = document.nodes[static_cast<std::size_t>(child)].nextSibling) {
        if (document.nodes[static_cast<std::size_t>(child)].kind != SexprNode::Kind::List) continue;
        const std::string_view head = headOf(document, child);
        if (head == "property") {
            const std::string_view name = elementText(document, child, 1);
            std::string* field = name == "Reference" ? &fields.reference
                                      : name == "Value"   ? &fields.value
                                      : name == "Footprint" ? &fields.footprint
                                                            : nullptr;
            if (field && field->empty()) *field = elementText(document, child, 2);
        } else if (head == "instances") {
            forEachChildList(document, child, "project", [&](int project) {
                forEachChildList(document, project, "path", [&](int path) {
                    fields.entries.push_back({std::string(elementText(document, path, 1)),
                                              std::string(childText(document, path, "reference")),
                                              std::string(childText(document, path, "unit"))});
                });
            });
        } else {
            std::string* field = head == "unit" ? &fields.unit
                                      : head == "dnp" ? &fields.dnp
                                      : head == "in_bom" ? &fields.inBom
                                      : head == "uuid" ? &fields.uuid
                                                       : nullptr;
            if (field && field->empty()) *field = elementText(document, child, 1);
        }
    }
    return fields;
}

SheetFields sheetFieldsOf(const SexprDocument& document, int sheet) {
    return {std::string(childText(document, sheet, "uuid")),
            std::string(property(document, sheet, {"Sheetname", "Sheet name"}).value_or("")),
            std::string(property(document, sheet, {"Sheetfile", "Sheet file"}).value_or("")),
            std::string(childText(document, sheet, "dnp")), std::string(childText(document, sheet, "in_bom"))};
}

struct Walk {
    const SheetLoader& load;
    fs::path rootPath;
    SexprDocument document;  // of the file read last; its room serves every file
    std::map<fs::path, std::unique_ptr<SheetFile>> files;
    std::deque<std::string> sheetNames;  // of every placement, for the units on it
    std::map<std::string, RootInstance, std::less<>> rootInstances;
    std::vector<PlacedUnit> units;
    std::vector<std::string> warnings;

    const SheetFile& parsed(std::unique_ptr<SheetFile> file) {
        try {
            parseSexprInto(document, file->bytes, neededForParts);
        } catch (const SexprError& error) {
            throw designFault(file->path, "Zeile " + std::to_string(error.line) + ": " + error.reason);
        }
        if (headOf(document, 0) != "kicad_sch") throw designFault(file->path, "kein KiCad-Schaltplan");
        file->uuid = childText(document, 0, "uuid");
        forEachChildList(document, 0, "symbol", [&](int symbol) { file->symbols.push_back(fieldsOf(document, symbol)); });
        forEachChildList(document, 0, "sheet", [&](int sheet) { file->sheets.push_back(sheetFieldsOf(document, sheet)); });
        if (file->path == rootPath) readRootInstances();
        std::string().swap(file->bytes);
        document.unescaped.clear();
        const fs::path key = file->path;
        return *(files[key] = std::move(file));
    }

    // Of the root, while its document stands.
    void readRootInstances() {
        const int instances = childList(document, 0, "symbol_instances");
        if (instances < 0) return;
        forEachChildList(document, instances, "path", [&](int path) {
            rootInstances.emplace(std::string(elementText(document, path, 1)),
                                  RootInstance{std::string(childText(document, path, "reference")),
                                               std::string(childText(document, path, "unit")),
                                               std::string(childText(document, path, "value")),
                                               std::string(childText(document, path, "footprint"))});
        });
    }

    // The entry of this placement; none when the symbol has none.
    static const InstanceEntry* instanceEntry(const SymbolFields& fields, std::string_view placementPath) {
        for (const InstanceEntry& entry : fields.entries)
            if (entry.path == placementPath) return &entry;
        return nullptr;
    }

    void placeSymbol(const Placement& placement, const SymbolFields& fields) {
        PlacedUnit unit;
        unit.unit = unitNumber(fields.unit, 1);
        unit.value = fields.value;
        unit.footprint = fields.footprint;
        unit.notFitted = placement.notFitted || fields.dnp == "yes";
        unit.excluded = placement.excluded || fields.inBom == "no";
        unit.sheetName = placement.sheetName;
        unit.file = placement.file;

        const std::string symbolPath = placement.pathWithoutRoot + "/" + std::string(fields.uuid);
        if (const InstanceEntry* entry = instanceEntry(fields, placement.path)) {
            unit.reference = entry->reference;
            unit.unit = unitNumber(entry->unit, unit.unit);
        } else if (const auto root = rootInstances.find(symbolPath); root != rootInstances.end()) {
            unit.reference = root->second.reference;
            unit.unit = unitNumber(root->second.unit, unit.unit);
            if (!root->second.value.empty()) unit.value = root->second.value;
            if (!root->second.footprint.empty()) unit.footprint = root->second.footprint;
        } else {
            unit.reference = fields.reference;
            if (!unit.reference.starts_with('#'))
                warnings.push_back("Bauteil " + shownText(unit.reference) + " (" + sheetLabel(unit) +
                                   std::string(") hat keinen Eintrag für seinen Platz im Plan;"
                                               " die Referenz des Symbols gilt"_dos));
        }
        if (unit.reference.starts_with('#')) return;  // power symbols and flags
        if (unit.reference.empty() || unit.reference.ends_with('?'))
            throw designFault(unit.file->path, "Der Plan ist nicht annotiert: Bauteil " + inQuotes(unit.reference) + " (" +
                                             sheetLabel(unit) + ")");
        units.push_back(std::move(unit));
    }

    const SheetFile& sheetFile(const Placement& parent, const SheetFields& sheet, const std::string& name) {
        std::string written(sheet.file);
        std::replace(written.begin(), written.end(), '\\', '/');
        const std::string label = "Blatt " + inQuotes(name) + " (" + shownText(written) + ")";
        if (written.empty()) throw designFault(parent.file->path, label + " nennt keine Datei");
        fs::path file = fs::path(written).is_absolute() ? fs::path(written) : parent.file->path.parent_path() / written;
        file = file.lexically_normal();
        if (std::find(parent.chain.begin(), parent.chain.end(), file) != parent.chain.end())
            throw designFault(parent.file->path, label + std::string(" enthält sich selbst"_dos));
        if (parent.chain.size() >= deepestSheet)
            throw designFault(parent.file->path, label + " ist zu tief verschachtelt");
        if (const auto known = files.find(file); known != files.end()) return *known->second;
        auto loaded = std::make_unique<SheetFile>();
        loaded->path = file;
        try {
            loaded->bytes = load(file);
        } catch (const FileFailure& failure) {
            throw designFault(parent.file->path, label + ": " + failure.what());
        }
        return parsed(std::move(loaded));
    }

    void placeSheet(const Placement& parent, const SheetFields& sheet) {
        const std::string uuid(sheet.uuid);
        Placement placement;
        placement.sheetName = &sheetNames.emplace_back(sheet.name);
        placement.file = &sheetFile(parent, sheet, *placement.sheetName);
        placement.path = parent.path + "/" + uuid;
        placement.pathWithoutRoot = parent.pathWithoutRoot + "/" + uuid;
        placement.notFitted = parent.notFitted || sheet.dnp == "yes";
        placement.excluded = parent.excluded || sheet.inBom == "no";
        placement.chain = parent.chain;
        placement.chain.push_back(placement.file->path);
        walk(placement);
    }

    void walk(const Placement& placement) {
        for (const SymbolFields& symbol : placement.file->symbols) placeSymbol(placement, symbol);
        for (const SheetFields& sheet : placement.file->sheets) placeSheet(placement, sheet);
    }
};

// A part from its units: the flags of the lowest unit, the value and the
// footprint of the lowest unit that has one.
DesignPart joinedUnits(const std::vector<PlacedUnit>& units, std::size_t first, std::size_t end) {
    DesignPart part{std::string(units[first].reference), {}, {}, units[first].notFitted};
    for (std::size_t i = first; i < end; ++i) {
        if (part.value.empty()) part.value = units[i].value;
        if (part.footprint.empty()) part.footprint = units[i].footprint;
    }
    return part;
}

}  // namespace

bool referenceBefore(std::string_view a, std::string_view b) { return keyBefore(keyOf(a), keyOf(b)); }

DesignParts readSchematic(const fs::path& rootFile, std::string_view rootBytes, const SheetLoader& load) {
    Walk walk{load, rootFile.lexically_normal(), {}, {}, {}, {}, {}, {}};
    auto root = std::make_unique<SheetFile>();
    root->path = rootFile.lexically_normal();
    root->bytes = rootBytes;
    const SheetFile& rootSheet = walk.parsed(std::move(root));
    Placement top;
    top.sheetName = &walk.sheetNames.emplace_back();
    top.file = &rootSheet;
    top.path = "/" + std::string(rootSheet.uuid);
    top.chain = {rootSheet.path};
    walk.walk(top);

    std::vector<PlacedUnit>& units = walk.units;
    for (PlacedUnit& unit : units) unit.key = keyOf(unit.reference);
    std::stable_sort(units.begin(), units.end(), [](const PlacedUnit& a, const PlacedUnit& b) {
        if (a.reference != b.reference) return keyBefore(a.key, b.key);
        return a.unit < b.unit;
    });
    DesignParts design;
    design.warnings = std::move(walk.warnings);
    for (std::size_t first = 0; first < units.size();) {
        std::size_t end = first + 1;
        while (end < units.size() && units[end].reference == units[first].reference) {
            if (units[end].unit == units[end - 1].unit)
                throw designFault(units[end].file->path, "Die Referenz " + inQuotes(units[end].reference) + " kommt zweimal vor (" +
                                                       sheetLabel(units[end - 1]) + " und " + sheetLabel(units[end]) + ")");
            ++end;
        }
        if (!units[first].excluded) design.parts.push_back(joinedUnits(units, first, end));
        first = end;
    }
    return design;
}
