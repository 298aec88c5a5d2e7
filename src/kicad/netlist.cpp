/*
 * Loads the whole XML into a pugixml tree and copies the parts out of it. Only broken XML or a
 * missing <export> throws: pugixml answers a missing element or attribute with an empty one, so
 * absent values, dates or even the whole component list just give empty texts or no parts.
 */
#include "kicad/netlist.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/codepage.h"
#include "platform/failures.h"

namespace {

int lineAt(std::string_view bytes, std::ptrdiff_t offset) {
    const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
}

// The property's presence alone decides; its value isn't looked at.
bool hasProperty(const pugi::xml_node& comp, std::string_view name) {
    for (const pugi::xml_node& property : comp.children("property"))
        if (name == property.attribute("name").value()) return true;
    return false;
}

// The file name after the last '/' or '\'.
std::string_view fileNameOf(std::string_view path) {
    // Both separators count on every platform, since the path may have been written on another
    // one.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

DesignParts readNetlist(const std::filesystem::path& file, std::string_view bytes) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw FileFailure("Zeile " + std::to_string(lineAt(bytes, parsed.offset)) + std::string(": kein gültiges XML"_dos),
                          file.string());
    const pugi::xml_node exported = document.child("export");
    if (!exported) throw FileFailure("keine KiCad-Netzliste (kein <export>)", file.string());

    DesignParts design;
    const pugi::xml_node designNode = exported.child("design");
    design.sourceName = fileNameOf(designNode.child("source").text().get());
    design.date = designNode.child("date").text().get();
    for (const pugi::xml_node& comp : exported.child("components").children("comp")) {
        if (hasProperty(comp, "exclude_from_bom")) continue;
        design.parts.push_back({comp.attribute("ref").value(), comp.child("value").text().get(),
                                comp.child("footprint").text().get(), hasProperty(comp, "dnp")});
    }
    return design;
}
