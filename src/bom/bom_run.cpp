/*
 * Runs the bill of materials: the report follows only when readPartList returns true; either way
 * ends in the main menu.
 */
#include "bom/bom_run.h"

#include "app/main_menu.h"
#include "bom/part_list.h"
#include "bom/report_run.h"

Screen runBillOfMaterials(Program& program) {
    toGermanDate(program, program.today);
    if (!readPartList(program)) return Screen::MainMenu;
    runReport(program);
    program.console.setColour(7, 0);
    return Screen::MainMenu;
}
