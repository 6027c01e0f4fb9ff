#include "books/financials/ledger_pass.h"

#include "base/dates.h"
#include "books/ledger/posting.h"
#include "books/masters/fiscal_year.h"
#include "catalogue/accounts.h"

#include <algorithm>

namespace talvo {

Condition countsInBalances()
{
    return isLive() && tran::tran_code1 < SubCode::FirstMark;
}

std::pair<QDate, QDate> periodOf(const ParamObject& params)
{
    if (params.begDate.isValid()) return {params.begDate, params.endDate};
    return {getBegMonth(params.date), getEndMonth(params.date)};
}

bool lacksDeck(const Record& posting)
{
    return !posting.bytes(posting.schema().at(tran::lease)).starts_with("        ") && posting[tran::status] == 0 &&
           account::isUnitLevel(posting[tran::glnum]);
}

ChartIndex::ChartIndex(const Cursor& chart, const std::vector<Column<QString>>& columns,
                       std::vector<Column<QString>> postingColumns)
    : postingColumns_(std::move(postingColumns))
{
    for (int row = 0; row < chart.size(); ++row) rows_.emplace(keyOf(chart[row], columns), row);
}

int ChartIndex::find(const Record& posting) const
{
    const auto found = rows_.find(keyOf(posting, postingColumns_));
    return found == rows_.end() ? -1 : found->second;
}

std::string ChartIndex::keyOf(const Record& row, const std::vector<Column<QString>>& columns)
{
    std::string key;
    for (const Column<QString>& column : columns) {
        const size_t end = key.size() + column.width;
        key.append(row.bytes(row.schema().at(column)).substr(0, column.width)).resize(end, ' ');
    }
    return key;
}

QDate FiscalYearStarts::of(const QString& comp)
{
    const auto [start, isNew] = starts_.try_emplace(comp);
    if (isNew) start->second = getBegFiscalDateX(session_, comp, date_);
    return start->second;
}

void storeBalances(DataSession& session, const TableDef& table, const Cursor& chart,
                   const std::vector<Column<Decimal>>& columns)
{
    std::vector<const Record*> changed;
    for (const Record& row : chart) {
        const Record read = row.original();
        if (std::ranges::any_of(columns, [&](const Column<Decimal>& column) { return row[column] != read[column]; }))
            changed.push_back(&row);
    }
    if (changed.empty()) return;

    Transaction storing{session};
    Table stored = session.table(table);
    for (const Record* row : changed) {
        Record current = stored.read(row->recno());
        for (const Column<Decimal>& column : columns) current.set(column, (*row)[column]);
        stored.update(current);
    }
    storing.commit();
}

}  // namespace talvo
