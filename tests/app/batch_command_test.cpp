// The command lines of the batch commands: what they ask for, and the lines
// refused as usage errors.

#include "app/batch_command.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

// Each row is parsed without running the command, and every field of the result is compared, so an
// option that spills into another field shows up as well.
TEST(BatchCommandTest, Accepted) {
    struct Case {
        std::vector<std::string> arguments;
        BatchCommand::Kind kind;
        std::string partList;
        float orderFactor;
        // Empty when --werte is not given, which is distinct from a file name that happens to be
        // empty.
        std::optional<std::string> valuesFile;
        std::vector<std::string> directories;
        bool probe;
        bool putBack = false;
    };
    using enum BatchCommand::Kind;
    // The rows pin these rules: options may stand before or after the name, a value may follow as
    // its own argument or after "=", and -C also takes it attached. Repeated -C options collect in
    // order, so -Ca -C b gives a, b. The ending .txt is dropped in either case. After "--" even
    // --help is a name. For liste the factor may have a comma, a sign or an exponent, and both 0
    // and an empty text give 1.
    const Case cases[] = {
        {{"liste", "NETZ"}, List, "NETZ", 1, {}, {}, false},
        {{"liste", "--faktor", "3", "netzteil", "--werte", "w.txt", "-C", "demo"}, List, "netzteil", 3, "w.txt", {"demo"}, false},
        {{"abbuchen", "NETZ.TXT", "--probe", "-Ca", "-C", "b", "--faktor=12"}, Book, "NETZ", 12, {}, {"a", "b"}, true},
        {{"abbuchen", "--faktor", "99999", "PLATINE1.txt", "--zurueck"}, Book, "PLATINE1", 99999, {}, {}, false, true},
        {{"abbuchen", "--faktor", "1", "P"}, Book, "P", 1, {}, {}, false},
        {{"liste", "--faktor", "2,5", "N"}, List, "N", 2.5f, {}, {}, false},
        {{"liste", "--faktor", "0", "N"}, List, "N", 1, {}, {}, false},
        {{"liste", "--faktor", "", "MÜLL"}, List, std::string("MÜLL"_dos), 1, {}, {}, false},
        {{"liste", "--faktor", "-.5", "--werte=x", "N"}, List, "N", -0.5f, "x", {}, false},
        {{"liste", "--faktor", "1e1", "N"}, List, "N", 10, {}, {}, false},
        {{"abbuchen", "--probe", "--", "-x"}, Book, "-x", 1, {}, {}, true},
        {{"liste", "--faktor", "2", "--", "--help"}, List, "--help", 2, {}, {}, false},
        // Long names, as the screen takes them when the file exists.
        {{"liste", "NEUNZEICH.txt"}, List, "NEUNZEICH", 1, {}, {}, false},
    };
    for (const Case& c : cases) {
        // Names the row by its second argument, so a row needs at least two.
        SCOPED_TRACE(c.arguments[1]);
        const BatchParse parse = parseBatchCommand(c.arguments);
        // Has to end the test on failure, since the lines below dereference the command; the
        // refusal is printed as the reason.
        ASSERT_TRUE(parse.command) << parse.refusal;
        EXPECT_EQ(parse.command->kind, c.kind);
        EXPECT_EQ(parse.command->partList, c.partList);
        EXPECT_EQ(parse.command->orderFactor, c.orderFactor);
        EXPECT_EQ(parse.command->valuesFile, c.valuesFile);
        EXPECT_EQ(parse.command->directories, c.directories);
        EXPECT_EQ(parse.command->probe, c.probe);
        EXPECT_EQ(parse.command->putBack, c.putBack);
        EXPECT_FALSE(parse.command->help);
    }
    // Help wins over the rest of the line: the unknown option after it is not refused, and neither
    // call needs the name of a part list.
    EXPECT_TRUE(parseBatchCommand({"abbuchen", "--help", "--unbekannt"}).command->help);
    EXPECT_TRUE(parseBatchCommand({"liste", "-h"}).command->help);
    // A path (it holds a '/') is kept as given, also with characters CP437 lacks.
    const BatchParse path = parseBatchCommand({"liste", "../board/€.kicad_sch"});
    ASSERT_TRUE(path.command);
    // The path keeps its UTF-8 form so that the file can be opened, while partList is the DOS
    // form, in which the euro sign becomes a question mark. A plain name such as NETZ leaves the
    // path unset.
    EXPECT_EQ(path.command->partListPath, "../board/€.kicad_sch");
    EXPECT_EQ(path.command->partList, "../board/?.kicad_sch");
    EXPECT_FALSE(parseBatchCommand({"liste", "NETZ"}).command->partListPath);
    EXPECT_TRUE(isBatchCommand("liste"));
    EXPECT_TRUE(isBatchCommand("abbuchen"));
    // Command names are matched with their case.
    EXPECT_FALSE(isBatchCommand("Liste"));
}

TEST(BatchCommandTest, Refused) {
    // The message and the argument it quotes are kept apart: refusal ends just before the quoted
    // text, and argument is empty where the message quotes nothing.
    struct Case {
        std::vector<std::string> arguments;
        std::string refusal;
        std::string argument;
    };
    // Several rows are near neighbours of accepted ones. 1e99 is well formed but too large for a
    // float, 2,5,1 has one comma too many, and ".txt" has nothing left once the ending is dropped.
    // A€ is refused where the same character in a path is accepted, because a plain name has to
    // exist in the DOS character set.
    const Case cases[] = {
        {{"liste"}, "liste: der Name der Stückliste fehlt.", ""},
        {{"liste", "A", "B"}, "liste: nur eine Stückliste je Aufruf, nicht auch ", "B"},
        {{"liste", "A", "--faktor"}, "Die Option --faktor braucht eine Zahl.", ""},
        {{"liste", "A", "--faktor", "drei"}, "Der Bestell-Faktor ist keine Zahl: ", "drei"},
        {{"liste", "A", "--faktor", "2,5,1"}, "Der Bestell-Faktor ist keine Zahl: ", "2,5,1"},
        {{"liste", "A", "--faktor", "2.5,1"}, "Der Bestell-Faktor ist keine Zahl: ", "2.5,1"},
        {{"liste", "A", "--faktor=3x"}, "Der Bestell-Faktor ist keine Zahl: ", "3x"},
        {{"liste", "A", "--faktor", "1e99"}, "Der Bestell-Faktor ist keine Zahl: ", "1e99"},
        {{"liste", "A", "--werte"}, "Die Option --werte braucht eine Datei.", ""},
        {{"liste", "A", "--zurueck"}, "Unbekannte Option für liste: ", "--zurueck"},
        {{"abbuchen", "A", "-C"}, "Die Option -C braucht ein Verzeichnis.", ""},
        {{"liste", "A", "--probe"}, "Unbekannte Option für liste: ", "--probe"},
        {{"abbuchen", "-x", "A"}, "Unbekannte Option für abbuchen: ", "-x"},
        {{"liste", "--", "A", "--probe"}, "liste: nur eine Stückliste je Aufruf, nicht auch ", "--probe"},
        {{"liste", "--"}, "liste: der Name der Stückliste fehlt.", ""},
        {{"liste", ".txt"}, "Der Name der Stückliste ist leer: ", ".txt"},
        {{"liste", "  "}, "Der Name der Stückliste ist leer: ", "  "},
        {{"liste", "A\u20AC"}, "Der Name der Stückliste hat Zeichen, die es im DOS-Zeichensatz nicht gibt: ", "A\u20AC"},
    };
    // A booking's factor is the number of boards: 0, a sign, a fraction or
    // more than 99999 would book what nobody meant.
    const std::string wholeFactor = "Der Faktor von abbuchen ist die Zahl der Platinen, eine ganze Zahl von 1 bis 99999: ";
    // Copied into a vector so that the factor rows, which share one message, can be added in a
    // loop.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Only plain digits count: 2.0 and 1e1 are refused although their values are whole, and liste
    // accepts 1e1 as 10. 100000 is the first number above the range. An empty factor is an error
    // here and does not fall back to 1, and x gets this message instead of the one for text that
    // is no number.
    for (const std::string factor : {"0", "-3", "+3", "2,5", "2.5", "2.0", "100000", "1e1", " 1 2 ", "", "x"})
        all.push_back({{"abbuchen", "A", "--faktor=" + factor}, wholeFactor, factor});
    for (const Case& c : all) {
        SCOPED_TRACE(c.refusal + c.argument);
        const BatchParse parse = parseBatchCommand(c.arguments);
        EXPECT_FALSE(parse.command);
        // The refusal is held in the DOS code page and has to be turned into UTF-8 for the
        // comparison. The quoted argument is compared as it stands, because it comes back just as
        // it was given, even with a character CP437 lacks.
        EXPECT_EQ(cp437::toUtf8(parse.refusal), c.refusal);
        EXPECT_EQ(parse.refusedArgument, c.argument);
    }
}

}  // namespace
