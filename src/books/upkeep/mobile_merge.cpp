#include "books/upkeep/mobile_merge.h"

#include "base/dates.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/keychg.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"

#include <QSet>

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

/// The masters whose numbers the merged rows repeat, and where the master books keep them.
struct MasterFile {
    CodeKind kind;
    const TableDef& table;
    Column<QString> comp;
    Column<QString> number;
    const char* name;
};

const MasterFile& masterFile(CodeKind kind)
{
    static const MasterFile files[] = {
        {CodeKind::Owner, cust::table, cust::comp, cust::number, "owner"},
        {CodeKind::Vendor, vendor::table, vendor::comp, vendor::number, "vendor"},
        {CodeKind::Employee, emp::table, emp::comp, emp::enumb, "employee"},
        {CodeKind::Unit, unit::table, unit::comp, unit::number, "unit"},
        {CodeKind::Account, gl::table, gl::comp, gl::glnum, "G/L account"},
    };
    for (const MasterFile& file : files)
        if (file.kind == kind) return file;
    return files[0];
}

/// A master's number in a row of the mobile copy.
struct NumberInRow {
    CodeKind kind;
    Column<QString> column;
};

/// The numbers of masters that a row of vendors, postings or bank rows holds, as the key code change renumbers them.
std::vector<NumberInRow> numbersIn(const TableDef& table, const Record& row)
{
    if (&table == &vendor::table) return {{CodeKind::Vendor, vendor::number}, {CodeKind::Account, vendor::gl}};
    std::vector<NumberInRow> numbers{{CodeKind::Account, tran::glnum}};
    const bool isPosting = &table == &tran::table;
    if (isPosting) numbers.push_back({CodeKind::Unit, tran::lease});
    const QString source = row[tran::typ].trimmed();
    // Payments from money held for an owner carry the owner's number whatever their source.
    const bool paidFromHeldMoney = isPosting && (row[tran::tran_code1] == SubCode::PaidFromMinimumCheck ||
                                                 row[tran::tran_code1] == SubCode::PaidFromSuspense);
    if (source == source::vendor)
        numbers.push_back({CodeKind::Vendor, tran::reference});
    else if (source == source::owner || source == source::customer || paidFromHeldMoney)
        numbers.push_back({CodeKind::Owner, tran::reference});
    else if (source == source::employee)
        numbers.push_back({CodeKind::Employee, tran::reference});
    return numbers;
}

QString numberKey(CodeKind kind, const QString& comp, const QString& number)
{
    return QString("%1|%2|%3").arg(keychg::kindCode(kind), comp.trimmed(), number.trimmed());
}

QString changeKey(const Record& change)
{
    return QStringList{change[keychg::comp].trimmed(), change[keychg::kind].trimmed(), change[keychg::oldno].trimmed(),
                       change[keychg::newno].trimmed(), change[keychg::changed].toString(Qt::ISODateWithMs)}
        .join('|');
}

/// The live rows of the record of key code changes in `folder`; none where it has no record.
std::vector<Record> keyCodeChanges(const Directory& folder)
{
    std::vector<Record> changes;
    if (!folder.exists(keychg::table.fileName())) return changes;
    folder.open(keychg::table.fileName()).scan([&](const Record& row) {
        if (!row.isDeleted()) changes.push_back(row);
    });
    return changes;
}

}  // namespace

/// A row that the merge would add or write, with the master's row that it would be written over.
struct MobileMerge::Pending {
    const TableDef& table;
    Record row;
    std::optional<Record> stored;
};

/// What the master books know of the numbers of their masters.
struct MobileMerge::Numbers {
    /// The key code changes of the master books that the mobile copy has not had, by their old numbers and by their
    /// new ones.
    QHash<QString, Record> gaveUp;
    QHash<QString, Record> gave;
    /// The vendors that the mobile copy adds or changes, which the master will have once they are merged.
    QSet<QString> brought;
    /// Whether the master books have a master, as far as it has been looked up.
    QHash<QString, bool> inMaster;
};

MobileMerge::MobileMerge(Workplace& workplace, const QString& masterFolder, const QString& mobileFolder)
    : master_{workplace}, session_((master_.cDataDirectory = masterFolder, master_)), mobile_(mobileFolder)
{
}

bool MobileMerge::isClashAccepted()
{
    return session_.dialogs().show({clashQuestion, Icon::None, Buttons::YesNo, {}}) == Answer::Yes;
}

MobileMerge::Numbers& MobileMerge::numbers()
{
    if (numbers_) return *numbers_;
    numbers_ = std::make_shared<Numbers>();
    QSet<QString> had;
    for (const Record& change : keyCodeChanges(mobile_)) had.insert(changeKey(change));
    for (const Record& change : keyCodeChanges(session_.dataDirectory())) {
        if (had.contains(changeKey(change))) continue;
        const QString kind = change[keychg::kind].trimmed();
        const QString comp = change[keychg::comp];
        numbers_->gaveUp.insert(QString("%1|%2|%3").arg(kind, comp.trimmed(), change[keychg::oldno].trimmed()), change);
        numbers_->gave.insert(QString("%1|%2|%3").arg(kind, comp.trimmed(), change[keychg::newno].trimmed()), change);
    }
    if (mobile_.exists(vendor::table.fileName())) {
        mobile_.open(vendor::table.fileName()).scan([&](const Record& row) {
            if (row.value(mobile::sync).logical())
                numbers_->brought.insert(numberKey(CodeKind::Vendor, row[vendor::comp], row[vendor::number]));
        });
    }
    return *numbers_;
}

bool MobileMerge::mayWrite(const std::vector<Pending>& pending)
{
    Numbers& known = numbers();
    for (const auto& [table, row, stored] : pending) {
        const QString comp = row[tran::comp];
        for (const auto& [kind, column] : numbersIn(table, row)) {
            const QString number = row[column].trimmed();
            if (number.isEmpty()) continue;
            const MasterFile& file = masterFile(kind);
            const QString key = numberKey(kind, comp, number);
            const QString named = QString("%1 %2 of company %3").arg(file.name, number, comp.trimmed());
            const QString where = QString("The mobile copy's %1 names %2").arg(table.fileName(), named);
            const QString nothing = "  Nothing has been merged.";
            if (const auto change = known.gaveUp.constFind(key); change != known.gaveUp.cend()) {
                session_.dialogs().warn(
                    where +
                    QString(", which the master books gave the number %1 on %2.  Give the mobile copy the same key "
                            "code change, then merge again.")
                        .arg((*change)[keychg::newno].trimmed(), dateText((*change)[keychg::changed].date())) +
                    nothing);
                return false;
            }
            // The copy knows nothing of the master that took this number: one of its own by the number is another.
            if (const auto change = known.gave.constFind(key); change != known.gave.cend()) {
                session_.dialogs().warn(
                    where +
                    QString(", a number that the master books gave %1 %2 on %3.  Give the mobile copy the same key "
                            "code change, then merge again.")
                        .arg(file.name, (*change)[keychg::oldno].trimmed(),
                             dateText((*change)[keychg::changed].date())) +
                    nothing);
                return false;
            }
            // What the master row has already is nothing new.
            if (stored && compareCodes((*stored)[column], number) == 0) continue;
            if (kind == CodeKind::Vendor && known.brought.contains(key)) continue;
            auto found = known.inMaster.find(key);
            if (found == known.inMaster.end()) {
                const bool there =
                    session_.count(file.table, file.comp == comp && file.number == number && !Condition::deleted()) > 0;
                found = known.inMaster.insert(key, there);
            }
            if (!*found) {
                session_.dialogs().warn(where +
                                        ", which the master books do not have.  Add it to the master books, or give "
                                        "the mobile copy the key code changes that the master books have had, then "
                                        "merge again." +
                                        nothing);
                return false;
            }
        }
    }
    return true;
}

bool MobileMerge::isRenumbered(const TableDef& table, const Record& stored, const Record& row)
{
    const Numbers& known = numbers();
    if (known.gave.isEmpty()) return false;
    for (const auto& [kind, column] : numbersIn(table, stored)) {
        if (known.gave.contains(numberKey(kind, stored[tran::comp], stored[column])) &&
            compareCodes(stored[column], row[column]) != 0)
            return true;
    }
    return false;
}

bool MobileMerge::syncMaint()
{
    Table master = session_.table(vendor::table);
    Table changes = mobile_.open(vendor::table.fileName());
    std::vector<Pending> marked;
    changes.scan([&](const Record& row) {
        if (row.value(mobile::sync).logical())
            marked.push_back(
                {vendor::table, row, master.find(vendor::table.name, {row[vendor::comp], row[vendor::number]})});
    });
    if (!mayWrite(marked)) return false;
    for (const auto& [table, row, stored] : marked) {
        const Key key{row[vendor::comp], row[vendor::number]};
        if (!stored)
            master.append(masterCopy(master, row));
        else if ((*stored)[vendor::save_id] != row[vendor::save_id] || isRenumbered(table, *stored, row)
                     ? isClashAccepted()
                     : true)
            overwrite(master, vendor::table.name, key, row);
        markDone(changes, row, false);
    }
    return true;
}

bool MobileMerge::syncTran()
{
    Table master = session_.table(tran::table);
    Table changes = mobile_.open(tran::table.fileName());
    std::vector<Record> rows;
    changes.scan([&](const Record& row) { rows.push_back(row); });

    // Nothing is written, not even a key taken, before every row that would be has been checked.
    std::vector<Pending> pending;
    for (const Record& row : rows) {
        const int kind = kindOf(row);
        if (kind == Changed) {
            // A changed row that the master no longer has writes nothing.
            if (std::optional<Record> stored = master.find(tran::table.name, {row[tran::tran_id]}))
                pending.push_back({tran::table, row, std::move(stored)});
        } else if (kind == AddedToInvoice || kind == New)
            pending.push_back({tran::table, row, std::nullopt});
    }
    std::ranges::move(bankRowsToWrite(), std::back_inserter(pending));
    if (!mayWrite(pending)) return false;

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
            if (stored && (*stored)[tran::mtime] == row[tran::mtime] && !isRenumbered(tran::table, *stored, row)) {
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
    mergeBank();
    return true;
}

std::vector<MobileMerge::Pending> MobileMerge::bankRowsToWrite()
{
    const Table master = session_.table(bank::table);
    std::vector<Pending> pending;
    mobile_.open(bank::table.fileName()).scan([&](const Record& row) {
        if (kindOf(row) == Changed) {
            // As with postings, a changed row that the master no longer has writes nothing.
            if (std::optional<Record> stored = master.find(bank::table.name, {row[bank::b_id]}))
                pending.push_back({bank::table, row, std::move(stored)});
        } else if (kindOf(row) == New) {
            pending.push_back({bank::table, row, std::nullopt});
        }
    });
    return pending;
}

bool MobileMerge::syncBank()
{
    if (!mayWrite(bankRowsToWrite())) return false;
    mergeBank();
    return true;
}

void MobileMerge::mergeBank()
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
            if (stored &&
                (((*stored)[bank::save_id] == row[bank::save_id] && !isRenumbered(bank::table, *stored, row)) ||
                 isClashAccepted()))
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
