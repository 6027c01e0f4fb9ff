// What a table is at its newest layout: enough to create it, to rebuild its index and to find its file.
// Each table has a namespace of its own, with its columns and its definition: `tran::glnum`, `tran::table`.
#pragma once

#include "xbase/table.h"

namespace talvo {

enum class Home { DataDirectory, ProgramDirectory };

struct TableDef {
    /// In capitals, as SQL and the key counters know it.
    const char* name;
    Schema (*schema)();
    std::vector<Tag> (*tags)() = nullptr;
    /// Adds the rows that a new table starts with.
    void (*firstRows)(Table&) = nullptr;
    Home home = Home::DataDirectory;
    const char* extension = ".DBF";

    QString fileName() const { return QString(name) + extension; }
};

}  // namespace talvo
