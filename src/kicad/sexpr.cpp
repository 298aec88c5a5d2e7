#include "kicad/sexpr.h"

#include "console/codepage.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool endsAtom(char c) { return isBlank(c) || c == '(' || c == ')' || c == '"'; }

char escaped(char c) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        default: return c;  // \" \\ and anything else: the character itself
    }
}

struct Parser {
    std::string_view bytes;
    SexprDocument document;
    std::vector<int> open;       // the lists not closed yet, outermost first
    std::vector<int> lastChild;  // of each of them, -1 before the first
    std::size_t pos = 0;
    int line = 1;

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

    void string() {
        const int startLine = line;
        const std::size_t start = ++pos;
        bool hasEscapes = false;
        while (pos < bytes.size() && bytes[pos] != '"') {
            if (bytes[pos] == '\n') ++line;
            if (bytes[pos] == '\\') {
                hasEscapes = true;
                if (++pos < bytes.size() && bytes[pos] == '\n') ++line;
            }
            if (pos < bytes.size()) ++pos;
        }
        if (pos >= bytes.size()) throw SexprError{std::string("Text in Anführungszeichen nicht geschlossen"_dos), startLine};
        std::string_view text = bytes.substr(start, pos - start);
        ++pos;
        if (hasEscapes) {
            std::string plain;
            plain.reserve(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) plain += text[i] == '\\' && i + 1 < text.size() ? escaped(text[++i]) : text[i];
            text = document.unescaped.emplace_back(std::move(plain));
        }
        add({SexprNode::Kind::String, text, -1, -1, startLine});
    }

    void atom() {
        const std::size_t start = pos;
        while (pos < bytes.size() && !endsAtom(bytes[pos])) ++pos;
        add({SexprNode::Kind::Atom, bytes.substr(start, pos - start), -1, -1, line});
    }

    void parse() {
        if (bytes.starts_with("\xEF\xBB\xBF")) pos = 3;
        bool closed = false;
        document.nodes.reserve(bytes.size() / 8 + 16);
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (c == '\n') ++line;
            if (isBlank(c)) {
                ++pos;
                continue;
            }
            if (closed) throw SexprError{"Text nach der letzten Klammer", line};
            if (c == '(') {
                open.push_back(add({SexprNode::Kind::List, {}, -1, -1, line}));
                lastChild.push_back(-1);
                ++pos;
            } else if (c == ')') {
                if (open.empty()) throw SexprError{"')' ohne '('", line};
                open.pop_back();
                lastChild.pop_back();
                closed = open.empty();
                ++pos;
            } else if (open.empty()) {
                throw SexprError{"Die Datei beginnt nicht mit '('", line};
            } else if (c == '"') {
                string();
            } else {
                atom();
            }
        }
        if (!open.empty()) {
            const int from = document.nodes[static_cast<std::size_t>(open.back())].line;
            throw SexprError{"Klammer aus Zeile " + std::to_string(from) + " nicht geschlossen", line};
        }
        if (document.nodes.empty()) throw SexprError{"Die Datei ist leer", line};
    }
};

const SexprNode& node(const SexprDocument& document, int index) { return document.nodes[static_cast<std::size_t>(index)]; }

}  // namespace

SexprDocument parseSexpr(std::string_view bytes) {
    Parser parser{bytes, {}, {}, {}};
    parser.parse();
    return std::move(parser.document);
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
