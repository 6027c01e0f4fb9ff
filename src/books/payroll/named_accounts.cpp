#include "books/payroll/named_accounts.h"

#include "base/dates.h"
#include "base/error.h"
#include "base/text.h"
#include "catalogue/install.h"
#include "catalogue/payaccts.h"

#include <algorithm>
#include <optional>

namespace talvo {
namespace {

/// The liability accounts that payroll posts its kinds to.
const std::array<Column<QString>, 17> recorded{
    install::empficagl, install::coficagl,  install::empmedgl,   install::comedgl, install::fedtaxgl, install::ded1gl,
    install::ded2gl,    install::ded3gl,    install::ded4gl,     install::ded5gl,  install::spded1gl, install::spded2gl,
    install::dedpre1gl, install::dedpre2gl, install::dedreim1gl, install::futagl,  install::sutagl};

QString settingName(const Column<QString>& setting)
{
    return setting.qname().toUpper();
}

/// A record made before it kept the moment of each save gains the column at the first save that finds it unused by
/// colleagues. Its rows keep what they hold, without a moment; until then each save notes its day alone.
void keepMomentsOfSaves(DataSession& session)
{
    const Directory books = session.dataDirectory();
    if (session.table(payaccts::table).schema().find(payaccts::saved) || books.mayOnlyRead() || books.inTransaction())
        return;
    session.closeTables();
    try {
        Table own = books.open(payaccts::table.fileName(), Access::Exclusive);
        if (!own.schema().find(payaccts::saved)) own.restructure(own.schema().with({Field(payaccts::saved)}));
    } catch (const TableError& error) {
        if (error.fault() != TableFault::InUse) throw;
    }
}

}  // namespace

void beginNamedAccounts(DataSession& session)
{
    const Directory books = session.dataDirectory();
    if (books.exists(payaccts::table.fileName())) return keepMomentsOfSaves(session);
    if (books.inTransaction())
        throw Error("The record of the payroll accounts must be made before the settings are written.");
    // Books kept before the record: it tells nothing of the days before this one.
    books.create(payaccts::table.fileName(), payaccts::table.schema());
    Transaction beginning{session};
    Table record = session.table(payaccts::table);
    record.append(record.blank().set(payaccts::until, session.clock().date()));
    beginning.commit();
}

void noteNamedAccount(DataSession& session, const Column<QString>& setting, const QString& account)
{
    const QDateTime now = session.clock().now();
    const QString name = settingName(setting);
    const QString given = account.trimmed();
    Transaction noting{session};
    // The same change, noted again by another of its writers, is the setting's last row written; a move back and
    // away again on one day is a change of its own.
    std::optional<std::pair<int, Record>> last;
    for (const Record& row : session.select(payaccts::table, payaccts::setting == name && !Condition::deleted()))
        if (!last || last->first < row.recno()) last = {row.recno(), row};
    if (!last || last->second[payaccts::glnum].trimmed() != given || last->second[payaccts::until] != now.date()) {
        Table record = session.table(payaccts::table);
        Record row =
            record.blank().set(payaccts::setting, name).set(payaccts::glnum, given).set(payaccts::until, now.date());
        if (row.schema().find(payaccts::saved)) row.set(payaccts::saved, now);
        record.append(row);
    }
    noting.commit();
}

void noteNamedAccounts(DataSession& session, const Record& before, const Record& after)
{
    for (const Column<QString>& setting : recorded)
        if (compareCodes(before[setting], after[setting]) != 0) noteNamedAccount(session, setting, before[setting]);
}

NamedAccounts::NamedAccounts(DataSession& session, const Record& settings)
{
    for (const Column<QString>& setting : recorded) now_[settingName(setting)] = settings[setting].trimmed();
    kept_ = session.dataDirectory().exists(payaccts::table.fileName());
    if (!kept_) return;
    // The saves in the order they were written, whatever the moments that the desks' clocks gave them.
    std::vector<Record> rows;
    for (const Record& row : session.select(payaccts::table, !Condition::deleted())) rows.push_back(row);
    std::ranges::sort(rows, {}, &Record::recno);
    const bool moments = session.table(payaccts::table).schema().find(payaccts::saved);
    // A save whose moment is earlier than the one before it was made no earlier than that.
    QDate day;
    QDateTime moment;
    for (const Record& row : rows) {
        day = std::max(day, row[payaccts::until]);
        const QDateTime saved = moments ? row[payaccts::saved] : QDateTime();
        if (saved.isValid() && (!moment.isValid() || moment < saved)) moment = saved;
        const QString setting = row[payaccts::setting].trimmed();
        if (setting.isEmpty())
            since_ = std::max(since_, day);
        else
            given_[setting].push_back({day, saved.isValid() ? moment : QDateTime(), row[payaccts::glnum].trimmed()});
    }
}

std::vector<NamedStretch> NamedAccounts::stretches(const Column<QString>& setting) const
{
    const QString name = settingName(setting);
    std::vector<NamedStretch> stretches;
    // Without the record, only the settings of now are known.
    QDate from = kept_ ? since_ : QDate();
    QDateTime namedAt;
    // The first account of each setting that the record tells of was named before it began, not by a save.
    bool sinceRecordBegan = kept_ && since_.isValid();
    const auto take = [&](const QString& account, const QDate& until) {
        if (!account.isEmpty()) stretches.push_back({account, from, until, namedAt, sinceRecordBegan});
    };
    if (const auto found = given_.find(name); found != given_.end())
        for (const Given& given : found->second) {
            take(given.account, given.until);
            from = given.until;
            sinceRecordBegan = false;
            // A time is known only where the day is that of the save.
            namedAt = given.saved.isValid() && given.saved.date() == given.until ? given.saved : QDateTime();
        }
    if (const auto found = now_.find(name); found != now_.end()) take(found->second, {});
    return stretches;
}

std::vector<NamedStretch> NamedAccounts::during(const Column<QString>& setting, const QDate& first,
                                                const QDate& last) const
{
    std::vector<NamedStretch> stretches;
    for (const NamedStretch& stretch : this->stretches(setting))
        if ((!stretch.until.isValid() || stretch.until >= first) && (!stretch.from.isValid() || stretch.from <= last))
            stretches.push_back(stretch);
    return stretches;
}

QString NamedAccounts::unrecordedText(const QDate& first, const QString& form) const
{
    if (kept_ && (!since_.isValid() || since_ <= first)) return {};
    const QString since =
        kept_ ? "only from " + dateText(since_) : "only from the first change that Payroll Setup saves";
    return "The books hold the record of which accounts the payroll settings named for each tax " + since + ", so " +
           form +
           " does not read the deposits on accounts that the settings named before the record began and that no "
           "payroll posting reached. If such a deposit was made in its period, add it to line 13 and correct the "
           "balance before filing.";
}

}  // namespace talvo
