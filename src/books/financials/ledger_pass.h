// What the calculations that pass over the whole ledger have in common.
#pragma once

#include "catalogue/tran.h"
#include "data/param_object.h"
#include "data/session.h"

#include <cstdint>
#include <map>
#include <string>

namespace talvo {

/// The live rows, less those that conversion and repair have marked.
Condition countsInBalances();

/// From `params.begDate` to its `endDate`, or else the calendar month of its `date`.
std::pair<QDate, QDate> periodOf(const ParamObject& params);

/// A revenue, tax or billable expense posting to a unit that names no deck of interests, and so can be shared by none.
bool lacksDeck(const Record& posting);

/// Finds the row of a chart that a posting belongs to by the stored bytes of its codes, which a pass over a million
/// postings needs.
class ChartIndex {
public:
    /// `columns` of the chart are matched with `postingColumns`. Of equal rows the first is found.
    ChartIndex(const Cursor& chart, const std::vector<Column<QString>>& columns,
               std::vector<Column<QString>> postingColumns);

    /// The position in the chart, or -1.
    int find(const Record& posting) const;

private:
    /// Into `key`, whose memory is reused.
    static void keyOf(const Record& row, const std::vector<Column<QString>>& columns,
                      const std::vector<const Field*>& fields, std::string& key);
    /// The slot of `key`, or the free one where it would go.
    size_t placeOf(std::string_view key) const;
    /// Likewise for a short key held as a number, in `shortSlots_`.
    size_t placeOf(std::uint64_t key) const;

    std::vector<Column<QString>> postingColumns_;
    // Open addressing, at most half full: a pass over the ledger looks up every posting.
    std::vector<std::pair<std::string, int>> slots_;
    /// Keys of at most eight bytes, as the usual codes are, are held as numbers, which compare at once.
    bool keysAreShort_ = false;
    std::vector<std::pair<std::uint64_t, int>> shortSlots_;
    /// Where a posting's bytes give a part of the key, and how many of its places they fill; blanks fill the rest.
    struct KeyPart {
        size_t offset;
        size_t taken;
        size_t width;
    };
    // The postings' columns, looked up once for all the rows of a pass, which share their schema.
    mutable Schema postingSchema_;
    mutable std::vector<KeyPart> postingParts_;
    mutable std::string postingKey_;
};

/// The first day of each company's fiscal year that holds one date.
class FiscalYearStarts {
public:
    FiscalYearStarts(DataSession& session, QDate date) : session_(session), date_(date) {}

    QDate of(const QString& comp);

private:
    DataSession& session_;
    QDate date_;
    std::map<QString, QDate> starts_;
};

/// Stores the `columns` of `chart`, which holds all rows of `table` as they were read, where they have changed.
/// Balances are only caches: of two workstations the later one's stay, and each reports from its own. A user who may
/// only read the books reports from `chart` alike, and nothing is stored.
void storeBalances(DataSession& session, const TableDef& table, const Cursor& chart,
                   const std::vector<Column<Decimal>>& columns);

namespace view {
inline constexpr Column<QString> reason{"reason", 75};
}  // namespace view

/// The postings that a calculation could not place, one row for each fault, with `view::reason`.
class PostingFaults {
public:
    PostingFaults() : rows_(tran::table.schema().with({view::reason})) {}

    void add(const Record& posting, const QString& reason) { rows_.append(posting).set(view::reason, reason); }
    Cursor sortedBy(const std::vector<SortKey>& order) { return std::move(rows_.sortBy(order)); }

private:
    Cursor rows_;
};

}  // namespace talvo
