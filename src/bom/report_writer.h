#pragma once
// The three lists of a bill-of-materials run, written group by group while
// the run walks through the part list: the placement list (_1.TXT), the
// order list with prices and totals (_2.TXT) and the Excel list (_3.TXT). The
// placement list is mirrored on the screen in the progress window. The lists
// are collected in memory; the run puts them in their places once they are
// complete (finishing.h).

#include <optional>
#include <string>

#include "articles/article_lookup.h"
#include "bom/part_table.h"
#include "console/text_file.h"
#include "console/text_writer.h"

// What the writer needs from the settings and the part list, copied when the
// lists are opened.
struct ReportInputs {
    std::string reportHeader;
    std::string exportLine;
    float linesPerPage = 0;
};

// Everything the writer keeps during one run: the three lists' texts in the
// DOS code page, and every counter and sum, starting at 0.
struct ReportState {
    // The placement list mirrored in the progress window on the screen.
    ReportState(TextWriter progressWindow, ReportInputs reportInputs);
    // A run without a screen: the lists alone.
    explicit ReportState(ReportInputs reportInputs);

    TextBuffer placementList;
    TextBuffer orderList;
    TextBuffer excelList;
    std::optional<TextWriter> progress;  // the screen, confined to the progress window by the run
    ReportInputs inputs;

    int placementPage = 0;
    int orderPage = 0;
    int placementLine = 0;  // shared by the placement list and the Excel list
    int orderLine = 0;
    int namesOnLine = 0;    // 0 at the start of a continuation line
    float materialPerBoard = 0;
    float assemblyPerBoard = 0;
};

// Part names wrap onto a continuation line once a line has reached this column.
inline constexpr int nameWrapColumn = 41;

void writePlacementHeader(ReportState& state);
void writeOrderHeader(ReportState& state);
void writeExcelHeader(ReportState& state);

// The group's first part begins a new line in the placement list, the Excel
// list and the progress window.
void startGroupLine(ReportState& state, const PartEntry& first);
// A further part of the group, behind the previous name or on a continuation line.
void appendGroupName(ReportState& state, const PartEntry& further);
// Package, article number, value and quantity complete the group's line.
void finishGroupLine(ReportState& state, const PartEntry& first, int groupCount, const ArticleMatch& match);
// The group's entry in the order list; a matched group adds to the sums.
void writeOrderEntry(ReportState& state, const PartEntry& first, int groupCount, float orderFactor,
                     const ArticleMatch& match);
// The closing form feeds and the totals block; the lists are complete.
void writeListEnds(ReportState& state, float orderFactor);
