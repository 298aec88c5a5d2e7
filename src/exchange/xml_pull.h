#pragma once
// A small pull reader for the XML of a workbook's sheet and string table,
// which may be far larger than memory should hold: it reads its source in
// pieces and hands on one tag or text at a time. Names are given without
// their namespace prefix; texts and attribute values with their entities
// resolved. Comments, processing instructions and the document type are
// passed over; CDATA comes as text.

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
    explicit XmlPull(Source source) : source_(std::move(source)) {}

    enum class Event { start, end, text, done };
    Event next();

    // The element of the last start or end.
    std::string_view name() const { return name_; }
    // An attribute of the last start, by its name without prefix.
    std::optional<std::string_view> attribute(std::string_view localName) const;
    // The last text, resolved.
    const std::string& text() const { return text_; }

private:
    bool fill();
    std::size_t findFrom(std::size_t from, std::string_view what);
    Event readTag(std::size_t close);
    std::size_t tagEnd();

    Source source_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool atEnd_ = false;
    bool pendingEnd_ = false;
    std::string name_;
    std::string text_;
    // Kept from tag to tag with their room; the first attributeCount_ hold
    // the last start's.
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::size_t attributeCount_ = 0;
};

// Resolves &amp; &lt; &gt; &quot; &apos; and character references.
std::string resolveEntities(std::string_view raw);
void resolveEntitiesInto(std::string& text, std::string_view raw);

// Resolves the escapes _xHHHH_ by which workbooks write control characters.
std::string resolveControlEscapes(std::string_view text);
void resolveControlEscapesInto(std::string& resolved, std::string_view text);
