/*
 * Turns report parameters into a condition for one table. `columnsOf` gives the column names for
 * the kind, and `buildWhere` joins the company and the ranges with "and". Units have their own
 * parameters with fixed column names.
 */
#include "data/param_object.h"

#include "data/session.h"

namespace talvo {
namespace {

/// Null where the table has no such column.
struct RangeColumns {
    const char* comp;
    const char* gl;
    const char* unit;
    const char* reference;
    const char* date;
};

// Every kind has to name `comp` and may leave other columns null, because `range` tests for null
// and `exact` does not.
RangeColumns columnsOf(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Tran: return {"comp", "glnum", "lease", "reference", "trandt"};
    // Differs from `Tran` in the date column only.
    case ParamKind::TranProd: return {"comp", "glnum", "lease", "reference", "proddt"};
    case ParamKind::JibHist: return {"comp", nullptr, "lnumber", "owner", "upd_date"};
    case ParamKind::WhdInfo: return {"scomp", nullptr, "sunit", "sowner", "strandate"};
    case ParamKind::Cust: return {"comp", nullptr, nullptr, "number", nullptr};
    case ParamKind::Emp: return {"comp", nullptr, nullptr, "enumb", nullptr};
    }
    return {};
}

Condition range(const char* column, const Value& first, const Value& last)
{
    // The empty condition drops out of the conjunction. For `Cust`, only the company and the
    // reference range on "number" remain.
    return column ? within(Column<QString>(column), first, last) : Condition();
}

Condition exact(const char* column, const QString& code)
{
    return equalIfGiven(Column<QString>(column), code);
}

}  // namespace

Condition ParamObject::buildWhere() const
{
    const RangeColumns columns = columnsOf(kind);
    return exact(columns.comp, comp) && range(columns.gl, begGL, endGL) && range(columns.unit, begUnit, endUnit) &&
           range(columns.reference, begReference, endReference) && range(columns.date, begDate, endDate);
}

ParamObject ParamObject::as(ParamKind other) const
{
    // The caller's `where` is copied as well, though it may name columns of the first table.
    ParamObject copy = *this;
    copy.kind = other;
    return copy;
}

ParamObject getParamObjectX(const DataSession& session, ParamKind kind)
{
    // Members not named here keep their defaults, so the ranges start blank.
    return {.kind = kind, .date = session.today()};
}

Condition UnitParamObject::buildWhere() const
{
    return exact("comp", comp) && range("number", begUnit, endUnit) && exact("masunit", masUnit) &&
           exact("lease", lease) && exact("prosp", prosp);
}

}  // namespace talvo
