// XML netlists of KiCad 4, 6 and 8, and the flags and XML forms a small
// one shows.

#include "kicad/netlist.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "kicad/kicad_files.h"
#include "platform/failures.h"
#include "platform/file_io.h"

namespace {

// Checks the XML netlist reader on exported files and on short texts written in the tests.
// readFixture finds a file by name in the netlists folder and passes its path and content to
// readNetlist. The real files are checked by part count, source name and some fields, the short
// ones by flags, escapes and the reason of a refusal.
DesignParts readFixture(const std::string& name) {
    const auto path = kicadFixtures / "netlists" / name;
    return readNetlist(path, readWholeFile(path));
}

TEST(NetlistTest, ReadsTheRealNetlists) {
    SKIP_WITHOUT_KICAD_FIXTURES();
    const DesignParts spectrometer = readFixture("spectrometer_4.0.4_157comps_hier_multiunit.xml");
    EXPECT_EQ(spectrometer.parts.size(), 157u);
    int u2 = 0;
    // Adds each comparison as 0 or 1, so a second U2 would fail the test as well as a missing one.
    for (const DesignPart& part : spectrometer.parts) u2 += part.reference == "U2";
    EXPECT_EQ(u2, 1);

    const DesignParts picofx = readFixture("picofx_6.0.8_ohm.xml");
    ASSERT_EQ(picofx.parts.size(), 35u);
    EXPECT_EQ(picofx.sourceName, "pcb.kicad_sch");  // after the last '\'
    EXPECT_EQ(picofx.date, "2022-10-27 8:05:25 PM");
    EXPECT_EQ(picofx.parts[0].reference, "C1");
    EXPECT_EQ(picofx.parts[0].value, "100uF");
    EXPECT_EQ(picofx.parts[0].footprint, "Capacitor_SMD:C_0805_2012Metric_Pad1.18x1.45mm_HandSolder");
    int ohms = 0;
    // Compares with the Greek capital omega, U+03A9. The ohm sign U+2126 looks the same but has
    // other bytes and would not match.
    for (const DesignPart& part : picofx.parts) ohms += part.value == "330\u03A9";
    EXPECT_EQ(ohms, 10);

    const DesignParts raven = readFixture("raven_8.0.2_95comps.xml");
    EXPECT_EQ(raven.parts.size(), 95u);
    EXPECT_EQ(raven.sourceName, "kicad.kicad_sch");
}

TEST(NetlistTest, TakesFlagsEntitiesCdataAndAByteOrderMark) {
    // The text starts with the three bytes of a UTF-8 byte order mark. R2 needs CDATA because its
    // value would otherwise be read as a tag. R4 has "dnp" as the value of a property and not as
    // its name, so it must stay fitted.
    const std::string xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export version=\"E\">\n"
        "<design><source>/home/a/board.kicad_sch</source></design>\n<components>\n"
        "<comp ref=\"R1\"><value>10k &amp; 1%</value><footprint>R:R_0603</footprint></comp>\n"
        "<comp ref=\"R2\"><value><![CDATA[<4k7>]]></value><property name=\"dnp\"/></comp>\n"
        "<comp ref=\"R3\"><value>1k</value><property name=\"exclude_from_bom\"/></comp>\n"
        "<comp ref=\"R4\"><value>1k</value><property name=\"Sheetfile\" value=\"dnp\"/></comp>\n"
        "</components></export>\n";
    const DesignParts design = readNetlist("n.xml", xml);
    // R3 is left out of the list, so index 2 below is R4.
    EXPECT_EQ(referencesOf(design), "R1 R2 R4");
    EXPECT_EQ(design.parts[0].value, "10k & 1%");
    EXPECT_EQ(design.parts[1].value, "<4k7>");
    EXPECT_FALSE(design.parts[0].notFitted);
    EXPECT_TRUE(design.parts[1].notFitted);
    EXPECT_FALSE(design.parts[2].notFitted);
    EXPECT_EQ(design.parts[1].footprint, "");
    EXPECT_EQ(design.sourceName, "board.kicad_sch");
    EXPECT_EQ(design.date, "");  // the file's own time is taken then
}

TEST(NetlistTest, BrokenOrForeignXmlIsRefusedWithItsLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"<export>\n<components>\n<comp ref=\"R1\">\n</components></export>", "Zeile 4: kein gültiges XML"},
        {"<?xml version=\"1.0\"?>\n<netlist/>", "keine KiCad-Netzliste (kein <export>)"},
    };
    for (const auto& [xml, reason] : cases) {
        try {
            readNetlist("/p/n.xml", xml);
            ADD_FAILURE() << xml;
        } catch (const FileFailure& failure) {
            EXPECT_EQ(cp437::toUtf8(failure.what()), reason);
            EXPECT_EQ(failure.path, "/p/n.xml");
        }
    }
}

}  // namespace
