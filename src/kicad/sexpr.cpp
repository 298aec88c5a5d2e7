#include "kicad/sexpr.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage.h"

namespace {

// Blanks, tabs, line ends and the other control characters part the elements.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The bytes that matter inside a list that is passed over.
constexpr std::array<bool, 256> structuralBytes = [] {
    std::array<bool, 256> table{};
    table['('] = table[')'] = table['"'] = true;
    return table;
}();
bool endsAtom(char c) { return isBlank(c) || c == '(' || c == ')' || c == '"'; }

char escaped(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        default: return c;  // \" \\ and anything else: the character itself
    }
}

// The position of the next '(', ')' or '"' from at on; size when there is none.
std::size_t nextStructural(const char* data, std::size_t at, std::size_t size) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: most of what is passed over is blanks,
    // numbers and names between the parentheses.
    const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')'), quote = _mm_set1_epi8('"');
    for (; at + 16 <= size; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)),
                                          _mm_cmpeq_epi8(chunk, quote));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (at < size && !structuralBytes[static_cast<unsigned char>(data[at])]) ++at;
    return at;
}

struct Parser {
    std::string_view bytes;
    SexprFilter keep;
    SexprDocument& document;
    std::vector<int> open;       // the lists not closed yet, outermost first
    std::vector<int> lastChild;  // of each of them, -1 before the first
    std::size_t pos = 0;

    // Lines are counted only for a message.
    int lineAt(std::size_t offset) const {
        return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }
    SexprError error(std::string reason, std::size_t offset) const { return {std::move(reason), lineAt(offset)}; }

    int add(SexprNode node) {
        const int index = static_cast<int>(document.nodes.size());
        if (!open.empty()) {
            int& last = lastChild.back();
            if (last < 0)
                document.nodes[static_cast<std::size_t>(open.back())].firstChild = index;
            else
                document.nodes[static_cast<std::size_t>(last)].nextSibling = index;
            last = index;
        }
        document.nodes.push_back(node);
        return index;
    }

    void string(bool kept = true) {
        const std::size_t start = ++pos;
        // The closing quote is the first one that no backslash escapes.
        bool hasEscapes = false;
        for (;;) {
            const void* quote = std::memchr(bytes.data() + pos, '"', bytes.size() - pos);
            if (!quote) throw error(std::string("Text in Anführungszeichen nicht geschlossen"_dos), start);
            const auto at = static_cast<std::size_t>(static_cast<const char*>(quote) - bytes.data());
            if (!std::memchr(bytes.data() + pos, '\\', at - pos)) {
                pos = at;
                break;
            }
            hasEscapes = true;
            while (pos < at) pos += bytes[pos] == '\\' ? 2 : 1;
            if (pos == at) break;  // the quote was not escaped
            // pos is past an escaped quote: look for the next one
        }
        std::string_view text = bytes.substr(start, pos - start);
        ++pos;
        if (!kept) return;
        if (hasEscapes) {
            std::string plain;
            plain.reserve(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) plain += text[i] == '\\' && i + 1 < text.size() ? escaped(text[++i]) : text[i];
            text = document.unescaped.emplace_back(std::move(plain));
        }
        add({text, -1, -1, SexprNode::Kind::String});
    }

    void atom() {
        const std::size_t start = pos;
        std::size_t end = start;
        while (end < bytes.size() && !endsAtom(bytes[end])) ++end;
        pos = end;
        add({bytes.substr(start, end - start), -1, -1, SexprNode::Kind::Atom});
    }

    // Whether the list opening at pos is one keep does not want; its head is
    // read ahead, so that nothing of it becomes a node.
    bool unwanted() const {
        if (!keep || open.empty()) return false;
        std::size_t end = pos + 1;
        while (end < bytes.size() && !endsAtom(bytes[end])) ++end;
        return !keep(headOf(document, open.back()), bytes.substr(pos + 1, end - pos - 1));
    }

    // Up to the ')' that closes the open list, which is left for parse().
    // The loop works on locals: through the members, every step would be a
    // load and a store.
    void passOver() {
        const char* const data = bytes.data();
        const std::size_t size = bytes.size();
        std::size_t at = pos;
        int depth = 0;
        while (at < size) {
            at = nextStructural(data, at, size);
            if (at >= size) break;
            const char c = data[at];
            if (c == '"') {
                pos = at;
                string(false);
                at = pos;
                continue;
            }
            if (c == '(') {
                ++depth;
            } else if (depth-- == 0) {
                break;
            }
            ++at;
        }
        pos = at;
    }

    void parse() {
        if (bytes.starts_with("\xEF\xBB\xBF")) pos = 3;
        bool closed = false;
        document.nodes.clear();
        document.nodes.reserve(bytes.size() / 16 + 16);
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (isBlank(c)) {
                std::size_t at = pos + 1;
                while (at < bytes.size() && isBlank(bytes[at])) ++at;
                pos = at;
                continue;
            }
            if (closed) throw error("Text nach der letzten Klammer", pos);
            if (c == '(' && unwanted()) {
                const std::size_t from = pos++;
                passOver();
                if (pos >= bytes.size()) throw error("Klammer aus Zeile " + std::to_string(lineAt(from)) + " nicht geschlossen", pos);
                ++pos;  // its ')'
            } else if (c == '(') {
                open.push_back(add({bytes.substr(pos, 1), -1, -1, SexprNode::Kind::List}));
                lastChild.push_back(-1);
                ++pos;
            } else if (c == ')') {
                if (open.empty()) throw error("')' ohne '('", pos);
                open.pop_back();
                lastChild.pop_back();
                closed = open.empty();
                ++pos;
            } else if (open.empty()) {
                throw error("Die Datei beginnt nicht mit '('", pos);
            } else if (c == '"') {
                string();
            } else {
                atom();
            }
        }
        if (!open.empty()) {
            const auto from = static_cast<std::size_t>(document.nodes[static_cast<std::size_t>(open.back())].text.data() - bytes.data());
            throw error("Klammer aus Zeile " + std::to_string(lineAt(from)) + " nicht geschlossen", pos);
        }
        if (document.nodes.empty()) throw error("Die Datei ist leer", pos);
    }
};

const SexprNode& node(const SexprDocument& document, int index) { return document.nodes[static_cast<std::size_t>(index)]; }

}  // namespace

SexprDocument parseSexpr(std::string_view bytes, SexprFilter keep) {
    SexprDocument document;
    parseSexprInto(document, bytes, keep);
    return document;
}

void parseSexprInto(SexprDocument& document, std::string_view bytes, SexprFilter keep) {
    Parser parser{bytes, keep, document, {}, {}};
    parser.parse();
}

std::string_view headOf(const SexprDocument& document, int list) { return elementText(document, list, 0); }

std::string_view elementText(const SexprDocument& document, int list, int index) {
    int child = node(document, list).firstChild;
    for (; child >= 0 && index > 0; --index) child = node(document, child).nextSibling;
    if (child < 0 || node(document, child).kind == SexprNode::Kind::List) return {};
    return node(document, child).text;
}

int childList(const SexprDocument& document, int list, std::string_view name) {
    for (int child = node(document, list).firstChild; child >= 0; child = node(document, child).nextSibling)
        if (node(document, child).kind == SexprNode::Kind::List && headOf(document, child) == name) return child;
    return -1;
}

std::string_view childText(const SexprDocument& document, int list, std::string_view name) {
    const int child = childList(document, list, name);
    return child < 0 ? std::string_view() : elementText(document, child, 1);
}
