/*
 * Drives the article form through the whole program: a test stores records, queues keys, runs the
 * program and compares the screen or the bytes of the article file. Checks are queued among the
 * keys and run when the program has used up the keys before them, so everything has to be queued
 * in its order before run(). The run also ends when the script is used up, so a test need not quit
 * the menus. Expected files are built from whole records, so that a change to a neighbouring
 * record or to a field not edited shows as well.
 */
#include "articles/article_form.h"

#include <gtest/gtest.h>

#include <utility>

#include "flows/article_flow_fixture.h"
#include "platform/codepage.h"

namespace {

// One Enter passes one step of the form, so after the article number enters(n) leads to step n +
// 1.
std::string enters(int count) { return std::string(static_cast<std::size_t>(count), '\r'); }

// A screen row built from texts at their columns, without trailing blanks.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    // Columns count from 1. The row is 80 wide as long as each text ends by column 80; a longer
    // one would make it grow. A row of blanks alone becomes empty, since npos + 1 is 0.
    std::string row(80, ' ');
    for (const auto& [column, text] : pieces) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Record numbers count from 1: record 3 starts at 2 * articleRecordSize. The file must hold the
// record, as nothing here checks its length.
ArticleRecord stored(const ArticleFlow& flow, int recordNumber) {
    const std::string bytes = flow.articleFile();
    const std::size_t offset = static_cast<std::size_t>(recordNumber - 1) * articleRecordSize;
    return decodeArticle(std::span<const char, articleRecordSize>(bytes.data() + offset, articleRecordSize));
}

// What a new article takes from the record it starts from: everything but
// its number and the fields whose steps start empty.
ArticleRecord startedFrom(ArticleRecord record, const std::string& number) {
    // Package 1, description 1, location, suppliers and prices stay, and so do the tag, rZahl and
    // changeDate. Where a test types an order number 1 or leaves it empty, it sets that field
    // itself afterwards.
    record.articleNumber = fitField(number, 13);
    record.package2 = record.value1 = record.value2 = std::string(14, ' ');
    record.description2 = std::string(30, ' ');
    record.orderNumber1 = record.orderNumber2 = record.orderNumber3 = std::string(15, ' ');
    record.quantity = 0;
    return record;
}

// Seeing this text again is how the tests know that the form is back at its number prompt, after
// saving, after "n" and after cursor up in step 1.
const std::string_view promptStatus = "   (<┘)  ohne Eingabe = nächste freie Artikel Nummer"_dos;
const std::string_view valueMissing =
    "   Hier muß ein Wert angegeben werden!   (Groß- und Kleinschreibung beachten!)"_dos;

TEST(ArticleForm, DrawsTitleLabelsAndNumberPrompt) {
    ArticleFlow flow;
    flow.openForm();
    flow.run();
    // The title takes 36 cells and 44 blanks fill the row; row() keeps them, where line() would
    // cut them off.
    EXPECT_EQ(flow.row(1), std::string("          Artikel aufnehmen / ändern"_dos) + std::string(44, ' '));
    EXPECT_EQ(flow.colours(1), std::string(80, 'r'));
    // Rows 2 to 25 are all listed, the empty ones too, so that a stray text on any of them fails.
    const std::pair<int, std::string_view> labels[] = {
        {2, ""},
        {3, ""},
        {4, "  Artikel - Nummer      :"},
        {5, ""},
        {6, "  Gehäuse (Package)     :"_dos},
        {7, "  Gehäuse (zur Auswahl) :"_dos},
        {8, ""},
        {9, "  Artikel - Wert (Value):"},
        {10, "  Artikel - Wert (z.A.) :"},
        {11, ""},
        {12, "  Artikelbezeichnung 1  :"},
        {13, "  Artikelbezeichnung 2  :"},
        {14, "  Lager-Ort             :                 Menge :"},
        {15, ""},
        {16, "  Bestückungs-Preis     :"_dos},
        {17, ""},
        {18, "  Lieferant 1 :"},
        {19, "  Lieferant 2 :"},
        {20, "  Lieferant 3 :"},
        {21, ""},
        {22, "     Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen"_dos},
        {23, "     Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern"_dos},
        {24, ""},
        {25, promptStatus},
    };
    for (const auto& [row, text] : labels) EXPECT_EQ(flow.line(row), text) << "row " << row;
    // 2 + 23 + 1 cells come before the number field, which therefore covers columns 27 to 39, the
    // 13 characters of an article number.
    EXPECT_EQ(flow.colours(4), ".." + std::string(23, 'Y') + "." + std::string(13, 'b') + std::string(41, '.'));
    // The words in brackets are not in the label's colour: 9 cells for "Gehäuse (", 7 plain ones
    // for "Package", then 7 for the rest up to the colon.
    EXPECT_EQ(flow.colours(6), ".." + std::string(9, 'Y') + "......." + std::string(7, 'Y') + std::string(55, '.'));
    EXPECT_EQ(flow.colours(9), ".." + std::string(16, 'Y') + "....." + "YY" + std::string(55, '.'));
    EXPECT_EQ(flow.colours(14), ".." + std::string(23, 'Y') + std::string(17, '.') + "YYYYYYY" + std::string(31, '.'));
    for (const int row : {22, 23})
        EXPECT_EQ(flow.colours(row), ".." + std::string(70, 'h') + "........") << "row " << row;
    EXPECT_EQ(runColour(flow.shown(), 25, 1, 80), "7/1");
}

TEST(ArticleForm, NewArticleInAnEmptyFileBecomesRecordOne) {
    ArticleFlow flow;
    flow.openForm();
    flow.type("\r");  // no number: the next free one
    flow.check([&] {
        EXPECT_EQ(flow.cells(3, 50, 3), " 1 ");
        EXPECT_EQ(flow.cells(4, 27, 14), "1             ");
        EXPECT_EQ(flow.status(), "   Package, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos);
    });
    // Steps 1 to 8 in order: package, second package, value, second value, description, second
    // description, location and quantity. An empty Enter leaves the optional ones blank.
    flow.type("0805\r" "\r" "10k\r" "\r" "Widerstand\r" "\r" "A1\r" "25\r");
    flow.check([&] {
        // The quantity field is 7 cells wide from column 49, just where the colon of "Menge :"
        // stands, so 25 appears right-aligned over it.
        EXPECT_EQ(flow.cells(14, 43, 13), "Menge      25");  // the quantity covers the label's colon
        EXPECT_EQ(flow.line(6), "  Gehäuse (Package)     : 0805"_dos);
        EXPECT_EQ(flow.colours(6).substr(26, 14), std::string(14, '.'));
    });
    // A decimal comma without a digit before it is taken; the screen then shows the price with a
    // point and two decimals.
    flow.type(",05\r");  // assembly price 0,05
    flow.check([&] { EXPECT_EQ(flow.cells(16, 27, 10), "      0.05"); });
    // The order number between supplier and price is left empty and becomes the article number,
    // "1" in the record expected below.
    flow.type("Reichelt\r" "\r" "1,20\r");
    flow.type("\r");  // no second supplier: the save question follows
    flow.check([&] { EXPECT_EQ(flow.status(), "   Speichern (j/n) ?"); });
    flow.type("j");
    flow.check([&] {
        EXPECT_EQ(flow.status(), promptStatus);
        EXPECT_EQ(flow.line(4), "  Artikel - Nummer      :");
        EXPECT_EQ(flow.line(1), std::string("          Artikel aufnehmen / ändern"_dos));
    });
    flow.press(keys::escape);
    flow.run();

    ArticleRecord expected = blankArticle();
    expected.articleNumber = fitField("1", 13);
    expected.package1 = fitField("0805", 14);
    expected.value1 = fitField("10k", 14);
    expected.description1 = fitField("Widerstand", 30);
    expected.tag = "ST29";
    expected.assemblyPrice = 0.05f;
    expected.supplier1 = fitField("Reichelt", 15);
    expected.orderNumber1 = fitField("1", 15);
    // 25 pieces at 1.20 make the stock value of 30.00 that the article menu shows at the end.
    expected.price1 = 1.2f;
    expected.quantity = 25;
    expected.location = fitField("A1", 5);
    EXPECT_EQ(flow.articleFile(), storedBytes(expected));
    // Back in the article menu, which shows the new stock value.
    EXPECT_EQ(flow.line(12), "           Lager-Artikel-Wert:         30.00 Euro   bei     1   'Artikel'");
}

TEST(ArticleForm, ProposesOneMoreThanTheLastArticleNumber) {
    // The proposal is a number plus one, not a text: "0815" loses its zero, "A12" counts as 0,
    // "-3.5" gives "-2.5", and 9999999 + 1 has eight digits and turns to "1E+07".
    const std::pair<std::string, std::string> cases[] = {
        {"0815", "816"}, {"A12", "1"}, {"9999999", "1E+07"}, {"816", "817"}, {"-3.5", "-2.5"},
    };
    for (const auto& [last, proposalText] : cases) {
        const std::string& proposal = proposalText;  // captured below, which a structured binding cannot be
        SCOPED_TRACE("last number \"" + last + "\"");
        ArticleFlow flow;
        // The first record already has the number proposed: numbers are not checked.
        flow.store({fullArticle("816"), fullArticle(last)});
        flow.openForm();
        flow.type("\r");
        flow.check([&] {
            // Two records are stored, so the new one will be number 3.
            EXPECT_EQ(flow.cells(3, 50, 3), " 3 ");
            EXPECT_EQ(flow.cells(4, 27, 13), fitField(proposal, 13));
        });
        // Passes both package steps and types a value, without which F1 would be refused.
        flow.type("\r" "\r" "v");
        flow.press(keys::f1);  // saves at once: the new article starts from the last record with its own number
        flow.type("j");
        flow.run();
        ArticleRecord expected = startedFrom(fullArticle(last), proposal);
        expected.value1 = fitField("v", 14);
        EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("816")) + storedBytes(fullArticle(last)) +
                                          storedBytes(expected));
    }
}

TEST(ArticleForm, ShowsAFoundArticleAtItsColumns) {
    ArticleFlow flow;
    ArticleRecord article = fullArticle("1001");
    article.quantity = -3;
    // The first number differs from the one searched in its last digit alone, so the search has to
    // compare the whole number and go on to record 2.
    flow.store({fullArticle("1000"), article});
    flow.openForm();
    flow.type("1001\r");
    flow.check([&] {
        EXPECT_EQ(flow.line(3), "");  // a found article shows no record number
        EXPECT_EQ(flow.line(4), "  Artikel - Nummer      : 1001");
        EXPECT_EQ(flow.line(7), "  Gehäuse (zur Auswahl) : R0805"_dos);
        EXPECT_EQ(flow.line(9), "  Artikel - Wert (Value): 4k7");
        EXPECT_EQ(flow.line(10), "  Artikel - Wert (z.A.) : 4,7k");
        EXPECT_EQ(flow.line(12), "  Artikelbezeichnung 1  : Widerstand 4,7 kOhm");
        EXPECT_EQ(flow.line(13), "  Artikelbezeichnung 2  : Metallfilm 1%");
        EXPECT_EQ(flow.line(14), placed({{3, "Lager-Ort             : B12"}, {43, "Menge :"}, {52, "-3"}}));
        EXPECT_EQ(flow.line(16), "  Bestückungs-Preis     :   0.05"_dos);
        // A found article shows its order numbers from column 40, while the step that edits them
        // works in columns 35 to 49 and leaves its text at 35.
        EXPECT_EQ(flow.line(18), placed({{3, "Lieferant 1 :"}, {17, "Reichelt"}, {40, "SMD-0805 4,7K"}, {64, "  0.25"}}));
        EXPECT_EQ(flow.line(19), placed({{3, "Lieferant 2 :"}, {17, "Conrad"}, {40, "403946"}, {64, "  0.50"}}));
        EXPECT_EQ(flow.line(20), placed({{3, "Lieferant 3 :"}, {17, "Farnell"}, {40, "9233440"}, {64, "  1.75"}}));
        // The first step edits the package, right-aligned in its field.
        EXPECT_EQ(flow.cells(6, 27, 14), "          0805");
        EXPECT_EQ(flow.colours(6).substr(26, 14), std::string(14, 'b'));
    });
    flow.press(keys::escape);
    flow.run();
}

TEST(ArticleForm, SaAndTheRecordNumberOpensThatRecord) {
    std::vector<ArticleRecord> records;
    // Package 2 is "P" and the record number, so row 7 tells which record was opened. With 8
    // records a new article is number 9.
    for (int r = 1; r <= 8; ++r) {
        records.push_back(fullArticle("N" + std::to_string(r)));
        records.back().package2 = fitField("P" + std::to_string(r), 14);
    }
    struct Case {
        std::string typed;
        std::string row4;  // the article number shown
        std::string row3;  // the record number of a new article
        std::string package2;
    };
    // The blank decides: "sa 7" opens record 7, while "sa7" is an ordinary article number that no
    // record has and so begins a new article.
    const Case cases[] = {
        {"sa 7", "N7", "", "P7"},
        {"sa7", "sa7", " 9", ""},  // a new article: only its number and record are shown
        {"N3", "N3", "", "P3"},
        {" N3  ", "N3", "", "P3"},  // a number is found without the blanks typed around it
        {"  ", "1", " 9", ""},      // blanks alone: the next free number
        {"1234567890123", "1234567890123", " 9", ""},  // a new number of the full width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ArticleFlow flow;
        flow.store(records);
        const std::string before = flow.articleFile();
        flow.openForm();
        flow.type(c.typed + "\r");
        flow.check([&] {
            EXPECT_EQ(flow.line(4), "  Artikel - Nummer      : " + c.row4);
            // The record number of a new article stands at column 50, ten cells into this cut. For
            // a found article both sides trim to nothing.
            EXPECT_EQ(trimBlanks(flow.cells(3, 40, 20), Trim::Right), trimBlanks("          " + c.row3, Trim::Right));
            EXPECT_EQ(trimBlanks(flow.row(7), Trim::Right),
                      trimBlanks(std::string("  Gehäuse (zur Auswahl) : "_dos) + c.package2, Trim::Right));
        });
        flow.press(keys::escape);
        flow.run();
        // Looking at an article or beginning a new one and leaving with Esc must not touch the
        // file.
        EXPECT_EQ(flow.articleFile(), before);
    }
}

TEST(ArticleForm, EmptyPromptFindsABlankArticleNumber) {
    ArticleFlow flow;
    // An empty entry is searched like any other number, and this record with a blank one is its
    // match. The next free number comes up when no record has a blank number.
    ArticleRecord blank = fullArticle("");
    blank.package2 = fitField("BLANK", 14);
    flow.store({fullArticle("1"), blank, fullArticle("3")});
    const std::string before = flow.articleFile();
    flow.openForm();
    flow.type("\r");
    flow.check([&] {
        EXPECT_EQ(flow.line(3), "");
        EXPECT_EQ(flow.line(4), "  Artikel - Nummer      :");
        EXPECT_EQ(flow.line(7), "  Gehäuse (zur Auswahl) : BLANK"_dos);
    });
    // A found article that has its value is saved from step 1 without passing the other steps.
    flow.press(keys::f1);
    flow.type("J");  // written over its own record, unchanged
    flow.press(keys::escape);
    flow.run();
    EXPECT_EQ(flow.articleFile(), before);
}

TEST(ArticleForm, EmptyValueIsRefusedWithMessageAndTone) {
    struct Case {
        std::string name;
        std::string leave;  // the key that leaves step 3 after the refusal
        std::string_view status;  // what the status bar then shows
        // Two refusals come before the leaving key, each with a tone; F1 on the still empty value
        // is refused a third time.
        std::size_t tones = 2;
    };
    const Case cases[] = {
        {"cursor up", keys::up, "   mögliche zweite Gehäuse-Eingabe (Package)"_dos},
        {"F1 takes the empty value as Enter does", keys::f1, valueMissing, 3},
        {"Esc", keys::escape, ""},
        {"a value", "10k\r", "   mögliche zweite Wert-Eingabe (PValue)"_dos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleFlow flow;
        flow.openForm();
        flow.type("\r" "\r" "\r");  // number, package 1, package 2
        flow.check([&] { EXPECT_EQ(flow.status(), "   Value, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos); });
        flow.type("\r");
        // Nothing has been saved and the cursor has not moved on: the check finds step 3 open
        // again, its field blank and blue.
        flow.check([&] {
            EXPECT_EQ(flow.status(), valueMissing);
            ASSERT_EQ(flow.terminal.tones().size(), 1u);
            EXPECT_EQ(flow.terminal.tones()[0], (Tone{1320, 275}));
            EXPECT_EQ(flow.cells(9, 27, 14), std::string(14, ' '));
            EXPECT_EQ(flow.colours(9).substr(26, 14), std::string(14, 'b'));  // step 3 again
        });
        flow.type("\r");
        flow.check([&] {
            EXPECT_EQ(flow.status(), valueMissing);  // kept while the value is corrected
            EXPECT_EQ(flow.terminal.tones().size(), 2u);
        });
        // Extended keys go in through press(), plain characters through type().
        if (keys::isExtended(c.leave))
            flow.press(c.leave);
        else
            flow.type(c.leave);
        flow.check([&] {
            // Esc leads out to the article menu, which is known by its row 6, not by a status
            // text.
            if (c.leave == keys::escape)
                EXPECT_EQ(flow.line(6), "           Artikel ...");
            else
                EXPECT_EQ(flow.status(), c.status);
            EXPECT_EQ(flow.terminal.tones().size(), c.tones);
        });
        // The refusal stays on the status bar as long as step 3 goes on; leaving the step and
        // coming back brings its ordinary text again.
        if (c.leave == keys::up) {
            flow.type("\r");  // back in step 3, whose own text shows again
            flow.check([&] { EXPECT_EQ(flow.status(), "   Value, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos); });
        }
        flow.run();
        // No article was stored beforehand, so an empty text here means that none of the ways out
        // has written a record.
        EXPECT_EQ(flow.articleFile(), "");
    }
}

TEST(ArticleForm, CursorUpInTheFirstStepDropsTheCycle) {
    // A found article: the changes are dropped, saving it afterwards writes it as it was.
    ArticleFlow changed;
    changed.store({fullArticle("1")});
    const std::string before = changed.articleFile();
    changed.openForm();
    // Changes package 1 and passes package 2, which leaves the form in step 3 with a change in its
    // buffer that is not saved.
    changed.type("1\r" "X\r" "\r");
    changed.press(keys::up);  // step 3 to step 2
    changed.press(keys::up);  // to step 1
    changed.press(keys::up);  // to the number prompt
    changed.check([&] {
        EXPECT_EQ(changed.status(), promptStatus);
        EXPECT_EQ(changed.line(6), "  Gehäuse (Package)     :"_dos);
        EXPECT_EQ(changed.colours(1), std::string(80, 'r'));
    });
    // Opens the same article again and saves it at once. If the dropped change were still in the
    // buffer, the X would now go into the file.
    changed.type("1\r");
    changed.press(keys::f1);
    changed.type("j");
    changed.run();
    EXPECT_EQ(changed.articleFile(), before);

    // A new article in an empty file: the number proposed is 1 again.
    ArticleFlow fresh;
    fresh.openForm();
    // The X goes into package 1 and step 2 is open, so two cursor ups are enough to reach the
    // prompt.
    fresh.type("\r" "X\r");
    fresh.press(keys::up);
    fresh.press(keys::up);
    fresh.type("\r");
    fresh.check([&] { EXPECT_EQ(fresh.cells(4, 27, 13), fitField("1", 13)); });
    fresh.type("\r" "\r" "v");
    fresh.press(keys::f1);
    fresh.type("j");
    fresh.run();
    // Package 1 is blank in the expected record: the X typed in the dropped cycle must not turn up
    // in the second one.
    ArticleRecord expected = blankArticle();
    expected.articleNumber = fitField("1", 13);
    expected.value1 = fitField("v", 14);
    expected.tag = "ST29";
    EXPECT_EQ(fresh.articleFile(), storedBytes(expected));
}

TEST(ArticleForm, F1StoresTheFieldBeingTypedThenSaves) {
    // A step, the field it edits and that field's width. The cases take in the widths 14, 30 and
    // 5.
    struct Case {
        int step;
        std::string ArticleRecord::*field;
        std::size_t width;
    };
    const Case cases[] = {{1, &ArticleRecord::package1, 14}, {3, &ArticleRecord::value1, 14},
                          {5, &ArticleRecord::description1, 30}, {7, &ArticleRecord::location, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        ArticleFlow flow;
        flow.store({fullArticle("1"), fullArticle("2")});
        flow.openForm();
        flow.type("2\r" + enters(c.step - 1));
        // Del empties the field first, so that "C9" stands there alone and not beside the stored
        // text.
        flow.press(keys::del);
        flow.type("C9");
        flow.press(keys::f1);
        flow.check([&] { EXPECT_EQ(flow.status(), "   Speichern (j/n) ?"); });
        flow.type("j");
        flow.run();
        ArticleRecord expected = fullArticle("2");
        // All fields but one equal the stored record, so an F1 that lost the typed text or put it
        // in another field fails.
        expected.*c.field = fitField("C9", c.width);
        EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("1")) + storedBytes(expected));
    }
}

// A new article saved with F1 before its value is typed would be a copy of
// the last record that no part list finds.
TEST(ArticleForm, NewArticleSavedAtOnceNeedsItsValueAndLeavesOutWhatItsStepsStartEmpty) {
    ArticleFlow flow;
    flow.store({fullArticle("5")});
    flow.openForm();
    flow.type("\r");
    // The package comes over from record 1 as "0805" and has to be cleared before another is
    // typed.
    flow.press(keys::del);
    flow.type("SOT23");
    flow.press(keys::f1);  // step 1: package 1 stored, but no value yet
    // Instead of the save question the form goes to step 3. What was typed in step 1 is kept and
    // shown in row 6.
    flow.check([&] {
        EXPECT_EQ(flow.status(), valueMissing);
        ASSERT_EQ(flow.terminal.tones().size(), 1u);
        EXPECT_EQ(flow.terminal.tones()[0], (Tone{1320, 275}));
        EXPECT_EQ(flow.line(6), "  Gehäuse (Package)     : SOT23"_dos);
        EXPECT_EQ(flow.colours(9).substr(26, 14), std::string(14, 'b'));  // step 3
    });
    // Gives the value in step 3 and passes step 4, which leaves step 5, the first description.
    flow.type("10k" "\r" "\r");
    flow.press(keys::del);
    flow.type("Transistor");
    flow.press(keys::f1);  // step 5
    flow.check([&] {
        EXPECT_EQ(flow.status(), "   Speichern (j/n) ?");
        // Still the one tone of the first F1: with a value in place the second F1 goes straight to
        // the question.
        EXPECT_EQ(flow.terminal.tones().size(), 1u);
    });
    flow.type("j");
    flow.run();
    // The last number was 5, so the new article gets 6. Second package, second value and second
    // description stay blank although their steps were not all visited.
    ArticleRecord expected = startedFrom(fullArticle("5"), "6");
    expected.package1 = fitField("SOT23", 14);
    expected.value1 = fitField("10k", 14);
    expected.description1 = fitField("Transistor", 30);
    EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("5")) + storedBytes(expected));
}

// A field passed with Enter keeps the stored value bit for bit, also what
// its editor shows rounded (a third decimal, a price of eight digits).
TEST(ArticleForm, FieldsPassedKeepTheirStoredValues) {
    ArticleFlow flow;
    ArticleRecord article = fullArticle("1");
    article.assemblyPrice = 0.125f;
    // 12345678 lies below 2 to the 24th, so a single holds it exactly and any loss comes from the
    // editor.
    article.price1 = 12345678;
    article.price2 = 0.005f;
    article.quantity = 12345678;
    flow.store({article});
    const std::string before = flow.articleFile();
    flow.openForm();
    // 18 Enters pass all the steps, the price of the third supplier last, and bring up the save
    // question.
    flow.type("1\r" + enters(18));
    flow.check([&] { EXPECT_EQ(flow.status(), "   Speichern (j/n) ?"); });
    flow.type("j");
    flow.run();
    EXPECT_EQ(flow.articleFile(), before);
}

TEST(ArticleForm, EmptySupplierClearsItsDataAndTheSuppliersAfterIt) {
    const std::string blank(15, ' ');
    for (const int supplier : {1, 2, 3}) {
        for (const std::string answer : {"j", "N"}) {
            SCOPED_TRACE("supplier " + std::to_string(supplier) + " answer " + answer);
            ArticleFlow flow;
            flow.store({fullArticle("1"), fullArticle("2")});
            const std::string before = flow.articleFile();
            flow.openForm();
            // 9 Enters pass the steps before the suppliers, and each supplier has three steps:
            // name, order number and price. Supplier 1 is therefore step 10, supplier 2 step 13
            // and supplier 3 step 16.
            flow.type("2\r" + enters(9) + enters(3 * (supplier - 1)));  // up to the supplier's step
            flow.press(keys::del);
            // An empty supplier name skips its order number, its price and the suppliers after it,
            // and asks at once whether to save.
            flow.type("\r");
            flow.check([&] { EXPECT_EQ(flow.status(), "   Speichern (j/n) ?"); });
            flow.type(answer);
            if (answer == "N") {
                // After "N" the message waits for a key, and that key is used up by it: F1 here
                // neither saves nor reaches the prompt as input.
                flow.check([&] { EXPECT_EQ(flow.status(), "   Artikel wurde nicht gespeichert !  Weiter mit Taste"); });
                flow.press(keys::f1);  // any key
                flow.check([&] { EXPECT_EQ(flow.status(), promptStatus); });
            }
            flow.run();
            if (answer == "N") {
                EXPECT_EQ(flow.articleFile(), before);
                continue;
            }
            // The suppliers before the emptied one keep their data: with supplier 2 emptied,
            // supplier 1 still has its name, order number and price.
            ArticleRecord expected = fullArticle("2");
            if (supplier == 1) {
                expected.supplier1 = expected.supplier2 = expected.supplier3 = blank;
                expected.orderNumber1 = expected.orderNumber2 = expected.orderNumber3 = blank;
                expected.price1 = expected.price2 = expected.price3 = 0;
            } else if (supplier == 2) {
                expected.supplier2 = expected.supplier3 = blank;
                expected.orderNumber2 = expected.orderNumber3 = blank;
                expected.price2 = expected.price3 = 0;
            } else {
                expected.supplier3 = expected.orderNumber3 = blank;
                expected.price3 = 0;
            }
            EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("1")) + storedBytes(expected));
        }
    }
}

TEST(ArticleForm, NewArticleStartsFromTheLastRecordStepByStep) {
    ArticleFlow flow;
    ArticleRecord last = fullArticle("6");
    // No step of the form edits the change date or rZahl. Setting them apart from fullArticle's
    // values shows that the new record takes them from the last record and not from record 1.
    last.changeDate = "24.12.05";
    last.rZahl = -4;
    flow.store({fullArticle("5"), last});
    flow.openForm();
    flow.type("\r");
    const std::string_view moveOn = "   Weiter mit RETURN, abb. mit Esc, löschen mit Löschpfeil nach links"_dos;
    // Each step's status text, and the key that leaves it.
    const std::pair<std::string_view, std::string> steps[] = {
        {"   Package, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos, "\r"},
        {"   mögliche zweite Gehäuse-Eingabe (Package)"_dos, "\r"},
        {"   Value, siehe EAGLE Part-List (bitte Groß- und Kleinschreibung beachten!)"_dos, "10k\r"},
        {"   mögliche zweite Wert-Eingabe (PValue)"_dos, "\r"},
        {moveOn, "\r"},
        {"", "\r"},
        {moveOn, "\r"},
        {moveOn, "\r"},
        {"   mögliche Bestückungskosten"_dos, "\r"},
        {"   möglicher 1. Lieferant, leeres Feld = speichern j/n"_dos, "\r"},
        {"   Bestell-Nummer des 1. Lieferanten", "\r"},
        {"   Preis des 1. Lieferanten", "\r"},
        {"   zweiter möglicher Lieferant, leeres Feld = speichern j/n"_dos, "\r"},
        {"   Bestell-Nummer des 2. Lieferanten", "\r"},
        {"   Preis des 2. Lieferanten", "\r"},
        {"   dritter möglicher Lieferant, leeres Feld = speichern j/n"_dos, "\r"},
        {"   Bestell-Nummer des 3. Lieferanten", "\r"},
        {"   Preis des 3. Lieferanten   .25", "\r"},
    };
    int step = 0;
    for (const auto& [statusText, key] : steps) {
        ++step;
        const std::string_view status = statusText;  // captured below, which a structured binding cannot be
        // status and step are captured by value because the check runs later, inside run(); by
        // then the loop is over and a reference to step would read 18 in every check. It is queued
        // before the key that leaves the step.
        flow.check([&flow, status, step] {
            EXPECT_EQ(flow.status(), status) << "step " << step;
            EXPECT_EQ(runColour(flow.shown(), 25, 1, 80), "7/1") << "step " << step;
        });
        flow.type(key);
    }
    flow.check([&] {
        EXPECT_EQ(flow.status(), "   Speichern (j/n) ?");
        // The quantity of 120 is not taken over, while the price of the last record is; order
        // number 1, left empty, shows the new article's own number 7.
        EXPECT_EQ(flow.cells(14, 49, 7), "      0");
        EXPECT_EQ(flow.cells(18, 60, 10), "      0.25");
        EXPECT_EQ(flow.cells(18, 35, 15), "7              ");
    });
    flow.type("j");
    flow.run();

    ArticleRecord expected = last;
    expected.articleNumber = fitField("7", 13);
    expected.package2 = fitField("", 14);
    expected.value1 = fitField("10k", 14);
    expected.value2 = fitField("", 14);
    expected.description2 = fitField("", 30);
    expected.quantity = 0;
    expected.orderNumber1 = fitField("7", 15);
    expected.orderNumber2 = fitField("", 15);
    expected.orderNumber3 = fitField("", 15);
    // An ASSERT, because substr throws when it starts beyond the end of a shorter file.
    ASSERT_EQ(flow.articleFile().size(), 3 * articleRecordSize);
    EXPECT_EQ(flow.articleFile().substr(2 * articleRecordSize), storedBytes(expected));
    const ArticleRecord written = stored(flow, 3);
    EXPECT_EQ(written.changeDate, "24.12.05");
    EXPECT_EQ(written.rZahl, -4);
}

TEST(ArticleForm, StepsThatStartEmptyForANewArticleStartEmptyAgainAfterCursorUp) {
    ArticleFlow flow;
    flow.store({fullArticle("5")});
    flow.openForm();
    // Takes the next number, passes package 1 and stores "XY" as package 2, which leads to step 3.
    flow.type("\r" "\r" "XY\r");
    flow.press(keys::up);  // from step 3: value 1 shows what the buffer holds, empty for a new article
    flow.check([&] {
        EXPECT_EQ(flow.line(9), "  Artikel - Wert (Value):");
        EXPECT_EQ(flow.cells(7, 27, 14), std::string(14, ' '));  // package 2 starts empty again
        EXPECT_EQ(flow.colours(7).substr(26, 14), std::string(14, 'b'));
    });
    // Package 2 is passed empty, so the XY typed before is gone. After the value four Enters pass
    // steps 4 to 7 and open the quantity, step 8.
    flow.type("\r" "v\r" + enters(4));  // package 2 left empty, value, steps 4 to 7
    flow.press(keys::up);                // from the quantity: the buffer's quantity shows
    flow.check([&] { EXPECT_EQ(flow.cells(14, 49, 7), "      0"); });
    flow.type("\r" "\r");  // location, quantity (empty again: 0)
    flow.check([&] { EXPECT_EQ(flow.cells(14, 49, 7), "      0"); });
    // The form is in step 9, the assembly price. Had Esc left the form here, the Enter after it
    // would not lead to the first supplier.
    flow.press(keys::escape);  // price steps ignore Esc
    flow.type("\r");
    flow.check([&] { EXPECT_EQ(flow.status(), "   möglicher 1. Lieferant, leeres Feld = speichern j/n"_dos); });
    // Cursor up passes over the price in step 9 and goes from step 10 to step 8, a step where Esc
    // does leave.
    flow.press(keys::up);  // back from the first supplier to the quantity
    flow.check([&] { EXPECT_EQ(flow.status(), "   Weiter mit RETURN, abb. mit Esc, löschen mit Löschpfeil nach links"_dos); });
    flow.press(keys::escape);
    flow.run();
    EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("5")));
}

// The cells of the field being edited: blue, the price field's input marker blinking.
std::string editedRun(const ArticleFlow& flow, int row, int column, int length) {
    std::string map = flow.colours(row);
    // The blinking marker has a colour letter of its own; counted as blue it does not split the
    // field into two runs.
    for (char& c : map) c = c == 'k' ? 'b' : c;
    const std::size_t first = map.find('b');
    if (first == std::string::npos) return "none";
    const std::size_t end = map.find_first_not_of('b', first);
    const std::size_t last = end == std::string::npos ? 80 : end;
    // Looks at the first blue run in the row and returns a text rather than a bool, so that a
    // failure names the cells found.
    if (first != static_cast<std::size_t>(column - 1) || last - first != static_cast<std::size_t>(length))
        return "cells " + std::to_string(first + 1) + " to " + std::to_string(last);
    return "field";
}

TEST(ArticleForm, EachStepEditsItsFieldAndCursorUpLeadsBackToItsStep) {
    struct Step {
        int row, column, length;
        // The step that cursor up leads to, counted from 1. The price steps 9, 12, 15 and 18 have
        // 0 and are not tried; from a supplier's name it goes to the name of the supplier before,
        // as 13 to 10.
        int back;  // 0: none
    };
    const Step steps[] = {
        {6, 27, 14, 0},  {7, 27, 14, 1},  {9, 27, 14, 2},  {10, 27, 14, 3},  {12, 27, 30, 4},  {13, 27, 30, 5},
        {14, 27, 5, 6},  {14, 49, 7, 7},  {16, 27, 10, 0}, {18, 17, 15, 8},  {18, 35, 15, 10}, {18, 60, 10, 0},
        {19, 17, 15, 10}, {19, 35, 15, 13}, {19, 60, 10, 0}, {20, 17, 15, 13}, {20, 35, 15, 16}, {20, 60, 10, 0},
    };
    for (int step = 1; step <= 18; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const Step& s = steps[step - 1];
        // A fresh program for each step, so that the way back from one step cannot disturb the way
        // to the next.
        ArticleFlow flow;
        flow.store({fullArticle("5")});
        flow.openForm();
        flow.type("\r");
        // Step 3 starts empty for a new article and refuses an empty value, so it needs a text
        // where the other steps take a bare Enter.
        for (int earlier = 1; earlier < step; ++earlier) flow.type(earlier == 3 ? "v\r" : "\r");
        flow.check([&] { EXPECT_EQ(editedRun(flow, s.row, s.column, s.length), "field"); });
        if (s.back != 0) {
            flow.press(keys::up);
            const Step& target = steps[s.back - 1];
            flow.check([&] { EXPECT_EQ(editedRun(flow, target.row, target.column, target.length), "field") << "back"; });
        }
        flow.run();
    }
}

TEST(ArticleForm, EmptyOrderNumberOneTakesTheNumberAsTyped) {
    ArticleFlow flow;
    flow.openForm();
    // The blanks around 12 are dropped for the article number but kept in what order number 1
    // later takes, as the two checks at the end show.
    flow.type(" 12 \r");
    flow.check([&] { EXPECT_EQ(flow.cells(4, 27, 14), "12            "); });
    // Two package steps, the value, then five Enters for steps 4 to 8 and one for the assembly
    // price.
    flow.type("\r" "\r" "v\r" + enters(5) + "\r");  // steps 1 to 9
    flow.type("S");
    flow.press(keys::f1);    // F1 in a supplier step moves on like Enter
    // Cursor down moves on as Enter does, and the empty field takes the number just the same.
    flow.press(keys::down);  // order number 1 left empty
    flow.type("\r" "T");     // price 1, supplier 2
    flow.press(keys::f1);
    flow.press(keys::f1);    // order number 2 left empty
    flow.type("\r" "\r");    // price 2, no third supplier
    flow.type("J");
    flow.run();
    const ArticleRecord written = stored(flow, 1);
    EXPECT_EQ(written.articleNumber, fitField("12", 13));
    EXPECT_EQ(written.orderNumber1, fitField(" 12 ", 15));
    EXPECT_EQ(written.supplier2, fitField("T", 15));
    // Order number 2 stays blank: the article number fills in for the first supplier alone.
    EXPECT_EQ(written.orderNumber2, std::string(15, ' '));
    EXPECT_EQ(written.tag, "ST29");
}

TEST(ArticleForm, EscLeavesWithoutWritingFromThePromptAndTheFields) {
    // The keys lead to the step named: 3 Enters after the number to step 4, 7 to the quantity in
    // step 8, and 15 to the third supplier in step 16.
    const std::pair<std::string, std::string> cases[] = {
        {"number prompt", ""}, {"step 1", "1\r"}, {"step 4", "1\r" + enters(3)}, {"quantity", "1\r" + enters(7)},
        {"supplier 3", "1\r" + enters(15)},
    };
    for (const auto& [name, keysBefore] : cases) {
        SCOPED_TRACE(name);
        ArticleFlow flow;
        flow.store({fullArticle("1")});
        const std::string before = flow.articleFile();
        flow.openForm();
        // The Z is still in the open field when Esc comes, so a typed character must be dropped as
        // well.
        flow.type(keysBefore + "Z");
        flow.press(keys::escape);
        flow.check([&] {
            EXPECT_EQ(flow.line(6), "           Artikel ...");
            // Compares the first 30 cells, up to the colon, and leaves out the amount and count
            // that follow.
            EXPECT_EQ(flow.line(12).substr(0, 30), "           Lager-Artikel-Wert:");
        });
        flow.run();
        EXPECT_EQ(flow.articleFile(), before);
    }
}

TEST(ArticleForm, SaveQuestionTakesJOrNInEitherCaseAndDropsOtherKeys) {
    const std::pair<std::string, bool> cases[] = {{"j", true}, {"J", true}, {"n", false}, {"N", false}};
    for (const auto& [answer, written] : cases) {
        SCOPED_TRACE(answer);
        ArticleFlow flow;
        flow.openForm();
        flow.type("\r" "\r" "\r" "v");
        flow.press(keys::f1);
        // Letters, a blank, Enter, Esc and F1 all reach the question and none of them answers it;
        // a default on Enter or Esc would fail the check after them.
        flow.type("xy \r");
        flow.press(keys::escape);
        flow.press(keys::f1);
        flow.check([&] { EXPECT_EQ(flow.status(), "   Speichern (j/n) ?"); });
        // The blank after the answer serves as the key that the "not saved" message waits for;
        // after "j" it merely lands in the number prompt.
        flow.type(answer + " ");
        flow.run();
        // One record or none: a file of two records would show that the answer had been taken
        // twice.
        EXPECT_EQ(flow.articleFile().size(), written ? articleRecordSize : 0u);
    }
}

TEST(ArticleForm, DamagedRecordMetByTheSearchEndsTheProgramAndWritesNothing) {
    ArticleFlow flow;
    ArticleRecord damaged = fullArticle("A2");
    // The search for A3 starts at record 1 and meets this record on the way, although it is not
    // the one asked for.
    damaged.tag = "XXXX";
    flow.store({fullArticle("A1"), damaged, fullArticle("A3")});
    const std::string before = flow.articleFile();
    flow.openForm();
    flow.type("A3\r");
    flow.run();
    // Set on a ProgramEnd alone, so a script that merely ran out of keys fails here instead of
    // reading an empty optional.
    ASSERT_TRUE(flow.programEnd.has_value());
    EXPECT_EQ(*flow.programEnd, "StArti32.txt: Datensatz 2 ist beschädigt (ohne Kennung \"ST29\"), das Programm wurde "
                                "beendet; es wurde nichts geschrieben."_dos);
    EXPECT_EQ(flow.articleFile(), before);
}

TEST(ArticleForm, ChangedArticleIsWrittenOverItsRecord) {
    ArticleFlow flow;
    // Records on both sides of the changed one show that it is written in its place and that the
    // file keeps its length.
    flow.store({fullArticle("1"), fullArticle("2"), fullArticle("3")});
    flow.openForm();
    // 6 Enters after the number open step 7, the location.
    flow.type("2\r" + enters(6));
    flow.press(keys::del);
    flow.type("C7\r");           // location
    flow.type("\b\b\b\b-5\r");  // the quantity 120 (" 120") becomes -5
    flow.type("2,50\r");         // assembly price
    flow.press(keys::f1);        // F1 in a supplier step: on to the order number
    flow.press(keys::del);
    // For a found article too an empty order number 1 takes the article number, here "2" in place
    // of the stored "SMD-0805 4,7K".
    flow.type("\r");             // order number 1 empty: the number as typed
    flow.press(keys::escape);    // the price step ignores Esc and letters
    // The letter is dropped and Enter passes the price, so price 1 keeps its 0.25 in the expected
    // record.
    flow.type("n\r");
    flow.check([&] { EXPECT_EQ(flow.status(), "   zweiter möglicher Lieferant, leeres Feld = speichern j/n"_dos); });
    flow.press(keys::f1);
    // Order number 2, price 2 and the name of supplier 3 are passed unchanged, which opens step
    // 17.
    flow.type(enters(3));
    flow.check([&] { EXPECT_EQ(flow.status(), "   Bestell-Nummer des 3. Lieferanten"); });
    // The last order number and price, then the answer to the save question.
    flow.type(enters(2) + "j");
    flow.run();
    ArticleRecord expected = fullArticle("2");
    expected.location = fitField("C7", 5);
    expected.quantity = -5;
    expected.assemblyPrice = 2.5f;
    expected.orderNumber1 = fitField("2", 15);
    EXPECT_EQ(flow.articleFile(), storedBytes(fullArticle("1")) + storedBytes(expected) + storedBytes(fullArticle("3")));
}

}  // namespace
