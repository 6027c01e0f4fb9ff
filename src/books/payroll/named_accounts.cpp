#include "books/payroll/named_accounts.h"

#include "base/dates.h"
#include "base/error.h"
#include "base/text.h"
#include "catalogue/install.h"
#include "catalogue/payaccts.h"

#include <algorithm>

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

}  // namespace

void beginNamedAccounts(DataSession& session)
{
    const Directory books = session.dataDirectory();
    if (books.exists(payaccts::table.fileName())) return;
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
    const QDate today = session.clock().date();
    const QString name = settingName(setting);
    const QString given = account.trimmed();
    Transaction noting{session};
    const bool noted = session.count(payaccts::table, payaccts::setting == name && payaccts::glnum == given &&
                                                          payaccts::until == today && !Condition::deleted()) > 0;
    if (!noted) {
        Table record = session.table(payaccts::table);
        record.append(
            record.blank().set(payaccts::setting, name).set(payaccts::glnum, given).set(payaccts::until, today));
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
    std::vector<std::tuple<QDate, int, QString, QString>> rows;
    for (const Record& row : session.select(payaccts::table, !Condition::deleted()))
        rows.emplace_back(row[payaccts::until], row.recno(), row[payaccts::setting].trimmed(),
                          row[payaccts::glnum].trimmed());
    std::ranges::sort(rows);
    for (const auto& [until, recno, setting, account] : rows) {
        if (setting.isEmpty())
            since_ = std::max(since_, until);
        else
            given_[setting].emplace_back(until, account);
    }
}

std::vector<NamedStretch> NamedAccounts::during(const Column<QString>& setting, const QDate& first,
                                                const QDate& last) const
{
    const QString name = settingName(setting);
    std::vector<NamedStretch> stretches;
    // Without the record, only the settings of now are known.
    QDate from = kept_ ? since_ : QDate();
    const auto take = [&](const QString& account, const QDate& until) {
        const bool overlaps = (!until.isValid() || until >= first) && (!from.isValid() || from <= last);
        if (overlaps && !account.isEmpty()) stretches.push_back({account, from, until});
    };
    if (const auto found = given_.find(name); found != given_.end())
        for (const auto& [until, account] : found->second) {
            take(account, until);
            from = until;
        }
    if (const auto found = now_.find(name); found != now_.end()) take(found->second, {});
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
