#pragma once
// A pull reader for the XML of a workbook's sheet and string table, which
// may be far larger than memory should hold: expat parses the source piece
// by piece, and the reader hands on one tag or text at a time. Names are
// given without their namespace prefix; texts and attribute values with
// their entities resolved; CDATA comes as text, and neighbouring pieces of
// text as one. Comments, processing instructions and the document type are
// passed over.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class XmlPull {
public:
    // read fills up to size bytes and returns how many; 0 at the end.
    using Source = std::function<std::size_t(char* out, std::size_t size)>;
    explicit XmlPull(Source source);
    ~XmlPull();
    XmlPull(const XmlPull&) = delete;
    XmlPull& operator=(const XmlPull&) = delete;

    enum class Event { start, end, text, done };
    // done at the end of the source, and where the XML is not well-formed
    // (then malformed() tells).
    Event next();
    bool malformed() const { return malformed_; }

    // The element of the last start or end.
    std::string_view name() const { return current().name; }
    // An attribute of the last start, by its name without prefix.
    std::optional<std::string_view> attribute(std::string_view localName) const;
    // The last text, resolved.
    const std::string& text() const { return current().text; }

private:
    friend struct ExpatHandlers;

    // What expat's handlers hand on; kept with their room from piece to piece.
    struct Item {
        Event event = Event::done;
        std::string name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::size_t attributeCount = 0;
    };
    Item& push(Event event);
    Item* lastText();
    const Item& current() const { return items_[taken_ - 1]; }
    bool parsePiece();

    Source source_;
    void* parser_;  // expat's XML_Parser, kept out of this header
    std::vector<Item> items_;
    std::size_t filled_ = 0;  // items_ [0, filled_) come from the last piece
    std::size_t taken_ = 0;   // of which next() has handed on this many
    bool atEnd_ = false;
    bool malformed_ = false;
};

// Resolves the escapes _xHHHH_ by which workbooks write control characters.
std::string resolveControlEscapes(std::string_view text);
void resolveControlEscapesInto(std::string& resolved, std::string_view text);
