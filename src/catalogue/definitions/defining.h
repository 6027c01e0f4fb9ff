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

using CodeKinds = std::vector<CodeKind>;

/// The column takes a master's new number, in a table that the key code change holds alone.
inline CodeUse renumbered(const AnyColumn& column, CodeKinds kinds)
{
    return {column.name, std::move(kinds), CodeUse::Renumbered};
}
/// The column takes a master's new number, in a table that the key code change does not hold alone.
inline CodeUse renumberedInPlace(const AnyColumn& column, CodeKinds kinds, const char* why)
{
    return {column.name, std::move(kinds), CodeUse::InPlace, why};
}
/// The column keeps a master's old number.
inline CodeUse kept(const AnyColumn& column, CodeKinds kinds, const char* why)
{
    return {column.name, std::move(kinds), CodeUse::Kept, why};
}
/// The column is as wide as a master's number, but holds something else.
inline CodeUse noCode(const AnyColumn& column, const char* what)
{
    return {column.name, {}, CodeUse::NoCode, what};
}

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
