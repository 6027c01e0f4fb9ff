// Adds companies, units, owners and vendors straight to the tables, filled in as the maintenance forms leave them.
// Rows go to company "01" unless their values name another.
#pragma once

#include "catalogue/table_def.h"
#include "xbase/tables/directory.h"

namespace talvo {

/// What a row holds beyond its defaults.
using Values = std::vector<std::pair<AnyColumn, Value>>;

Record& setValues(Record& row, const Values& values);

inline const QString firstCompany = "01";

class MasterFiles {
public:
    explicit MasterFiles(Directory directory) : directory_(std::move(directory)) {}

    Table table(const TableDef& definition) const { return directory_.open(definition.fileName()); }
    Record addRow(const TableDef& definition, const Values& values);

    /// With the standard chart of accounts, and a fiscal year that ends on December 31.
    Record addCompany(const QString& number, const Values& values = {});
    /// A posting account.
    Record addAccount(const QString& glnum, const Values& values = {});
    /// Named "Unit " + number, with every unit-level account of its company in its chart.
    Record addUnit(const QString& number, const Values& values = {});
    /// Named "Owner " + number; nets all units combined, and has no minimum check or withholding.
    Record addOwner(const QString& number, const Values& values = {});
    /// Named "Vendor " + number, on terms of 30 days.
    Record addVendor(const QString& number, const Values& values = {});
    /// Named "Employee " + number, paid by the hour every two weeks, single and withheld from; with his row of totals.
    Record addEmployee(const QString& number, const Values& values = {});
    /// In deck 1, with tax shared as revenue is. It is the company's own when the owner's number begins "9999".
    Record addInterest(const QString& owner, const QString& unit, const QString& type, const Decimal& revenue,
                       const Decimal& expense = 0, const Values& values = {});

    /// Fills in each unit's shares of the company and of the working interests. Once, after the last interest.
    void sumUnitShares();

private:
    Record newRow(const TableDef& definition, const Values& defaults, const Values& values);

    Directory directory_;
};

}  // namespace talvo
