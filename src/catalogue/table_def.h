// What a table is at its newest layout: enough to create it, to rebuild its index and to find its file.
// Each table has a namespace of its own, with its columns and its definition: `tran::glnum`, `tran::table`.
#pragma once

#include "xbase/tables/table.h"

namespace talvo {

enum class Home { DataDirectory, ProgramDirectory };

/// The masters whose numbers other tables repeat, and which the key code change renumbers.
enum class CodeKind { Owner, Vendor, Employee, Unit, Account };

/// A column that holds the number of a master of some `kinds`, and what the key code change does to it. A column of
/// a number's width, 5 or 8 characters, or a posting's `reference`, is stated here even when it holds no number.
struct CodeUse {
    enum Reach {
        Renumbered,  ///< It takes the new number, while the change holds the table alone.
        InPlace,     ///< It takes the new number in a table that the change does not hold alone.
        Kept,        ///< It keeps the old number, for the reason given.
        NoCode,      ///< It holds no master's number.
    };

    std::string_view column;
    std::vector<CodeKind> kinds;
    Reach reach;
    const char* why = nullptr;  ///< Of what is kept, or of what the column holds instead.

    bool renumbers(CodeKind kind) const;
};
using CodeUses = std::vector<CodeUse>;

struct TableDef {
    /// In capitals, as SQL and the key counters know it.
    const char* name;
    Schema (*schema)();
    std::vector<Tag> (*tags)() = nullptr;
    /// Its columns that hold numbers of masters.
    CodeUses (*codes)() = nullptr;
    /// Adds the rows that a new table starts with.
    void (*firstRows)(Table&) = nullptr;
    Home home = Home::DataDirectory;
    const char* extension = ".DBF";

    QString fileName() const { return QString(name) + extension; }
    /// True when the key code change of `kind` renumbers some column of it, holding it alone meanwhile.
    bool isHeldByKeyCodeChange(CodeKind kind) const;
};

}  // namespace talvo
