// The bank register. Its rows are keyed first, before the ledger is read, so that each check posting can find the
// row it clears; the rows themselves are converted again as they are written, last, with the posting each one found.
#include "books/upkeep/conversion/conversion_steps.h"

#include "base/codes.h"
#include "xbase/tables/table.h"

namespace talvo::conversion {

Schema Steps::bankSchema(const Table& old)
{
    return old.count() == 0 ? bank::table.schema() : withOldColumns(bank::table.schema(), old.schema());
}

/// Only the bank rows' keys are kept: the rows are converted again as they are written.
void Steps::convertBank()
{
    say("Converting bank register...");
    if (!existsIn(directory.path(), "BANK.DBF")) return;
    const Table old = directory.open("BANK.DBF", Access::Exclusive);
    const BankLayout layout(old.schema(), bankSchema(old));
    int index = 0;
    old.scan([&](const Record& row) {
        const Record converted = bankRow(row, layout, newKey("BANK"));
        bankRows.try_emplace(SearchKey<5>{add(converted[bank::comp]), add(converted[bank::glnum]),
                                          add(converted[bank::reference]), add(converted[bank::chknum]),
                                          ordered(Day::of(converted[bank::trandt]).number)},
                             index++);
    });
    bankLinks.assign(static_cast<std::size_t>(index), noLink);
}

namespace {

/// A bank row that moves money says on which side, as a posting must: a damaged row is refused rather than converted
/// into a register that no longer adds up.
void refuseDamagedSide(const Record& row, const BankLayout& layout)
{
    if (!layout.cd) return;
    std::string_view side = row.bytes(*layout.cd);
    side = side.substr(0, side.find_last_not_of(' ') + 1);
    if (side == "D" || side == "C" || (side.empty() && numberAt(row, layout.amount).isZero())) return;
    failDamagedValue(row.schema(), row.recno(), *layout.cd, row.bytes(*layout.cd), "D or C");
}

}  // namespace

Record Steps::bankRow(const Record& row, const BankLayout& layout, int id)
{
    // A damaged side or date would leave the row out of the register's sums or its date ranges, and untied to its
    // posting; a deleted row counts nowhere.
    const Day date = dayAt(row, layout.trandt);
    if (!row.isDeleted()) {
        refuseDamagedSide(row, layout);
        refuseDamagedDate(row, layout.trandt, date);
    }
    Record converted = layout.blank;
    for (const PostingLayout::Carried& carried : layout.carried)
        if (carried.kind != PostingLayout::Kind::Number || !isBlankAt(row, carried.from))
            converted.setValue(*carried.to, carriedValue(row, carried));
    const QString combined = textAt(row, layout.glnum);
    converted.setValue(*layout.id, id);
    converted.setValue(*layout.comp, companyOf(combined));
    converted.setValue(*layout.account, accountOf(combined));
    converted.setValue(*layout.date, date.date());
    // The column is as wide as the padded number before it is written, so no digit is cut.
    const QString check = textAt(row, layout.chknum).trimmed();
    converted.setValue(*layout.check, check.isEmpty() ? QString() : padCheckNum(check));
    converted.setDeleted(row.isDeleted());
    return converted;
}

void Steps::writeBank()
{
    if (!existsIn(directory.path(), "BANK.DBF")) {
        replaceTable(directory, "BANK", bank::table.schema(), {});
        return;
    }
    const Table old = directory.open("BANK.DBF", Access::Exclusive);
    const Schema schema = bankSchema(old);
    const BankLayout layout(old.schema(), schema);
    directory.write("BANK.DBF", schema, [&](const Table::Visitor& add) {
        int index = 0;
        old.scan([&](const Record& row) {
            Record converted = bankRow(row, layout, index + 1);
            if (bankLinks[static_cast<std::size_t>(index)] != noLink)
                converted.set(bank::b_fk_tran, bankLinks[static_cast<std::size_t>(index)]);
            add(converted);
            ++index;
        });
    });
}

}  // namespace talvo::conversion
