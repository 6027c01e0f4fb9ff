// What the definitions of the tables are written with.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo {

/// One column, or all of a series.
struct Columns {
    Columns(const AnyColumn& column) : fields{column} {}
    template <class T, int first, int last>
    Columns(const Series<T, first, last>& series) : fields(series.begin(), series.end())
    {
    }

    std::vector<Field> fields;
};

inline Schema schemaOf(std::initializer_list<Columns> list)
{
    std::vector<Field> fields;
    for (const Columns& columns : list) fields.insert(fields.end(), columns.fields.begin(), columns.fields.end());
    return fields;
}

using Tags = std::vector<Tag>;
inline constexpr bool candidate = true;

namespace firstRows {
void bakdat(Table& table);
void chksetup(Table& table);
void country(Table& table);
void divord(Table& table);
void esetup(Table& table);
void filtcond(Table& table);
void install(Table& table);
void invnum(Table& table);
void itypes(Table& table);
void kvop(Table& table);
void paytax(Table& table);
void paytax2022(Table& table);
void repfmt(Table& table);
}  // namespace firstRows

}  // namespace talvo
