/*
 * Turns the first sheet of a zipped workbook into a series of rows for a callback. The
 * relationships are looked up first to find the sheet and the string table; the table is then
 * loaded completely, because cells refer to it by index, and last the sheet is streamed through
 * the pull reader into a walker that gathers cells into one reused row. Whatever cannot be read on
 * the way ends in the same failure naming the file. Rows are handed on while the sheet is still
 * being parsed, so a callback may have taken some before a failure is thrown.
 */
#include "exchange/workbook_reader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "exchange/xml_pull.h"
#include "platform/dos_names.h"
#include "platform/failures.h"
#include "platform/file_io.h"
#include "platform/shared_library.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void notAWorkbook(const fs::path& path) {
    throw FileFailure("Die Datei ist keine lesbare Arbeitsmappe (.xlsx)", path.string());
}

// The calls of libzip the reader makes, from the library loaded when a
// workbook is read.
struct ZipLibrary {
    // Members are initialised in the order they are declared, so the library has to stand before
    // the calls taken from it.
    SharedLibrary library{STUECKLISTE_LIBZIP_SONAME};
    LIBRARY_CALL(library, zip_open);
    LIBRARY_CALL(library, zip_discard);
    LIBRARY_CALL(library, zip_name_locate);
    LIBRARY_CALL(library, zip_fopen);
    LIBRARY_CALL(library, zip_fread);
    LIBRARY_CALL(library, zip_fclose);
};

struct ZipArchive {
    explicit ZipArchive(const fs::path& filePath) : path(filePath) {
        // A directory, a FIFO or a device is refused before libzip opens it.
        ::close(openRegularFile(path, O_RDONLY));
        int error = 0;
        archive = zip.zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (archive == nullptr) notAWorkbook(path);
    }
    // Discarding closes the archive without writing anything back. The destructor does not run
    // when the constructor throws, so it never sees a null archive.
    ~ZipArchive() { zip.zip_discard(archive); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name) const { return zip.zip_name_locate(archive, name.c_str(), 0) >= 0; }

    // Destroyed after the destructor's body has run, so the library is still there for
    // zip_discard.
    const ZipLibrary zip;
    fs::path path;
    zip_t* archive = nullptr;
};

// An open entry of an archive. It borrows the archive's library by reference and reads through its
// handle, so it must be destroyed before the archive; declaring it after the archive in the same
// scope ensures that.
struct ZipEntry {
    ZipEntry(const ZipArchive& archive, const std::string& name) : zip(archive.zip), path(archive.path) {
        file = zip.zip_fopen(archive.archive, name.c_str(), 0);
        if (file == nullptr) notAWorkbook(path);
    }
    ~ZipEntry() { zip.zip_fclose(file); }
    ZipEntry(const ZipEntry&) = delete;
    ZipEntry& operator=(const ZipEntry&) = delete;

    // Returns 0 at the end of the entry, which both wholeEntry's loop and XmlPull take as the end
    // of the data. libzip reports an error as a negative count, which must be caught before the
    // cast to an unsigned size.
    std::size_t read(char* out, std::size_t size) {
        const zip_int64_t got = zip.zip_fread(file, out, size);
        if (got < 0) notAWorkbook(path);
        return static_cast<std::size_t>(got);
    }

    const ZipLibrary& zip;
    fs::path path;
    zip_file_t* file = nullptr;
};

std::string wholeEntry(const ZipArchive& zip, const std::string& name) {
    ZipEntry entry(zip, name);
    std::string bytes;
    char piece[1 << 14];
    while (const std::size_t got = entry.read(piece, sizeof piece)) bytes.append(piece, got);
    return bytes;
}

pugi::xml_document parsedEntry(const ZipArchive& zip, const std::string& name) {
    const std::string bytes = wholeEntry(zip, name);
    pugi::xml_document document;
    // load_buffer makes its own copy, so the document may outlive bytes. With parse_eol off, line
    // ends stay as they are in the file.
    if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_eol)) notAWorkbook(zip.path);
    return document;
}

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Finds the first child by its name without prefix, so "x:sheet" matches "sheet". Without a match
// it returns an empty node, whose children are empty too, so calls can be nested without a check
// at each level.
pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node node : parent.children())
        if (localName(node.name()) == name) return node;
    return {};
}

// A relationship's target as a name in the archive.
std::string partName(std::string_view target) {
    // A target with a leading slash counts from the root of the archive, any other from xl/: both
    // "/xl/worksheets/sheet2.xml" and "worksheets/sheet2.xml" become "xl/worksheets/sheet2.xml".
    if (target.starts_with("/")) return std::string(target.substr(1));
    return "xl/" + std::string(target);
}

// The initial values are the usual names; they stand wherever the relationships say nothing else.
struct WorkbookParts {
    std::string sheet = "xl/worksheets/sheet1.xml";
    std::string sharedStrings = "xl/sharedStrings.xml";
};

// The first sheet of the workbook and its string table, as its
// relationships name them.
WorkbookParts findParts(const ZipArchive& zip) {
    WorkbookParts parts;
    if (!zip.has("xl/workbook.xml")) notAWorkbook(zip.path);
    const pugi::xml_document workbook = parsedEntry(zip, "xl/workbook.xml");
    const pugi::xml_node sheet = child(child(child(workbook, "workbook"), "sheets"), "sheet");
    std::string sheetId;
    // The prefix of the relationship id is up to the program that wrote the file, so only the
    // ending is compared. The colon keeps the plain sheetId attribute from matching.
    for (pugi::xml_attribute attribute : sheet.attributes())
        if (std::string_view(attribute.name()).ends_with(":id")) sheetId = attribute.value();
    if (!zip.has("xl/_rels/workbook.xml.rels")) return parts;
    const pugi::xml_document relations = parsedEntry(zip, "xl/_rels/workbook.xml.rels");
    for (pugi::xml_node relation : child(relations, "Relationships").children()) {
        const std::string_view type = relation.attribute("Type").value();
        if (!sheetId.empty() && sheetId == relation.attribute("Id").value()) parts.sheet = partName(relation.attribute("Target").value());
        if (type.ends_with("/sharedStrings")) parts.sharedStrings = partName(relation.attribute("Target").value());
    }
    return parts;
}

// The shared strings, all in one block of text.
struct StringTable {
    std::string text;
    // Where each string ends in text; its start is the end of the one before. "ab" and "c" give
    // the text "abc" and the ends 2 and 3, so at(1) is one character from position 2. at() does
    // not check the index, so callers compare it with ends.size() first.
    std::vector<std::uint32_t> ends;

    std::string_view at(std::size_t index) const {
        const std::uint32_t start = index == 0 ? 0 : ends[index - 1];
        return std::string_view(text).substr(start, ends[index] - start);
    }
};

// The text of a string item (<si> or <is>): its <t> elements, runs
// included, without the phonetic readings.
struct StringItem {
    std::string text;
    // The depth of open <rPh> elements; a <t> counts as text only while it is 0.
    int phonetic = 0;
    bool inText = false;

    void take(XmlPull& xml, XmlPull::Event event) {
        const std::string_view name = xml.name();
        if (event == XmlPull::Event::start) {
            if (name == "rPh") ++phonetic;
            if (name == "t") inText = phonetic == 0;
        } else if (event == XmlPull::Event::end) {
            if (name == "rPh") --phonetic;
            if (name == "t") inText = false;
        } else if (event == XmlPull::Event::text && inText) {
            text += xml.text();
        }
    }
};

StringTable readStringTable(const ZipArchive& zip, const std::string& name) {
    StringTable table;
    // A workbook may have no string table. The empty table then makes a cell that refers to a
    // shared string fail in endCell.
    if (!zip.has(name)) return table;
    ZipEntry entry(zip, name);
    XmlPull xml([&](char* out, std::size_t size) { return entry.read(out, size); });
    StringItem item;
    bool inItem = false;
    for (XmlPull::Event event = xml.next(); event != XmlPull::Event::done; event = xml.next()) {
        if (event == XmlPull::Event::start && xml.name() == "si") {
            inItem = true;
            item = {};
        } else if (event == XmlPull::Event::end && xml.name() == "si") {
            inItem = false;
            table.text += resolveControlEscapes(item.text);
            // An empty item adds an end as well, since cells count items by position and a skipped
            // one would shift the strings after it.
            table.ends.push_back(static_cast<std::uint32_t>(table.text.size()));
        } else if (inItem) {
            item.take(xml, event);
        }
    }
    // The loop ends with done for broken XML too, so only this check tells a cut-off table from a
    // complete one.
    if (xml.malformed()) notAWorkbook(zip.path);
    return table;
}

// "AB12" -> the column 27 (from 0); -1 when the reference has no letters.
int referenceColumn(std::string_view reference) {
    // The letters are digits from 1 to 26, not from 0, which is why 1 comes off at the end: "AB"
    // gives 1, then 1 * 26 + 2 = 28, and so 27. Reading stops at the first other character, the
    // row number.
    int column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i)
        column = column * 26 + (reference[i] - 'A' + 1);
    return i == 0 ? -1 : column - 1;
}

int wholeAttribute(std::optional<std::string_view> text, int otherwise) {
    if (!text) return otherwise;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the whole text; "12a" gives the fallback, as a missing attribute does.
    return error == std::errc() && end == text->data() + text->size() ? value : otherwise;
}

constexpr int widestSheet = 16384;  // columns of a sheet

// Walks the sheet's rows and cells.
class SheetWalk {
public:
    SheetWalk(const StringTable& strings, const RowTaker& take, const fs::path& path)
        : strings_(strings), take_(take), path_(path) {}

    // Sorts the reader's events by the element they belong to. Text counts only inside a cell's
    // <v> or <is>, so a formula's text is dropped. Tags within <is> go on to inline_, which needs
    // them to tell <t> from phonetic readings.
    void take(XmlPull& xml, XmlPull::Event event) {
        const std::string_view name = xml.name();
        switch (event) {
            case XmlPull::Event::start:
                if (name == "row") startRow(xml);
                else if (name == "c") startCell(xml);
                else if (name == "v" && inCell_) inValue_ = true;
                else if (name == "is" && inCell_) inInline_ = true;
                else if (inInline_) inline_.take(xml, event);
                break;
            case XmlPull::Event::end:
                if (name == "row") endRow();
                else if (name == "c") endCell();
                else if (name == "v") inValue_ = false;
                else if (name == "is") inInline_ = false;
                else if (inInline_) inline_.take(xml, event);
                break;
            case XmlPull::Event::text:
                if (inValue_) value_ += xml.text();
                else if (inInline_) inline_.take(xml, event);
                break;
            case XmlPull::Event::done: break;
        }
    }

private:
    // The cells are kept from row to row, with their room; a row's cells
    // not given stay empty.
    void startRow(XmlPull& xml) {
        // A row without a number follows the one before: after row 3 it is row 4, and the very
        // first is row 1.
        rowNumber_ = wholeAttribute(xml.attribute("r"), rowNumber_ + 1);
        for (SheetCell& cell : row_) {
            cell.text.clear();
            cell.number = false;
        }
        nextColumn_ = 0;
        widest_ = 0;
    }

    void startCell(XmlPull& xml) {
        inCell_ = true;
        const std::optional<std::string_view> reference = xml.attribute("r");
        column_ = reference ? referenceColumn(*reference) : -1;
        // A cell without a usable reference stands right of the cell before it, or in column 0 at
        // the start of a row.
        if (column_ < 0) column_ = nextColumn_;
        // endCell grows the row up to this column, so the limit also bounds the memory one
        // reference can claim.
        if (column_ >= widestSheet) notAWorkbook(path_);
        type_.assign(xml.attribute("t").value_or("n"));
        value_.clear();
        inline_.text.clear();
        inline_.phonetic = 0;
        inline_.inText = false;
    }

    void endCell() {
        inCell_ = false;
        nextColumn_ = column_ + 1;
        // The maximum is needed because cells may come out of order: C1 followed by A1 still makes
        // a row three cells wide.
        widest_ = std::max(widest_, static_cast<std::size_t>(nextColumn_));
        if (row_.size() <= static_cast<std::size_t>(column_)) row_.resize(static_cast<std::size_t>(column_) + 1);
        SheetCell& cell = row_[static_cast<std::size_t>(column_)];
        cell.number = false;
        if (type_ == "s") {
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
            // An empty or non-numeric value fails here like an index beyond the table.
            if (error != std::errc() || index >= strings_.ends.size()) notAWorkbook(path_);
            cell.text.assign(strings_.at(index));
        } else if (type_ == "inlineStr") {
            resolveControlEscapesInto(cell.text, inline_.text);
        } else if (type_ == "str" || type_ == "e") {
            resolveControlEscapesInto(cell.text, value_);
        } else {
            // Numbers, and types not named above, keep their text as it stands. Swapping avoids a
            // copy; value_ is left with the cell's old buffer, which startCell clears. A cell
            // without a value is not marked as a number.
            cell.text.swap(value_);
            cell.number = !cell.text.empty();
        }
    }

    void endRow() {
        // Cuts off cells left from a wider row before: after a row of five cells, one that ends in
        // column C is handed on with three. A row without cells is handed on empty. row_ is filled
        // anew for the next row.
        row_.resize(widest_);
        take_(rowNumber_, row_);
    }

    const StringTable& strings_;
    const RowTaker& take_;
    const fs::path& path_;
    int rowNumber_ = 0;
    SheetRow row_;
    int nextColumn_ = 0;
    std::size_t widest_ = 0;  // the cells the row has
    int column_ = 0;
    bool inCell_ = false, inValue_ = false, inInline_ = false;
    std::string type_;
    std::string value_;
    StringItem inline_;
};

}  // namespace

void readWorkbookRows(const fs::path& path, const RowTaker& take) {
    const ZipArchive zip(path);
    const WorkbookParts parts = findParts(zip);
    if (!zip.has(parts.sheet)) notAWorkbook(path);
    const StringTable strings = readStringTable(zip, parts.sharedStrings);
    ZipEntry entry(zip, parts.sheet);
    XmlPull xml([&](char* out, std::size_t size) { return entry.read(out, size); });
    SheetWalk walk(strings, take, path);
    for (XmlPull::Event event = xml.next(); event != XmlPull::Event::done; event = xml.next()) walk.take(xml, event);
    if (xml.malformed()) notAWorkbook(path);
}
