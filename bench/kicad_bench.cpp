// KiCad designs of 1900 parts: reading a hierarchical schematic of ten
// sheets, as KiCad 9 writes them, from its files; and whole runs of
// `stueckliste liste` from that schematic, from an XML netlist and from a BOM
// CSV of the same parts, each against the same run from an EAGLE export of
// those parts (the ratio column), over an article file of 10,000 records.
// Every figure is the best of its repetitions.
//
// Usage: kicad_bench

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/batch_program.h"
#include "articles/article_file.h"
#include "bom/design_reading.h"
#include "console/text_ops.h"
#include "settings/settings_file.h"

#include "bench_support.h"

namespace fs = std::filesystem;

namespace {

// The four forms of the design are built from one vector of this many parts, so their times differ
// by format and not by content. With ten sheets, each sheet file carries 190 parts.
constexpr int partCount = 1900;
constexpr int sheetCount = 10;
constexpr int articleCount = 10000;
constexpr int repetitions = 25;  // the best of many: a shared machine is seldom quiet for long

// The library is kept apart from the footprint because the KiCad forms write the two joined, as
// Lib:SOT-23, while the EAGLE export and the article file take the footprint alone.
struct Part {
    std::string reference;
    std::string value;
    std::string library;
    std::string footprint;
};

std::vector<Part> makeParts() {
    // The fixed seed gives the same parts in every run, so that figures from different runs can be
    // compared.
    std::mt19937 random(20060624);
    // One index, kind, picks from this array and from prefixes, so entry n of both must belong
    // together and both must keep eight entries: kind 4 gives a Q in SOT-23.
    const char* footprints[] = {"R_0603_1608Metric", "R_0805_2012Metric", "C_0603_1608Metric", "C_0805_2012Metric",
                                "SOT-23", "SOIC-8_3.9x4.9mm_P1.27mm", "LED_0603_1608Metric", "D_SOD-123"};
    const char* prefixes[] = {"R", "R", "C", "C", "Q", "U", "D", "D"};
    const char* units[] = {"R", "k", "M", "n", "p", "u"};
    std::vector<Part> parts;
    // Counts per prefix, not per kind. A new entry starts at 0 and is raised before use, so
    // resistors run R1, R2, ... across both of their footprints and no reference occurs twice.
    std::map<std::string, int> numbers;
    for (int p = 0; p < partCount; ++p) {
        const unsigned kind = random() % 8;
        parts.push_back({prefixes[kind] + std::to_string(++numbers[prefixes[kind]]),
                         std::to_string(1 + random() % 100) + units[random() % 6], "Lib", footprints[kind]});
    }
    return parts;
}

// Writes one property with its layout lines, for placed symbols, library symbols and sheets alike.
// Name and value go in unescaped, so neither may contain a quotation mark or a backslash.
std::string field(const std::string& name, const std::string& value, bool hidden) {
    return "\t\t(property \"" + name + "\" \"" + value +
           "\"\n\t\t\t(at 59.69 149.8599 0)\n\t\t\t(effects\n\t\t\t\t(font\n\t\t\t\t\t(size 1.27 1.27)\n\t\t\t\t)\n" +
           (hidden ? "\t\t\t\t(hide yes)\n" : "\t\t\t\t(justify left)\n") + "\t\t\t)\n\t\t)\n";
}

std::string uuidOf(int sheet, int n) {
    // The text is 36 characters and its terminator. The sheet number is printed in hexadecimal and
    // n in decimal, so sheet 10 begins with 0000000a.
    char text[40];
    std::snprintf(text, sizeof text, "%08x-1648-4f09-9748-%012d", sheet, n);
    return text;
}

// The reference appears twice, as the property and under instances, and both must agree. The path
// there names the sheet the symbol is placed on: the root's uuid, then that of the sheet's block
// in the root file.
std::string symbolText(const Part& part, const std::string& path, const std::string& uuid) {
    return "\t(symbol\n\t\t(lib_id \"Device:R\")\n\t\t(at 57.15 151.13 0)\n\t\t(unit 1)\n\t\t(exclude_from_sim no)\n"
           "\t\t(in_bom yes)\n\t\t(on_board yes)\n\t\t(dnp no)\n\t\t(fields_autoplaced yes)\n\t\t(uuid \"" + uuid + "\")\n" +
           field("Reference", part.reference, false) + field("Value", part.value, false) +
           field("Footprint", part.library + ":" + part.footprint, true) + field("Datasheet", "~", true) +
           field("Description", "Resistor", true) +
           "\t\t(pin \"1\"\n\t\t\t(uuid \"34564dfe-04fb-4433-b5f3-5c2bdaa7fb1b\")\n\t\t)\n"
           "\t\t(pin \"2\"\n\t\t\t(uuid \"30622fe3-0fb6-4ac4-84eb-5c210dcd658c\")\n\t\t)\n"
           "\t\t(instances\n\t\t\t(project \"bench\"\n\t\t\t\t(path \"" + path + "\"\n\t\t\t\t\t(reference \"" +
           part.reference + "\")\n\t\t\t\t\t(unit 1)\n\t\t\t\t)\n\t\t\t)\n\t\t)\n\t)\n";
}

std::string schematicText(const std::string& uuid, const std::string& body) {
    std::string library;
    // Six library symbols of twelve polylines each give every schematic file, the root included,
    // drawing data that a reader has to get past. They also carry a Reference, but inside
    // lib_symbols, and so are not placed parts.
    for (int s = 0; s < 6; ++s) {
        library += "\t\t(symbol \"Device:S" + std::to_string(s) + "\"\n\t\t\t(in_bom yes)\n" + field("Reference", "R", false);
        for (int line = 0; line < 12; ++line)
            library += "\t\t\t(polyline\n\t\t\t\t(pts\n\t\t\t\t\t(xy -1.016 -2.54) (xy -1.016 2.54)\n\t\t\t\t)\n"
                       "\t\t\t\t(stroke\n\t\t\t\t\t(width 0.254)\n\t\t\t\t\t(type default)\n\t\t\t\t)\n\t\t\t)\n";
        library += "\t\t)\n";
    }
    return "(kicad_sch\n\t(version 20250114)\n\t(generator \"eeschema\")\n\t(generator_version \"9.0\")\n\t(uuid \"" + uuid +
           "\")\n\t(paper \"A3\")\n\t(lib_symbols\n" + library + "\t)\n" + body + ")\n";
}

void writeSchematic(const fs::path& folder, const std::vector<Part>& parts) {
    const std::string rootUuid = uuidOf(0, 0);
    std::string sheets;
    // Sheets count from 1 because 0 stands for the root in uuidOf. The root file receives only the
    // sheet blocks; the parts are in the ten files beside it, which Sheetfile names without a
    // folder.
    for (int s = 1; s <= sheetCount; ++s) {
        const std::string name = "sheet" + std::to_string(s) + ".kicad_sch";
        sheets += "\t(sheet\n\t\t(at 20 20)\n\t\t(size 20 20)\n\t\t(uuid \"" + uuidOf(s, 0) + "\")\n" +
                  field("Sheetname", "Blatt " + std::to_string(s), false) + field("Sheetfile", name, false) + "\t)\n";
        std::string symbols;
        // Multiplying before dividing makes each sheet start where the one before ended, also when
        // the parts do not divide evenly. Sheet 1 takes parts 0 to 189, sheet 10 parts 1710 to
        // 1899.
        for (int p = (s - 1) * partCount / sheetCount; p < s * partCount / sheetCount; ++p)
            symbols += symbolText(parts[static_cast<std::size_t>(p)], "/" + rootUuid + "/" + uuidOf(s, 0), uuidOf(s, p + 1));
        bench::writeFile(folder / name, schematicText(uuidOf(s, 1), symbols));
    }
    bench::writeFile(folder / "bench.kicad_sch", schematicText(rootUuid, sheets));
}

// The texts are inserted without XML escaping, which holds as long as makeParts yields no
// ampersand or angle bracket.
std::string netlistText(const std::vector<Part>& parts) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export version=\"E\">\n  <design>\n"
                       "    <source>/home/b/bench.kicad_sch</source>\n    <date>2025-01-14T10:00:00</date>\n"
                       "  </design>\n  <components>\n";
    for (const Part& part : parts)
        text += "    <comp ref=\"" + part.reference + "\">\n      <value>" + part.value + "</value>\n      <footprint>" +
                part.library + ":" + part.footprint +
                "</footprint>\n      <libsource lib=\"Device\" part=\"R\" description=\"Resistor\"/>\n"
                "      <property name=\"Sheetname\" value=\"Blatt\"/>\n      <property name=\"Sheetfile\" value=\"s.kicad_sch\"/>\n"
                "      <sheetpath names=\"/Blatt/\" tstamps=\"/a/\"/>\n      <tstamps>0331a25d-c47e-49fc</tstamps>\n    </comp>\n";
    return text + "  </components>\n</export>\n";
}

// One row per part with quantity 1, not grouped by value, so the reader meets as many entries here
// as in the other forms.
std::string csvText(const std::vector<Part>& parts) {
    std::string text = "\"Refs\",\"Value\",\"Footprint\",\"Qty\",\"DNP\"\n";
    for (const Part& part : parts)
        text += "\"" + part.reference + "\",\"" + part.value + "\",\"" + part.library + ":" + part.footprint + "\",\"1\",\"\"\n";
    return text;
}

// The same parts as EAGLE exports them, the package as the KiCad run cuts it.
std::string eagleText(const std::vector<Part>& parts) {
    std::string text =
        "Partlist\r\n\r\nExported from bench.brd at 24.06.2006 14:30:05\r\n\r\n"
        "EAGLE Version 5.11.0 Copyright (c) 1988-2010 CadSoft\r\n\r\n"
        "Part     Value          Package         Library    Position (mil) Orientation\r\n\r\n";
    // The widths 9, 15 and 16 are those of the columns in the heading above and must change with
    // it. Cutting the package to 14 leaves two blanks before the library: SOIC-8_3.9x4.9mm_P1.27mm
    // becomes SOIC-8_3.9x4.9.
    for (const Part& part : parts)
        text += fitField(part.reference, 9) + fitField(part.value, 15) + fitField(leftText(part.footprint, 14), 16) +
                "rcl        (100 200)      R0\r\n";
    return text;
}

double runSeconds(const fs::path& workDir, const std::string& design) {
    // Parsed once, outside the timed part, so the figure covers running the command but not
    // reading its arguments.
    const BatchParse parse = parseBatchCommand({"liste", design, "--faktor", "3"});
    double best = 1e9;
    for (int r = 0; r < repetitions; ++r) {
        std::ostringstream out, err;
        int status = 0;
        bench::keepBest(best, [&] { status = runBatchCommand(*parse.command, workDir, Clock{}, out, err); });
        // Checked after every repetition, so a failed run, which may end early and look fast,
        // stops the benchmark instead of becoming the best time.
        if (status != 0) throw std::runtime_error(design + ": " + err.str());
    }
    return best;
}

void measure() {
    bench::ScratchDirectory scratch("kicad-bench");
    const fs::path& work = scratch.path;
    fs::create_directories(work / "eagle");
    fs::create_directories(work / "board");
    Settings settings;
    // The EAGLE run names its design only as BENCH, and its export is written to this folder; the
    // KiCad designs are given with their path from the work directory.
    settings.sourcePath = "eagle/";
    saveSettings(work, settings);
    const std::vector<Part> parts = makeParts();
    bench::writeArticleFile(work / "StArti32.txt", articleCount, [&](int r) {
        ArticleRecord record = blankArticle();
        record.tag = "ST29";
        record.articleNumber = fitField("A" + std::to_string(r), 13);
        // 7 and 1900 have no common factor, so any 1900 consecutive records visit every part once,
        // and 10,000 records visit each five or six times.
        const Part& part = parts[static_cast<std::size_t>(r * 7 % partCount)];
        // Every third record carries its part's value. The others get one beginning with X, which
        // no part has, so they match in package only. As 1900 leaves remainder 1 on division by 3,
        // three successive visits to a part include one with its real value, and every part has a
        // matching article.
        record.value1 = fitField(r % 3 == 0 ? part.value : "X" + std::to_string(r), 14);
        record.package1 = fitField(leftText(part.footprint, 14), 14);
        return record;
    });
    writeSchematic(work / "board", parts);
    bench::writeFile(work / "board/bench.xml", netlistText(parts));
    bench::writeFile(work / "board/bench.csv", csvText(parts));
    bench::writeFile(work / "eagle/BENCH.txt", eagleText(parts));

    double reading = 1e9;
    std::size_t read = 0;
    // The count is kept for the line below, where it should equal partCount if the parts of all
    // sheets were found.
    for (int r = 0; r < repetitions; ++r) bench::keepBest(reading, [&] { read = readDesignParts(work / "board/bench.kicad_sch").parts.size(); });
    std::printf("schematic of %d sheets, %zu parts read in %8.2f ms\n", sheetCount, read, reading * 1e3);

    // Measured first, as the divisor of the ratios that follow.
    const double eagle = runSeconds(work, "BENCH");
    std::printf("%-34s %10s %8s\n", "liste from", "ms", "ratio");
    std::printf("%-34s %10.2f %8.2f\n", "EAGLE export", eagle * 1e3, 1.0);
    for (const char* design : {"board/bench.kicad_sch", "board/bench.xml", "board/bench.csv"}) {
        const double seconds = runSeconds(work, design);
        std::printf("%-34s %10.2f %8.2f\n", design, seconds * 1e3, seconds / eagle);
    }
}

}  // namespace

// The sizes are constants, so no record counts are taken from the command line.
int main() { return bench::runBench("kicad_bench", measure); }
