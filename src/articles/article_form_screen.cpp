/*
 * Draws the fixed parts of the entry form and the values of an article at hard-coded rows and
 * columns. The title and the labels are drawn first, and the values are then blanked or written
 * beside them without redrawing the labels. The drawing helpers leave their last colour set, so
 * the public functions that change it go back to grey on black at their end. Columns here must
 * agree with those in the table of field steps, which edits the same places.
 */
#include "articles/article_form_screen.h"

#include <string_view>

#include "console/text_ops.h"
#include "console/text_writer.h"
#include "platform/codepage.h"

namespace {

constexpr int valueColumn = 27;

struct LabelPiece {
    std::string_view text;
    int foreground;
};

// The pieces follow one another from the cursor, each in its own colour on black; the last colour
// stays set for the caller.
void writeLabel(TextConsole& console, int row, int column, std::initializer_list<LabelPiece> pieces) {
    console.moveTo(row, column);
    for (const LabelPiece& piece : pieces) {
        console.setColour(piece.foreground, 0);
        console.write(piece.text);
    }
}

void writeHelpRow(TextConsole& console, int row, std::string_view text) {
    console.moveTo(row, 3);
    console.setColour(1, 7);
    console.write(text);
}

// A stored text at its place, ending the row as the form's output does.
void showStored(TextConsole& console, int row, int column, const std::string& text) {
    console.moveTo(row, column);
    printText(console, text);
    endLine(console);
}

// The mask has six places, while the price steps of the form redraw an edited price with ten.
void showPrice(TextConsole& console, int row, int column, float value) {
    console.moveTo(row, column);
    printMasked(console, value, "###.##");
    endLine(console);
}

}  // namespace

void drawArticleFormTitle(TextConsole& console) {
    console.moveTo(1, 1);
    console.setColour(14, 4);
    // Ten blanks and a text fitted to 70 fill the 80 columns, so the red bar spans the whole row.
    console.write(std::string(10, ' ') + fitField("Artikel aufnehmen / ändern"_dos, 70));
    console.setColour(7, 0);
}

void drawArticleFormLabels(TextConsole& console) {
    constexpr int yellow = 14, grey = 7;
    writeLabel(console, 4, 3, {{"Artikel - Nummer      :", yellow}});
    // The pieces add up to the 23 characters of the undivided labels (9 + 7 + 7), which keeps the
    // colon in column 25, two before the values.
    writeLabel(console, 6, 3, {{"Gehäuse ("_dos, yellow}, {"Package", grey}, {")     :", yellow}});
    writeLabel(console, 7, 3, {{"Gehäuse (zur Auswahl) :"_dos, yellow}});
    writeLabel(console, 9, 3, {{"Artikel - Wert (", yellow}, {"Value", grey}, {"):", yellow}});
    writeLabel(console, 10, 3, {{"Artikel - Wert (z.A.) :", yellow}});
    writeLabel(console, 12, 3, {{"Artikelbezeichnung 1  :", yellow}});
    writeLabel(console, 13, 3, {{"Artikelbezeichnung 2  :", yellow}});
    writeLabel(console, 14, 3, {{"Lager-Ort             :", yellow}});
    writeLabel(console, 14, 43, {{"Menge :", yellow}});
    writeLabel(console, 16, 3, {{"Bestückungs-Preis     :"_dos, yellow}});
    writeLabel(console, 18, 3, {{"Lieferant 1 :", yellow}});
    writeLabel(console, 19, 3, {{"Lieferant 2 :", yellow}});
    writeLabel(console, 20, 3, {{"Lieferant 3 :", yellow}});
    writeHelpRow(console, 22, "   Esc = abbrechen, Del = Zeile löschen, <-- Zeichen löschen          "_dos);
    writeHelpRow(console, 23, "   Pfeil nach oben = Feld zurück,  Pfeil nach unten, F1 = Speichern   "_dos);
    console.setColour(7, 0);
}

void clearFormValues(TextConsole& console, const std::string& numberText) {
    for (int row = 4; row <= 21; ++row) {
        // Row 14 keeps the label "Menge :" of the quantity.
        console.moveTo(row, valueColumn);
        // 48 blanks cover columns 27 to 74; on row 14 ten cover 27 to 36 and stop short of the
        // label at column 43.
        console.write(std::string(row == 14 ? 10 : 48, ' '));
        console.writeLine();
    }
    // The number goes in last because the loop has just blanked row 4 too.
    console.moveTo(4, valueColumn);
    printText(console, numberText);
}

void showArticle(TextConsole& console, const ArticleRecord& record) {
    console.setColour(7, 0);
    showStored(console, 4, valueColumn, record.articleNumber);
    showStored(console, 6, valueColumn, record.package1);
    showStored(console, 7, valueColumn, record.package2);
    showStored(console, 9, valueColumn, record.value1);
    showStored(console, 10, valueColumn, record.value2);
    showStored(console, 12, valueColumn, record.description1);
    showStored(console, 13, valueColumn, record.description2);
    showStored(console, 14, valueColumn, record.location);
    // The quantity is also shown right of its editing place, which starts at column 49.
    console.moveTo(14, 52);
    printNumber(console, record.quantity);
    endLine(console);
    showPrice(console, 16, valueColumn, record.assemblyPrice);
    // The order numbers and prices stand right of where they are edited.
    const std::string* suppliers[] = {&record.supplier1, &record.supplier2, &record.supplier3};
    const std::string* orderNumbers[] = {&record.orderNumber1, &record.orderNumber2, &record.orderNumber3};
    const float prices[] = {record.price1, record.price2, record.price3};
    // Supplier i + 1 has row 18 + i, so the three arrays must keep the same order.
    for (int i = 0; i < 3; ++i) {
        showStored(console, 18 + i, 17, *suppliers[i]);
        showStored(console, 18 + i, 40, *orderNumbers[i]);
        showPrice(console, 18 + i, 64, prices[i]);
    }
}
