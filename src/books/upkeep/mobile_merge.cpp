#include "books/upkeep/mobile_merge.h"

#include "catalogue/bank.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"

namespace talvo {
namespace {

namespace mobile {
/// On vendors a logical; on postings and bank rows a number, see `Kind`.
inline constexpr char sync[] = "sync";
}  // namespace mobile

enum Kind { Done = 0, Changed = 1, AddedToInvoice = 2, New = 3 };

const QString clashQuestion = "We have a clash.  Do you want to overwrite master?";

/// Every column that both have, from the mobile row.
Record masterCopy(const Table& master, const Record& row)
{
    return master.blank().assign(row);
}

/// Finds the master's row by `key` and writes the mobile row over it. False when there is none.
bool overwrite(Table& master, const QString& tag, const Key& key, const Record& row)
{
    std::optional<Record> stored = master.find(tag, key);
    if (!stored) return false;
    Record changed = *stored;
    changed.assign(row);
    master.update(changed, Conflict::Never);
    return true;
}

int kindOf(const Record& row)
{
    return row.value(mobile::sync).integer();
}

void markDone(Table& mobileTable, Record row, const Value& done)
{
    row.setValue(mobile::sync, done);
    mobileTable.update(row, Conflict::Never);
}

}  // namespace

MobileMerge::MobileMerge(Workplace& workplace, const QString& masterFolder, const QString& mobileFolder)
    : master_{workplace}, session_((master_.cDataDirectory = masterFolder, master_)), mobile_(mobileFolder)
{
}

bool MobileMerge::isClashAccepted()
{
    return session_.dialogs().show({clashQuestion, Icon::None, Buttons::YesNo, {}}) == Answer::Yes;
}

void MobileMerge::syncMaint()
{
    Table master = session_.table(vendor::table);
    Table changes = mobile_.open(vendor::table.fileName());
    std::vector<Record> marked;
    changes.scan([&](const Record& row) {
        if (row.value(mobile::sync).logical()) marked.push_back(row);
    });
    for (const Record& row : marked) {
        const Key key{row[vendor::comp], row[vendor::number]};
        const std::optional<Record> stored = master.find(vendor::table.name, key);
        if (!stored)
            master.append(masterCopy(master, row));
        else if ((*stored)[vendor::save_id] != row[vendor::save_id] ? isClashAccepted() : true)
            overwrite(master, vendor::table.name, key, row);
        markDone(changes, row, false);
    }
}

void MobileMerge::syncTran()
{
    Table master = session_.table(tran::table);
    Table changes = mobile_.open(tran::table.fileName());
    std::vector<Record> rows;
    changes.scan([&](const Record& row) { rows.push_back(row); });

    // Every row that the master gets takes a key of its own first, so that links within the merged rows can follow.
    for (const Record& row : rows) {
        const int kind = kindOf(row);
        if (kind == AddedToInvoice || kind == New) newTranIds_[row[tran::tran_id]] = getKey(session_, "TRAN");
    }
    const auto follow = [&](int id) { return newTranIds_.value(id, id); };

    int lastInvoice = rows.empty() ? 0 : rows.front()[tran::inv_id];
    std::optional<bool> lastAnswer;
    for (const Record& row : rows) {
        const int kind = kindOf(row);
        const int invoice = row[tran::inv_id];
        if (kind == Changed) {
            const std::optional<Record> stored = master.find(tran::table.name, {row[tran::tran_id]});
            if (stored && (*stored)[tran::mtime] == row[tran::mtime]) {
                overwrite(master, tran::table.name, {row[tran::tran_id]}, row);
            } else if (invoice != lastInvoice) {
                lastAnswer = isClashAccepted();
                if (*lastAnswer) overwrite(master, tran::table.name, {row[tran::tran_id]}, row);
            } else if (lastAnswer.value_or(false)) {
                overwrite(master, tran::table.name, {row[tran::tran_id]}, row);
            }
        } else if (kind == AddedToInvoice || kind == New) {
            Record added = masterCopy(master, row);
            added.set(tran::tran_id, follow(row[tran::tran_id])).set(tran::offset_id, follow(row[tran::offset_id]));
            // A row added to an invoice of the master keeps that invoice; a new invoice takes its first row's key.
            if (kind == New) added.set(tran::inv_id, follow(invoice));
            master.append(added);
        } else if (kind != Done) {
            session_.dialogs().show({"Invalid sync value"});
        }
        if (kind != Done) markDone(changes, row, 0);
        lastInvoice = invoice;
    }
    syncBank();
}

void MobileMerge::syncBank()
{
    Table master = session_.table(bank::table);
    Table changes = mobile_.open(bank::table.fileName());
    std::vector<Record> rows;
    changes.scan([&](const Record& row) {
        if (kindOf(row) != Done) rows.push_back(row);
    });
    for (const Record& row : rows) {
        const int kind = kindOf(row);
        if (kind == Changed) {
            const std::optional<Record> stored = master.find(bank::table.name, {row[bank::b_id]});
            if (stored && ((*stored)[bank::save_id] == row[bank::save_id] || isClashAccepted()))
                overwrite(master, bank::table.name, {row[bank::b_id]}, row);
        } else if (kind == New) {
            // The posting that it belongs to may have come along with it, under a new key.
            const int posting = row[bank::b_fk_tran];
            master.append(masterCopy(master, row)
                              .set(bank::b_id, getKey(session_, "BANK"))
                              .set(bank::b_fk_tran, newTranIds_.value(posting, posting)));
        } else {
            session_.dialogs().show({"Invalid sync value"});
        }
        markDone(changes, row, 0);
    }
}

}  // namespace talvo
