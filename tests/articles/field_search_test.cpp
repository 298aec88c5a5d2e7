#include "articles/field_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/text_ops.h"

namespace {

// The field, followed by the bytes a record holds after it.
struct Stored {
    std::string bytes;
    std::size_t width;
    Stored(std::string field, std::string after = std::string(8, '#')) : bytes(field + after), width(field.size()) {}
    const char* field() const { return bytes.data(); }
};

TEST(FieldHolds, Edges) {
    struct Case {
        std::string field;
        std::string after;
        std::string text;
        bool found;
    };
    const Case cases[] = {
        {"10k           ", "", "10k", true},
        {"10k           ", "", "10k ", true},
        {"ABCDEFGHIJKLMN", "", "LMN", true},         // ends in the last byte
        {"ABCDEFGHIJKLMN", "OPQRSTU", "MNO", false},  // never into the bytes after the field
        {"ABCDEFGHIJKLMN", "NNNNNNN", "NN", false},
        {"ABCDEFGHIJKLMN", "", "ABCDEFGHIJKLMN", true},
        {"ABCDEFGHIJKLMN", "O", "ABCDEFGHIJKLMNO", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxx10", "k", "10k", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxx10k", "", "10k", true},  // the last of four blocks of starts
        {"1_10k", "", "10k", true},                           // after a candidate that fails
        {"10K           ", "", "10k", false},
        {"abc", "", "", true},
    };
    for (const Case& c : cases) {
        const Stored stored(c.field, c.after + std::string(8, '#'));
        EXPECT_EQ(fieldHolds(stored.field(), stored.width, c.text), c.found) << c.field << " / " << c.text;
    }
}

// Random fields and texts over a small alphabet, so that candidates abound,
// against findText on the field alone.
TEST(FieldHolds, AgreesWithFindText) {
    std::mt19937 random(7);
    const std::string alphabet = "ab1 ";
    const auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::size_t width = i % 2 == 0 ? 14 : 30;
        const Stored stored(randomText(width), randomText(8));
        const std::string text = randomText(1 + random() % 6);
        EXPECT_EQ(fieldHolds(stored.field(), stored.width, text),
                  findText(std::string_view(stored.field(), stored.width), text) > 0)
            << '"' << stored.bytes << "\" / \"" << text << '"';
    }
}

TEST(FieldIs, BlanksAtBothEndsRemoved) {
    struct Case {
        std::string field;
        std::string text;
        bool equal;
    };
    const Case cases[] = {
        {"10k          ", "10k", true},  {"  10k        ", "10k", true}, {"        10k  ", "10k", true},
        {"           10", "10", true},   {"10k5         ", "10k", false}, {"x10k         ", "10k", false},
        {"10K          ", "10k", false}, {"10 k         ", "10 k", true}, {"10 k         ", "10", false},
        {"             ", "10k", false}, {"             ", "", true},     {"1234567890123", "1234567890123", true},
        {"123456789012 ", "1234567890123", false},
        {"  ", "x", false},  // narrower than the eight bytes a blank field is tested in
    };
    for (const Case& c : cases) {
        const Stored stored(c.field);
        EXPECT_EQ(fieldIs(stored.field(), stored.width, c.text), c.equal) << '"' << c.field << "\" / " << c.text;
        EXPECT_EQ(trimBlanks(c.field) == c.text, c.equal) << "the case itself";
    }
}

}  // namespace
