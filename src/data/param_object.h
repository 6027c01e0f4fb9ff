// What a report or a recalculation is asked for: a company, ranges of accounts, units, references and dates.
//
//     ParamObject params = getParamObjectX(session, ParamKind::JibHist);
//     params.comp = "01";
//     session.select(jibhist::table, params.buildWhere());
//
// Whatever is left blank does not narrow. Company "00" means nothing here: for all companies leave `comp` blank.
#pragma once

#include "data/condition.h"

namespace talvo {

class DataSession;

/// The table being read, which decides the column that each range filters.
enum class ParamKind {
    Tran,
    TranProd,  ///< Postings by their production date.
    JibHist,
    WhdInfo,
    Cust,
    Emp,
};

struct ParamObject {
    ParamKind kind = ParamKind::Tran;
    QString comp;
    QDate date;  ///< The report date.
    QString begReference;
    QString endReference;
    QString begGL;
    QString endGL;
    QString begUnit;
    QString endUnit;
    QDate begDate;
    QDate endDate;
    /// The caller's own filter. It travels with the ranges, and is no part of `buildWhere`.
    Condition where;

    /// The company and the ranges, both ends included. A range that the kind's table has no column for is left out.
    Condition buildWhere() const;
    /// The same values, to read another table with.
    ParamObject as(ParamKind other) const;
};

/// No ranges, and the working date as the report date.
ParamObject getParamObjectX(const DataSession& session, ParamKind kind = ParamKind::Tran);

/// A choice of rows of the unit table.
struct UnitParamObject {
    QString comp;
    QString begUnit;
    QString endUnit;
    QString masUnit;
    QString lease;
    QString prosp;

    Condition buildWhere() const;
};

}  // namespace talvo
