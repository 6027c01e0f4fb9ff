/*
 * Opens a table of the program directory, first creating its file if there is none, so callers
 * need no setup.
 */
#include "ui/app/program_tables.h"

#include "catalogue/catalogue.h"
#include "data/workplace.h"

namespace talvo {

Table openProgramTable(const Workplace& workplace, const TableDef& definition)
{
    const Directory directory(workplace.cProgramDirectory);
    if (!directory.exists(definition.fileName())) createTable(directory, definition);
    return directory.open(definition.fileName());
}

}  // namespace talvo
