#include "exchange/xml_pull.h"

#include <charconv>

#include "platform/codepage.h"

namespace {

constexpr std::size_t pieceSize = 1 << 16;

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string resolveEntities(std::string_view raw) {
    std::string text;
    resolveEntitiesInto(text, raw);
    return text;
}

void resolveEntitiesInto(std::string& text, std::string_view raw) {
    if (raw.find('&') == std::string_view::npos) {
        text.assign(raw);
        return;
    }
    text.clear();
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const std::size_t semicolon = raw.find(';', i);
        if (semicolon == std::string_view::npos) {
            text += raw.substr(i);
            break;
        }
        const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
        if (entity == "amp") text += '&';
        else if (entity == "lt") text += '<';
        else if (entity == "gt") text += '>';
        else if (entity == "quot") text += '"';
        else if (entity == "apos") text += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            unsigned long codePoint = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
            if (error != std::errc() || end != digits.data() + digits.size() || codePoint > 0x10FFFF) {
                text += raw.substr(i, semicolon - i + 1);
            } else {
                cp437::appendUtf8(text, static_cast<char32_t>(codePoint));
            }
        } else {
            text += raw.substr(i, semicolon - i + 1);
        }
        i = semicolon;
    }
}

std::string resolveControlEscapes(std::string_view text) {
    std::string resolved;
    resolveControlEscapesInto(resolved, text);
    return resolved;
}

void resolveControlEscapesInto(std::string& resolved, std::string_view text) {
    if (text.find("_x") == std::string_view::npos) {
        resolved.assign(text);
        return;
    }
    resolved.clear();
    resolved.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' && isHex(text[i + 2]) &&
            isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5])) {
            unsigned codePoint = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, codePoint, 16);
            // Only control characters and the escaped underscore are written
            // this way; any other such text is the cell's own.
            if (codePoint < 0x20 || codePoint == 0x5F) {
                resolved += static_cast<char>(codePoint);
                i += 6;
                continue;
            }
        }
        resolved += text[i];
    }
}

bool XmlPull::fill() {
    if (atEnd_) return false;
    if (pos_ > 0 && pos_ >= buffer_.size() / 2) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + pieceSize);
    const std::size_t got = source_(buffer_.data() + had, pieceSize);
    buffer_.resize(had + got);
    if (got == 0) atEnd_ = true;
    return got > 0;
}

// The position of what at or after from, reading on as needed; npos when
// the source ends first.
std::size_t XmlPull::findFrom(std::size_t from, std::string_view what) {
    for (;;) {
        const std::size_t found = buffer_.find(what, pos_ + from);
        if (found != std::string::npos) return found - pos_;
        const std::size_t searched = buffer_.size() - pos_;
        from = searched >= what.size() ? searched - what.size() + 1 : 0;
        if (!fill()) return std::string::npos;
    }
}

// The '>' that ends the tag at pos_, quoted attribute values passed over.
std::size_t XmlPull::tagEnd() {
    char quote = 0;
    for (std::size_t i = 1;;) {
        if (pos_ + i >= buffer_.size() && !fill()) return std::string::npos;
        const char* const data = buffer_.data() + pos_;
        const std::size_t available = buffer_.size() - pos_;
        for (; i < available; ++i) {
            const char c = data[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
    }
}

std::optional<std::string_view> XmlPull::attribute(std::string_view wanted) const {
    for (std::size_t i = 0; i < attributeCount_; ++i)
        if (localName(attributes_[i].first) == wanted) return std::string_view(attributes_[i].second);
    return std::nullopt;
}

XmlPull::Event XmlPull::readTag(std::size_t close) {
    const std::string_view tag(buffer_.data() + pos_ + 1, close - 1);
    pos_ += close + 1;
    attributeCount_ = 0;
    if (!tag.empty() && tag[0] == '/') {
        std::string_view name = tag.substr(1);
        while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
        name_ = localName(name);
        return Event::end;
    }
    std::string_view rest = tag;
    const bool selfClosing = !rest.empty() && rest.back() == '/';
    if (selfClosing) rest.remove_suffix(1);
    std::size_t i = 0;
    while (i < rest.size() && !isSpace(rest[i])) ++i;
    name_ = localName(rest.substr(0, i));
    while (i < rest.size()) {
        while (i < rest.size() && isSpace(rest[i])) ++i;
        const std::size_t keyStart = i;
        while (i < rest.size() && rest[i] != '=' && !isSpace(rest[i])) ++i;
        const std::string_view key = rest.substr(keyStart, i - keyStart);
        while (i < rest.size() && (isSpace(rest[i]) || rest[i] == '=')) ++i;
        if (i >= rest.size() || (rest[i] != '"' && rest[i] != '\'')) break;
        const char quote = rest[i++];
        const std::size_t valueStart = i;
        while (i < rest.size() && rest[i] != quote) ++i;
        if (attributeCount_ == attributes_.size()) attributes_.emplace_back();
        auto& [storedKey, storedValue] = attributes_[attributeCount_++];
        storedKey.assign(key);
        resolveEntitiesInto(storedValue, rest.substr(valueStart, i - valueStart));
        ++i;
    }
    pendingEnd_ = selfClosing;
    return Event::start;
}

XmlPull::Event XmlPull::next() {
    if (pendingEnd_) {
        pendingEnd_ = false;
        attributeCount_ = 0;
        return Event::end;
    }
    for (;;) {
        if (pos_ >= buffer_.size() && !fill()) return Event::done;
        if (buffer_[pos_] != '<') {
            std::size_t open = findFrom(0, "<");
            if (open == std::string::npos) open = buffer_.size() - pos_;
            resolveEntitiesInto(text_, std::string_view(buffer_.data() + pos_, open));
            pos_ += open;
            return Event::text;
        }
        while (pos_ + 9 > buffer_.size() && fill()) {
        }
        const std::string_view ahead(buffer_.data() + pos_, buffer_.size() - pos_);
        if (ahead.starts_with("<!--") || ahead.starts_with("<?") || ahead.starts_with("<![CDATA[")) {
            const bool data = ahead.starts_with("<![CDATA[");
            const std::string_view ending = data ? "]]>" : ahead[1] == '?' ? "?>" : "-->";
            const std::size_t end = findFrom(2, ending);
            if (end == std::string::npos) return Event::done;
            if (data) {
                text_.assign(buffer_.data() + pos_ + 9, end - 9);
                pos_ += end + ending.size();
                return Event::text;
            }
            pos_ += end + ending.size();
            continue;
        }
        const bool declaration = ahead.starts_with("<!");
        const std::size_t close = tagEnd();
        if (close == std::string::npos) return Event::done;
        if (declaration) {
            pos_ += close + 1;
            continue;
        }
        return readTag(close);
    }
}
