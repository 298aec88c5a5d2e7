/*
 * Turns expat's callbacks into events that a caller fetches one at a time. next() hands out queued
 * items and, when they are used up, has parsePiece() read from the source and run expat, whose
 * handlers refill the queue. name(), attribute() and text() look at the item handed out last, so
 * they need a prior next() that did not return done, and their results hold until the following
 * one. Two helpers at the end undo the character escapes in cell texts.
 */
#include "exchange/xml_pull.h"

#include <expat.h>

#include <charconv>
#include <stdexcept>

namespace {

constexpr int pieceSize = 1 << 16;

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

XML_Parser parserOf(void* parser) { return static_cast<XML_Parser>(parser); }

}  // namespace

// expat's handlers: each turns what it is told into an item of the piece.
struct ExpatHandlers {
    static XmlPull& pull(void* userData) { return *static_cast<XmlPull*>(userData); }

    static void start(void* userData, const XML_Char* name, const XML_Char** attributes) {
        XmlPull::Item& item = pull(userData).push(XmlPull::Event::start);
        item.name.assign(localName(name));
        // Items are reused, so attributes may still hold pairs of an earlier tag; only the first
        // attributeCount belong to this one.
        item.attributeCount = 0;
        // expat passes names and values in turn, ended by a null pointer.
        for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2) {
            if (item.attributeCount == item.attributes.size()) item.attributes.emplace_back();
            auto& [key, value] = item.attributes[item.attributeCount++];
            key.assign(localName(pair[0]));
            value.assign(pair[1]);
        }
    }

    static void end(void* userData, const XML_Char* name) {
        XmlPull::Item& item = pull(userData).push(XmlPull::Event::end);
        item.name.assign(localName(name));
        item.attributeCount = 0;
    }

    static void text(void* userData, const XML_Char* characters, int length) {
        XmlPull& reader = pull(userData);
        // expat may report one run of text in several calls, for instance around an entity, so
        // they are joined here.
        XmlPull::Item* item = reader.lastText();
        if (item == nullptr) {
            item = &reader.push(XmlPull::Event::text);
            item->text.clear();
        }
        item->text.append(characters, static_cast<std::size_t>(length));
    }
};

XmlPull::XmlPull(Source source) : source_(std::move(source)), parser_(XML_ParserCreate("UTF-8")) {
    if (parser_ == nullptr) throw std::bad_alloc();
    // The handlers get this address back as their user data, so the object must stay where it is;
    // it cannot be copied.
    XML_SetUserData(parserOf(parser_), this);
    XML_SetElementHandler(parserOf(parser_), ExpatHandlers::start, ExpatHandlers::end);
    XML_SetCharacterDataHandler(parserOf(parser_), ExpatHandlers::text);
}

XmlPull::~XmlPull() { XML_ParserFree(parserOf(parser_)); }

XmlPull::Item& XmlPull::push(Event event) {
    if (filled_ == items_.size()) items_.emplace_back();
    Item& item = items_[filled_++];
    item.event = event;
    return item;
}

// The text item that more characters join: the last item of this piece, if
// it is one. Text cut by the end of a piece comes on as a second text.
XmlPull::Item* XmlPull::lastText() {
    if (filled_ == 0 || filled_ == taken_) return nullptr;
    Item& last = items_[filled_ - 1];
    return last.event == Event::text ? &last : nullptr;
}

// Parses the next piece of the source; false at the end or on malformed XML.
bool XmlPull::parsePiece() {
    if (atEnd_) return false;
    // The queue must be empty before expat runs, since its handlers append from filled_ on. The
    // items themselves stay for reuse.
    filled_ = taken_ = 0;
    void* buffer = XML_GetBuffer(parserOf(parser_), pieceSize);
    if (buffer == nullptr) throw std::bad_alloc();
    const std::size_t got = source_(static_cast<char*>(buffer), pieceSize);
    // A read of 0 bytes is still passed on as the final piece, so that expat can report elements
    // left open.
    atEnd_ = got == 0;
    if (XML_ParseBuffer(parserOf(parser_), static_cast<int>(got), atEnd_) != XML_STATUS_OK) {
        malformed_ = true;
        atEnd_ = true;
        // Drops the items parsed before the error in this piece, so next() returns done at once.
        filled_ = 0;
        return false;
    }
    return true;
}

std::optional<std::string_view> XmlPull::attribute(std::string_view wanted) const {
    const Item& item = current();
    for (std::size_t i = 0; i < item.attributeCount; ++i)
        if (item.attributes[i].first == wanted) return std::string_view(item.attributes[i].second);
    return std::nullopt;
}

XmlPull::Event XmlPull::next() {
    // A loop, because a piece may yield no item, as when it lies within a long comment.
    while (taken_ == filled_)
        if (!parsePiece()) return Event::done;
    return items_[taken_++].event;
}

std::string resolveControlEscapes(std::string_view text) {
    std::string resolved;
    resolveControlEscapesInto(resolved, text);
    return resolved;
}

void resolveControlEscapesInto(std::string& resolved, std::string_view text) {
    // Most texts have no escape and are copied whole. resolved must not be the storage behind
    // text, since it is overwritten while text is read.
    if (text.find("_x") == std::string_view::npos) {
        resolved.assign(text);
        return;
    }
    resolved.clear();
    resolved.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The escape is seven characters long, so i + 6 must still be inside the text.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5])) {
            unsigned codePoint = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, codePoint, 16);
            // Only control characters and the escaped underscore are written
            // this way; any other such text is the cell's own.
            if (codePoint < 0x20 || codePoint == 0x5F) {
                resolved += static_cast<char>(codePoint);
                // With the loop's own step this passes all seven characters. "_x005F_x000A_"
                // therefore becomes the literal "_x000A_": the underscore just written is not
                // looked at again, and the rest starts with x.
                i += 6;
                continue;
            }
        }
        resolved += text[i];
    }
}
