#include "bom/bom_run.h"

#include "app/main_menu.h"
#include "bom/part_list.h"

Screen runBillOfMaterials(Program& program) {
    toGermanDate(program, program.today);
    if (!readPartList(program)) return Screen::MainMenu;
    // The report run over the part table comes here.
    return Screen::MainMenu;
}
