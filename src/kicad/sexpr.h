#pragma once
// The s-expressions of KiCad's files: lists in parentheses of atoms and
// quoted strings. The whole text becomes one flat array of nodes; the texts
// point into the bytes read, or into the document where a string held
// escapes.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct SexprNode {
    enum class Kind : std::uint8_t { List, Atom, String };
    std::string_view text;  // an atom's or string's text; a list's '('
    int firstChild = -1;
    int nextSibling = -1;
    Kind kind = Kind::List;
};

struct SexprDocument {
    std::vector<SexprNode> nodes;  // nodes[0] is the outermost list
    std::deque<std::string> unescaped;
};

// The bytes as one outermost list (blanks around it allowed). A list that
// does not close, a ')' too many, a string without its closing quote or
// anything after the list is a SexprError naming the line. A list for whose
// head and the head of the list around it keep says no is left out: it is
// passed over (its parentheses and strings still checked), which is most of
// a KiCad file.
struct SexprError {
    std::string reason;  // CP437
    int line;
};
using SexprFilter = bool (*)(std::string_view outerHead, std::string_view head);
SexprDocument parseSexpr(std::string_view bytes, SexprFilter keep = nullptr);
// The same into document, whose nodes are replaced (their room kept, so that
// one document serves many files) and whose unescaped strings are kept.
void parseSexprInto(SexprDocument& document, std::string_view bytes, SexprFilter keep = nullptr);

// The head atom of a list ("symbol" of "(symbol ...)"), "" for none.
std::string_view headOf(const SexprDocument& document, int list);
// The first child list of list whose head is name; -1 for none.
int childList(const SexprDocument& document, int list, std::string_view name);
// The text of the index-th element of list (0 is the head); "" when missing or a list.
std::string_view elementText(const SexprDocument& document, int list, int index);
// The text after the head of list's child "(name TEXT)", "" when missing.
std::string_view childText(const SexprDocument& document, int list, std::string_view name);

// Calls take(child) for each child list of list whose head is name.
template <typename Take>
void forEachChildList(const SexprDocument& document, int list, std::string_view name, Take&& take) {
    for (int child = document.nodes[static_cast<std::size_t>(list)].firstChild; child >= 0;
         child = document.nodes[static_cast<std::size_t>(child)].nextSibling) {
        if (document.nodes[static_cast<std::size_t>(child)].kind == SexprNode::Kind::List &&
            headOf(document, child) == name)
            take(child);
    }
}
