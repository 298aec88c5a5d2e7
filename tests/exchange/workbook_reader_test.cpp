// The workbook reader on a workbook as Excel writes one: the sheet named by
// the workbook's relationships (an absolute target), shared strings with
// rich-text runs and phonetic readings, inline strings, formula results,
// cells without references, escaped control characters and entities; and
// a workbook whose sheet or string table is not well-formed XML.

#include <gmock/gmock.h>
#include <zip.h>

#include "exchange/workbook_reader.h"
#include "platform/failures.h"
#include "support/temp_dir.h"

using ::testing::ElementsAre;

namespace {

// zip_source_buffer copies nothing when its last argument is 0, and the archive is written by
// zip_close, so the texts in entries must stay alive until then.
void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, text] : entries) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// A number cell gets a "#" in front, so that one list shows both the text and the kind of each
// cell.
std::vector<std::string> texts(const SheetRow& row) {
    std::vector<std::string> cells;
    for (const SheetCell& cell : row) cells.push_back((cell.number ? "#" : "") + cell.text);
    return cells;
}

TEST(WorkbookReader, ReadsTheFirstSheetAsExcelWritesIt) {
    TempDir dir;
    // The first sheet is named by rId7, which the relations below list after rId8; a reader taking
    // the first worksheet relation would get the empty "Zweite".
    const std::string workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Artikel" sheetId="1" r:id="rId7"/><sheet name="Zweite" sheetId="2" r:id="rId8"/></sheets></workbook>)";
    // Targets come in both forms: "/xl/worksheets/artikel.xml" counts from the root of the
    // archive, "texte.xml" from the workbook's directory xl.
    const std::string relations =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/zweite.xml"/>)"
        R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/artikel.xml"/>)"
        R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="texte.xml"/>)"
        R"(</Relationships>)";
    // The two runs of the second string join to " Gehäuse & Co", its leading blank kept and the
    // phonetic X left out. In the third, _x000D_ is an escaped CR, which makes CR LF with the line
    // break after it.
    const std::string strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
        R"(<si><t>Satz</t></si>)"
        R"(<si><r><rPr><b/></rPr><t xml:space="preserve"> Geh</t></r><r><t>äuse &amp; Co</t></r><rPh sb="0" eb="1"><t>X</t></rPh></si>)"
        R"(<si><t>zwei_x000D_
Zeilen</t></si></sst>)";
    // Row 1 jumps from A1 to C1, and row 3 from its fourth cell to F3, so B1 and E3 must come out
    // empty. Cells without a reference count on from column A: the first four of row 3 are A to D.
    const std::string sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>)"
        R"(<row r="3"><c t="n"><v>8.2000000000000003E-2</v></c><c><f>A3*2</f><v>0.16400000000000001</v></c>)"
        R"(<c t="inlineStr"><is><t>0815 &lt;neu&gt; &#xB5;</t></is></c><c t="str"><f>"a"&amp;"b"</f><v>ab</v></c>)"
        R"(<c r="F3" t="s"><v>2</v></c><c r="G3" t="b"><v>1</v></c></row></sheetData></worksheet>)";
    writeZip(dir.file("excel.xlsx"), {{"[Content_Types].xml", "<Types/>"},
                                      {"xl/workbook.xml", workbook},
                                      {"xl/_rels/workbook.xml.rels", relations},
                                      {"xl/texte.xml", strings},
                                      {"xl/worksheets/artikel.xml", sheet},
                                      {"xl/worksheets/zweite.xml", "<worksheet><sheetData/></worksheet>"}});
    std::vector<std::pair<int, SheetRow>> rows;
    readWorkbookRows(dir.file("excel.xlsx"), [&](int number, const SheetRow& row) { rows.emplace_back(number, row); });
    // Row 2 is absent from the sheet and is not delivered; the row after it still carries number
    // 3.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_THAT(texts(rows[0].second), ElementsAre("Satz", "", " Gehäuse & Co"));
    EXPECT_EQ(rows[1].first, 3);
    // Numbers come as the digits in the file, not rounded; a formula gives its stored result, and
    // the boolean passes as the number 1.
    EXPECT_THAT(texts(rows[1].second),
                ElementsAre("#8.2000000000000003E-2", "#0.16400000000000001", "0815 <neu> µ", "ab", "", "zwei\r\nZeilen", "#1"));
}

// A sheet cut off in the middle, or a string table with a stray tag, is no
// workbook: the import says so rather than taking the rows before the fault.
TEST(WorkbookReader, RefusesASheetOrStringTableThatIsNotWellFormed) {
    const std::string workbook =
        R"(<workbook xmlns:r="r"><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string relations =
        R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/a.xml"/>)"
        R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="strings.xml"/></Relationships>)";
    const std::string goodSheet = R"(<worksheet><sheetData><row r="1"><c><v>1</v></c></row></sheetData></worksheet>)";
    const std::string goodStrings = R"(<sst><si><t>a</t></si></sst>)";
    // Each case breaks one part and keeps the other good. The sheet ends inside row 2, after a
    // complete row 1; the string table closes si while t is still open.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {R"(<worksheet><sheetData><row r="1"><c><v>1</v></c></row><row r="2"><c><v>2</v>)", goodStrings},
        {goodSheet, R"(<sst><si><t>a</si></sst>)"},
    };
    for (const auto& [sheet, strings] : broken) {
        TempDir dir;
        writeZip(dir.file("kaputt.xlsx"), {{"xl/workbook.xml", workbook},
                                           {"xl/_rels/workbook.xml.rels", relations},
                                           {"xl/worksheets/a.xml", sheet},
                                           {"xl/strings.xml", strings}});
        int rows = 0;
        try {
            readWorkbookRows(dir.file("kaputt.xlsx"), [&](int, const SheetRow&) { ++rows; });
            // Reached when the reader returns normally; an exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "read without a failure: " << sheet << " / " << strings;
        } catch (const FileFailure& failure) {
            EXPECT_STREQ(failure.what(), "Die Datei ist keine lesbare Arbeitsmappe (.xlsx)");
        }
    }
}

}  // namespace
