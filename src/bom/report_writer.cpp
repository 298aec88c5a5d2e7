/*
 * Lays out a report run as three text lists held in memory, with the placement list echoed on the
 * screen when the run has one. The page headers have to come first, since they set the line
 * counters; then each group is begun, extended name by name, completed and entered in the order
 * list, and the totals close the run. All of it works on one ReportState: the placement and Excel
 * lists break pages together on a shared counter, the order list on its own. Price sums gather
 * there per board and meet the order factor only at the end.
 */
#include "bom/report_writer.h"

#include <string_view>
#include <utility>

#include "console/text_ops.h"
#include "platform/codepage.h"

namespace {

// The first count characters of a text (all of it when shorter), as the
// list columns take them.
std::string_view cut(std::string_view text, std::size_t count) { return text.substr(0, count); }

void textAt(TextWriter out, int column, std::string_view text) {
    tabTo(out, column);
    printText(out, text);
}

void maskedAt(TextWriter out, int column, float value, std::string_view mask) {
    tabTo(out, column);
    printMasked(out, value, mask);
}

void line(TextWriter out, std::string_view text) {
    printText(out, text);
    endLine(out);
}

// The form feed goes where the list stands; between groups that is the start
// of a line, so the break is a line of its own.
void formFeedLine(TextWriter out) { line(out, "\f"); }

// Headers leave their counter at 6, so with a limit of 6 or less the very next check breaks the
// page again.
bool pageFull(const ReportState& state, int counter) {
    return static_cast<float>(counter) >= state.inputs.linesPerPage;
}

// Both lists break together because placementLine counts for both. writePlacementHeader sets it
// back to 6; writeExcelHeader leaves it alone.
void breakPlacementPages(ReportState& state) {
    formFeedLine(state.placementList);
    writePlacementHeader(state);
    formFeedLine(state.excelList);
    writeExcelHeader(state);
}

void breakOrderPage(ReportState& state) {
    formFeedLine(state.orderList);
    writeOrderHeader(state);
}

// The first two lines under the dashes, the same in the placement and the order list.
void writeHeaderInfo(const ReportState& state, TextWriter out) {
    // From column 8, 70 characters end at column 77, within the 80 dashes. The export line below
    // is not cut.
    textAt(out, 8, cut(state.inputs.reportHeader, 70));
    endLine(out);
    textAt(out, 8, "Info -> " + state.inputs.exportLine);
    endLine(out);
}

// The group's part name as it stands in all three outputs, without its
// blanks and with one behind it.
std::string_view bareName(const PartEntry& part) { return trimmedView(part.name); }
std::string listedName(const PartEntry& part) { return std::string(bareName(part)) + " "; }

void nameIn(LineBuilder& out, const PartEntry& part) {
    out.text(bareName(part));
    out.text(" ");
}

}  // namespace

ReportState::ReportState(TextWriter progressWindow, ReportInputs reportInputs)
    : progress(progressWindow), inputs(std::move(reportInputs)) {}

// progress stays empty here, which makes the functions below skip their screen output.
ReportState::ReportState(ReportInputs reportInputs) : inputs(std::move(reportInputs)) {}

void writePlacementHeader(ReportState& state) {
    const TextWriter out = state.placementList;
    ++state.placementPage;
    line(out, std::string(80, '-'));
    writeHeaderInfo(state, out);
    line(out, std::string(80, '-') + " ");
    textAt(out, 8, "Bauteilname");
    textAt(out, 23, "*** Seite ");
    printNumber(out, static_cast<float>(state.placementPage));
    printText(out, " ***");
    textAt(out, 45, "Gehäuse"_dos);
    textAt(out, 55, "Art.Nr.");
    textAt(out, 65, "Wert");
    textAt(out, 74, "Menge");
    endLine(out);
    // Five lines are written, so 6 is the line the list now stands on. A group moves the counter
    // on once for its leading blank line, once per wrap and once when it is finished.
    state.placementLine = 6;
}

void writeOrderHeader(ReportState& state) {
    const TextWriter out = state.orderList;
    ++state.orderPage;
    line(out, std::string(80, '-'));
    writeHeaderInfo(state, out);
    printText(out, std::string(65, '-'));
    textAt(out, 68, "Seite ");
    printNumber(out, static_cast<float>(state.orderPage));
    textAt(out, 78, "---");
    endLine(out);
    textAt(out, 8, "Menge");
    textAt(out, 14, "Art.Nr.");
    textAt(out, 24, "Wert");
    textAt(out, 34, "Bezeichnung");
    textAt(out, 46, "Lief.  Nr.");
    textAt(out, 65, "E-Preis  M-Preis");
    endLine(out);
    endLine(out);
    // Here 6 is the number of lines written, the blank one included. With linesPerPage 60,
    // two-line entries take the counter from 6 to 60 in 27 steps, so 27 entries fill a page.
    state.orderLine = 6;
}

void writeExcelHeader(ReportState& state) {
    const TextWriter out = state.excelList;
    line(out, std::string(127, '-'));
    // No line end after the report header: an empty one leaves the list at
    // column 8, and "Info -> " follows on the same line.
    textAt(out, 8, cut(state.inputs.reportHeader, 70));
    textAt(out, 8, "Info -> " + state.inputs.exportLine);
    endLine(out);
    line(out, std::string(127, '-'));
    textAt(out, 8, "Bauteile");
    textAt(out, 50, "Gehäuse"_dos);
    textAt(out, 65, "Wert");
    textAt(out, 77, "Me");
    textAt(out, 82, "Art.Nr.");
    textAt(out, 95, "Lieferant");
    textAt(out, 112, "Lief.Best.Nr.");
    endLine(out);
    if (state.progress) endLine(*state.progress);
}

// Each group is laid out line by line in the lists (LineBuilder), item by
// item on the screen; a page break writes its header before the group's
// builders begin.

void startGroupLine(ReportState& state, const PartEntry& first) {
    state.namesOnLine = 1;
    ++state.placementLine;
    if (pageFull(state, state.placementLine)) breakPlacementPages(state);
    for (TextBuffer* list : {&state.placementList, &state.excelList}) {
        LineBuilder out(*list);
        // finishGroupLine has already ended the previous line, so this line end leaves a blank
        // line before the group.
        out.endLine();
        out.tabTo(8);
        nameIn(out, first);
    }
    if (state.progress) {
        endLine(*state.progress);
        textAt(*state.progress, 8, listedName(first));
    }
}

void appendGroupName(ReportState& state, const PartEntry& further) {
    // The placement list's column decides the wrap for all three outputs, which keeps their names
    // in step. Two-character names take three columns each with their blank: eleven fill columns 8
    // to 40, and the twelfth finds column 41 and wraps.
    if (state.placementList.column >= nameWrapColumn) {
        endLine(state.placementList);
        endLine(state.excelList);
        if (state.progress) endLine(*state.progress);
        state.namesOnLine = 0;
        ++state.placementLine;
    }
    // After a wrap both lists stand at the start of a line, as the form feed needs. namesOnLine is
    // still 0 then, so the name is indented to column 8 under the new header.
    if (pageFull(state, state.placementLine)) breakPlacementPages(state);
    for (TextBuffer* list : {&state.placementList, &state.excelList}) {
        LineBuilder out(*list);
        if (state.namesOnLine == 0) out.tabTo(8);
        nameIn(out, further);
    }
    if (state.progress) {
        if (state.namesOnLine == 0) tabTo(*state.progress, 8);
        printText(*state.progress, listedName(further));
    }
    state.namesOnLine = 1;
}

// The cut widths follow from the columns: a package of 10 from column 45 ends before 55, a value
// of 11 from 65 ends before the quantity at 76. Change a column and its width together.
void finishGroupLine(ReportState& state, const PartEntry& first, int groupCount, const ArticleMatch& match) {
    const std::string& package = first.package;
    const std::string& value = first.value;
    const auto quantity = static_cast<float>(groupCount);

    if (state.progress) {
        const TextWriter progress = *state.progress;
        textAt(progress, 55, cut(package, 10));
        textAt(progress, 65, cut(value, 11));
        maskedAt(progress, 76, quantity, "###");
        endLine(progress);
    }
    {
        LineBuilder placement(state.placementList);
        textAt(placement, 45, package, 10);
        textAt(placement, 55, match.matchedArticleNumber, 10);
        textAt(placement, 65, value, 11);
        maskedAt(placement, 76, quantity, "###");
        placement.endLine();
    }
    LineBuilder excel(state.excelList);
    textAt(excel, 50, package, 15);
    textAt(excel, 65, value, 11);
    maskedAt(excel, 76, quantity, "###");
    textAt(excel, 84, match.matchedArticleNumber);
    ++state.placementLine;
    if (match.found == 1) {
        const ArticleView article = viewArticle(match.stored);
        textAt(excel, 95, article.supplier1, 15);
        textAt(excel, 112, article.orderNumber1, 15);
    }
    excel.endLine();
}

// Takes two lines in the list whether or not an article matched, which is what the fixed step of
// orderLine relies on. The page check comes first, so an entry is not split across pages.
void writeOrderEntry(ReportState& state, const PartEntry& first, int groupCount, float orderFactor,
                     const ArticleMatch& match) {
    if (pageFull(state, state.orderLine)) breakOrderPage(state);
    LineBuilder out(state.orderList);
    const auto quantity = static_cast<float>(groupCount);

    // With factor 10 and 4 parts, column 2 shows 40 and column 8 shows 4; for a single board the
    // first number would only repeat the second.
    if (orderFactor > 1) maskedAt(out, 2, orderFactor * quantity, "#####");
    maskedAt(out, 8, quantity, "###");
    // Without an article number the package takes its place in the column.
    const std::string& listedNumber = match.matchedArticleNumber.empty() ? first.package : match.matchedArticleNumber;
    textAt(out, 14, listedNumber, 9);
    textAt(out, 24, first.value, 9);

    if (match.found == 1) {
        const ArticleView article = viewArticle(match.stored);
        const float materialSum = article.price1 * quantity;
        const float assemblySum = article.assemblyPrice * quantity;
        textAt(out, 34, article.description1, 10);
        textAt(out, 46, article.supplier1, 5);
        textAt(out, 53, article.orderNumber1, 13);
        maskedAt(out, 66, article.price1, "###.##");
        maskedAt(out, 74, materialSum, "####.##");
        out.endLine();
        textAt(out, 46, "Bestückungsk."_dos);
        maskedAt(out, 66, article.assemblyPrice, "###.##");
        // The price mask fills columns 66 to 71, so two blanks bring the assembly sum to column
        // 74, under the material sum.
        out.spaces(2);
        out.masked(assemblySum, "####.##");
        // Sums are kept for one board, without orderFactor; writeListEnds multiplies them.
        // Multiplying here as well would count the factor twice.
        state.materialPerBoard += materialSum;
        state.assemblyPerBoard += assemblySum;
    } else {
        out.endLine();
    }
    out.endLine();
    state.orderLine += 2;
}

namespace {

// The labels passed in are 32 characters long, blanks included, so the amount fills columns 73 to
// 80 and ends flush with the rules. A new label needs the same length.
void totalLine(TextWriter out, std::string_view label, float amount) {
    textAt(out, 41, label);
    printMasked(out, amount, "#####.##");
    endLine(out);
}

void ruleLine(TextWriter out, int column, std::string_view rule) {
    textAt(out, column, rule);
    endLine(out);
}

}  // namespace

// Must follow the last group, as the sums are read here. Material 12.50 and assembly 4.00 with
// factor 10 give totals of 125.00 and 40.00, and 165.00 overall.
void writeListEnds(ReportState& state, float orderFactor) {
    formFeedLine(state.placementList);

    const TextWriter out = state.orderList;
    const float material = state.materialPerBoard;
    const float assembly = state.assemblyPerBoard;
    ruleLine(out, 41, std::string(40, '-'));
    totalLine(out, "Materialpreis je Stück:         "_dos, material);
    totalLine(out, "Materialpreis Gesamt  :         ", material * orderFactor);
    ruleLine(out, 67, std::string(14, '-'));
    totalLine(out, "Bestückungskosten je Stück:     "_dos, assembly);
    totalLine(out, "Bestückungskosten Gesamt  :     "_dos, assembly * orderFactor);
    ruleLine(out, 67, std::string(14, '='));
    textAt(out, 53, "Gesamt:");
    // This mask is one character wider than the one in totalLine, so it starts at 72 instead of 73
    // to end at column 80 too.
    maskedAt(out, 72, (material + assembly) * orderFactor, "######.##");
    endLine(out);
    formFeedLine(out);
}
