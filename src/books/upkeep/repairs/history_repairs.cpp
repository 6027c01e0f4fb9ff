// Owners' history, payroll dates, the balances of new units and held minimum checks.
#include "base/paths.h"
#include "books/mods/m_customers.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/payhrs.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/whdinfo.h"
#include "data/session.h"
#include "outside/zippy.h"
#include "xbase/files/file.h"

#include <set>

namespace talvo {
namespace {

// Repairs rows of the owners' history, the ledger, payroll hours, unit balances and held minimum
// checks in place. Apart from the retyping of history rows, which writes as it scans, a repair
// first gathers in maps and sets what is to change and then writes it in one transaction. The
// history and minimum-check repairs open their tables exclusively themselves and end early when
// that fails. The payroll and unit repairs hand their writes to `flagged`, which sets the flag
// along with them. New columns are added before the transaction opens, as the writes inside it
// need them.
const Field dt6482("dt6482", FieldType::Date, 8);

// Turns a refused open into a warning and an empty result, so that callers test the value instead
// of catching an error.
std::optional<Table> openExclusive(DataSession& session, const QString& name)
{
    try {
        return session.dataDirectory().open(name, Access::Exclusive);
    } catch (const Error& error) {
        session.dialogs().show({error.message(), Icon::Warning, Buttons::Ok, QString(programTitle) + " - " + name});
        return std::nullopt;
    }
}

/// The quarter payroll rows that the conversion writes per employee: their account setting, side and description.
struct QuarterRow {
    // Refers to a settings column, not to an account number. `FIX_6363` reads the number from the
    // settings row when it runs, so the accounts in use in these books are the ones matched.
    const Column<QString>& account;
    const char* cd;
    // Compared whole with the ledger row's description, so changing a single letter or blank here
    // would leave the converted rows unmatched.
    const char* desc;
};

// A ledger row is redated when account, side and description all match one entry. The descriptions
// differ from one another, so a row is collected once at most, even where two settings name the
// same account.
const QuarterRow quarterRows[] = {
    {install::fedtaxgl, "C", "qP/R Tot Federal Tax"},
    {install::empficagl, "C", "qP/R Tot Employee FICA"},
    {install::coficagl, "C", "qP/R Tot Employer FICA"},
    {install::empmedgl, "C", "qP/R Tot Emp'ee Medicare"},
    {install::comedgl, "C", "qP/R Tot Emp'er Medicare"},
    {install::ded1gl, "C", "qP/R Ded 1"},
    {install::ded2gl, "C", "qP/R Ded 2"},
    {install::ded3gl, "C", "qP/R Ded 3"},
    {install::ded4gl, "C", "qP/R Ded 4"},
    {install::spded1gl, "C", "qP/R Ded Sp1"},
    {install::spded2gl, "C", "qP/R Ded Sp2"},
    {install::dedreim1gl, "D", "qP/R Ded Reimbursement"},
    {install::dedpre1gl, "C", "qDed Pre Tax1"},
};

}  // namespace

// Works in one pass over the history and takes rows whose date is exactly `updateDate`. Rows that
// already have `type` are not counted, so a second run with the same arguments reports 0.
bool DataHelpers::FIX_6242(QDate updateDate, const QString& type)
{
    if (!helperAsk()) return false;
    // Done before the exclusive open, which the session's own open tables could otherwise block.
    session_.closeTables();
    std::optional<Table> history = openExclusive(session_, "JIBHIST");
    if (!history) {
        helperErrorOpen("JIBHIST");
        return false;
    }
    int changed = 0;
    {
        // The block ends the status display and the transaction before the dialog below waits for
        // the user.
        const StatusScope status(session_.progress(), "Status", "Working...");
        Transaction retyping(session_);
        history->scan([&](const Record& row) {
            // Manual adjustments keep their mark, and converted suspense rows the empty one that the 1099 checker
            // reads.
            const QString kind = row[jibhist::erb];
            if (row[jibhist::upd_date] != updateDate || kind == type || kind == "X" || kind.isEmpty()) return;
            Record retyped = row;
            history->update(retyped.set(jibhist::erb, type));
            ++changed;
        });
        retyping.commit();
    }
    session_.dialogs().inform(QString::number(changed) + " records were changed.");
    helperDone();
    return true;
}

// Compares the first history date with the first ledger date per company and stamp, and moves the
// history only where the years differ. History of 2021-01-04 against a ledger date of 2020-12-31
// moves to 2020-12-31, the full date and not the year alone; history of 2020-12-30 would stay.
bool DataHelpers::FIX_6842()
{
    if (!helperAsk()) return false;
    session_.closeTables();
    std::optional<Table> history = openExclusive(session_, "JIBHIST");
    if (!history) {
        helperErrorOpen("JIBHIST");
        return false;
    }
    const StatusScope status(session_.progress(), "Status", "Working...");
    // The date of each update's history, from its first row in the history's order.
    std::map<std::pair<QString, QString>, QDate> stamps;
    // Read in index order because `try_emplace` keeps the first date it meets for a company and
    // stamp. Rows with a blank stamp are left out here and so are never moved.
    history->scan(jibhist::tag::jibhist, {}, {}, [&](const Record& row) {
        if (!row[jibhist::stamp].trimmed().isEmpty())
            stamps.try_emplace({row[jibhist::comp], row[jibhist::stamp]}, row[jibhist::upd_date]);
    });
    const Directory books = session_.dataDirectory();
    // Written whole in the place of an earlier list, which stays as it was where this one is refused.
    const Schema listed{jibhist::comp, jibhist::stamp, jibhist::upd_date};
    books.write("stamps", listed, [&](const Table::Visitor& add) {
        for (const auto& [update, day] : stamps) {
            Record row(listed);
            add(row.set(jibhist::comp, update.first).set(jibhist::stamp, update.second).set(jibhist::upd_date, day));
        }
    });

    std::map<std::pair<QString, QString>, QDate> ledgerDates;
    // Again the first row in index order decides. Only rows with a `tran_code1` of 60 or more can
    // date an update; others with the same stamp are ignored.
    session_.table(tran::table).scan(tran::tag::tran, {}, {}, [&](const Record& row) {
        if (static_cast<int>(row[tran::tran_code1]) >= 60)
            ledgerDates.try_emplace({row[tran::comp], row[tran::upd_stamp]}, row[tran::trandt]);
    });
    std::map<std::pair<QString, QString>, QDate> moved;
    for (const auto& [update, day] : stamps) {
        const auto ledger = ledgerDates.find(update);
        // An update without such a ledger row is reported and keeps its date, and the check goes
        // on with the next one.
        if (ledger == ledgerDates.end()) {
            session_.dialogs().show({"NOT FOUND"});
            continue;
        }
        if (ledger->second.year() == day.year()) continue;
        session_.dialogs().warn("Found a different year.");
        moved[update] = ledger->second;
    }
    if (!moved.empty()) {
        // The added column keeps the date from before the move. A later run over an unchanged
        // ledger finds the years equal, so it does not overwrite the kept date.
        if (!history->schema().find(dt6482.qname())) history->restructure(history->schema().with({dt6482}));
        Transaction moving(session_);
        history->scan([&](const Record& row) {
            const auto to = moved.find({row[jibhist::comp], row[jibhist::stamp]});
            if (to == moved.end()) return;
            Record changed = row;
            changed.setValue(dt6482.qname(), row[jibhist::upd_date]);
            history->update(changed.set(jibhist::upd_date, to->second));
        });
        moving.commit();
    }
    session_.dialogs().warn(moved.empty() ? "No changes need to be made." : "Changes have been made.");
    helperDone();
    return true;
}

// Works out one date per company, gathers the record numbers of the ledger and hours rows that
// need it, and returns the writes for `flagged` to run. Nothing is changed during the scans.
bool DataHelpers::FIX_6363()
{
    return flagged(install::fixed6363, [this]() -> std::optional<std::function<void()>> {
        const Record settings = *session_.table(install::table).first();
        std::map<QString, QDate> quarterDates;
        session_.table(glmhed::table).scan([&](const Record& company) {
            // This compares text: company `01` and whatever sorts before it, such as an empty
            // number, get no date, so their rows are not touched.
            if (company[glmhed::compnum] <= "01") return;
            // The date is the first day of the month after the one that `payupd` begins with: `03`
            // gives April 1 of this year, `12` gives January 1 of next year. Text that is no
            // number reads as 0 and gives January 1 of this year.
            const int month = company[glmhed::payupd].left(2).toInt();
            const int year = session_.today().year();
            const QDate date = month >= 12 ? QDate(year + 1, 1, 1) : QDate(year, std::max(month, 0) + 1, 1);
            quarterDates[company[glmhed::compnum]] = date;
        });
        std::vector<std::pair<int, QDate>> ledger;
        session_.table(tran::table).scan([&](const Record& row) {
            const auto date = quarterDates.find(row[tran::comp]);
            if (date == quarterDates.end()) return;
            for (const QuarterRow& quarter : quarterRows) {
                if (row[tran::glnum] == settings[quarter.account] && row[tran::cd] == quarter.cd &&
                    row[tran::desc] == quarter.desc)
                    ledger.emplace_back(row.recno(), date->second);
            }
        });
        // The conversion writes the hours in pairs per employee, the year to date first and the quarter second.
        std::vector<Record> hours;
        // Kept in table order, since the pairing below relies on the two rows of an employee
        // standing next to each other.
        session_.table(payhrs::table).scan([&](const Record& row) { hours.push_back(row); });
        std::vector<std::pair<int, QDate>> redated;
        for (const auto& [company, date] : quarterDates) {
            const auto first =
                std::ranges::find_if(hours, [&](const Record& row) { return row[payhrs::comp] == company; });
            if (first == hours.end() || first + 1 == hours.end()) continue;
            // The second row of the company is the quarter row of its first pair, and its date is
            // taken as the one that the conversion gave the company's quarter rows.
            const QDate wrong = (*(first + 1))[payhrs::upd_date];
            for (auto row = first; row != hours.end() && (*row)[payhrs::comp] == company;) {
                const auto next = row + 1;
                if (next == hours.end()) break;
                // Only the second row of a pair is redated, and only forward. For employees A, A,
                // B, B the second and fourth rows are taken, stepping past each pair. Without a
                // match the step is one row, so that a single row does not shift the pairing after
                // it.
                if ((*next)[payhrs::enumb] == (*row)[payhrs::enumb] && (*next)[payhrs::upd_date] == wrong &&
                    wrong < date) {
                    redated.emplace_back(next->recno(), date);
                    row = next + 1;
                } else {
                    row = next;
                }
            }
        }
        // The lists are captured by copy, as the writes run after the variables here are gone.
        // Each row is read again by its record number and only its date is set.
        return [this, ledger, redated] {
            Table postings = session_.table(tran::table);
            for (const auto& [recno, date] : ledger) {
                Record row = postings.read(recno);
                postings.update(row.set(tran::trandt, date));
            }
            Table hoursTable = session_.table(payhrs::table);
            for (const auto& [recno, date] : redated) {
                Record row = hoursTable.read(recno);
                hoursTable.update(row.set(payhrs::upd_date, date));
            }
        };
    });
}

bool DataHelpers::FIX_6393()
{
    return flagged(install::fixed6393, [this]() -> std::optional<std::function<void()>> {
        // Both folders are reached as the books keep theirs, so that a link laid at either leads nowhere else.
        const HeldFolder books = HeldFolder::reached(session_.dataDirectory().path());
        // Ending with none leaves the flag unset, so the check can be tried again once there is a
        // backup to compare with.
        if (books.kindOf(AutoBackup::systemFolder) == EntryKind::None) return std::nullopt;
        const HeldFolder backups = books.keptFolder(AutoBackup::systemFolder);
        // Sorted by name because the first archive in that order supplies the unit list that
        // today's units are compared with.
        QStringList archives = QDir(backups.heldPath()).entryList({"*.zip"}, QDir::Files, QDir::Name);
        archives.removeIf([&](const QString& name) { return backups.kindOf(name) != EntryKind::Plain; });
        if (archives.isEmpty()) return std::nullopt;
        const HeldFolder folder = books.keptFolder("_6393");
        session_.progress().say("Status", "Checking...");
        try {
            Zippy(session_.progress())
                .unzip(backups.heldPath() + '/' + archives.front(), folder.heldPath(), Zippy::Holds::Backup);
        } catch (const Error& failure) {
            // The longer first, so that neither is taken for the beginning of the other.
            const bool folderFirst = folder.heldPath().size() >= backups.heldPath().size();
            const HeldFolder& first = folderFirst ? folder : backups;
            const HeldFolder& second = folderFirst ? backups : folder;
            throw Error(QString(failure.message())
                            .replace(first.heldPath(), first.path())
                            .replace(second.heldPath(), second.path()));
        }
        std::set<std::pair<QString, QString>> old;
        Directory(folder.heldPath()).open(unit::table.fileName()).scan([&](const Record& row) {
            old.emplace(row[unit::comp], row[unit::number]);
        });
        session_.progress().say("Status", "Working...");
        std::set<std::pair<QString, QString>> added;
        bool told = false;
        session_.table(unit::table).scan(unit::tag::unit, {}, {}, [&](const Record& row) {
            const std::pair key{row[unit::comp], row[unit::number]};
            if (old.contains(key)) return;
            added.insert(key);
        });
        std::set<std::pair<QString, QString>> confirmed;
        // Asked after the scan has ended, so that no dialog waits in the middle of it, and from a
        // set, so that a unit comes up once. Without new units nothing is asked, and the flag is
        // still set.
        for (const auto& unit : added) {
            if (!std::exchange(told, true)) {
                session_.dialogs().inform(
                    "This is a one time check of your UNIT file, to verify Units that were "
                    "added using Talvo.  You will only be asked about Units that appear to be new.");
            }
            if (session_.dialogs().ask("Was Unit " + unit.second + " added using Talvo?")) confirmed.insert(unit);
        }
        return [this, confirmed] {
            Table balances = session_.table(afe::table);
            balances.scan([&](const Record& row) {
                // Confirmed unit numbers are matched against `afenumber` within the same company;
                // other rows keep their balances.
                if (!confirmed.contains({row[afe::comp], row[afe::afenumber]})) return;
                Record cleared = row;
                for (const Column<Decimal>* column :
                     {&afe::oe_afebal, &afe::oe_compltd, &afe::oe_workltd, &afe::oe_compytd, &afe::oe_workytd})
                    cleared.set(*column, 0);
                balances.update(cleared);
            });
        };
    });
}

// Compares a plain sum of held lines with the amount on the owner's row and passes differences to
// `adjustMinCheck`. It does not use `flagged`, so it adds its own flag column and sets the flag in
// its own transaction.
bool DataHelpers::lbFix_7612()
{
    session_.closeTables();
    std::vector<Table> held;
    // The order fixes the indexes used below: 0 is INSTALL, 1 is WHDINFO and 2 is CUST. A failure
    // here comes before anything is written.
    for (const char* name : {"INSTALL", "WHDINFO", "CUST"}) {
        std::optional<Table> table = openExclusive(session_, name);
        if (!table) {
            session_.dialogs().warn("Could not open WHDINFO for exclusive use. Contact Kvo.");
            return false;
        }
        held.push_back(*table);
    }
    const StatusScope status(session_.progress(), "Status", "One time update data check...");
    // What each owner has held, counted simply: every held line but the prepayments, balances forward and expenses of
    // owners who do not net.
    std::map<std::pair<QString, QString>, Decimal> simple;
    held[1].scan([&](const Record& line) {
        // Held lines of 12.50 with kind `2` and 3.00 with kind `1`, the latter with `snetout` at
        // `N`, give their owner 12.50. With any other `snetout` the total would be 15.50.
        if (line[whdinfo::swhold] != "Y") return;
        const QString kind = line[whdinfo::stype];
        if ((kind == "0" || kind == "1" || kind == "7") && line[whdinfo::snetout] == "N") return;
        simple[{line[whdinfo::scomp], line[whdinfo::sowner]}] += line[whdinfo::sosamount];
    });
    std::set<QString> companies;
    held[2].scan([&](const Record& owner) { companies.insert(owner[cust::comp]); });

    Table& settings = held[0];
    if (!settings.schema().find(install::fixed7612))
        settings.restructure(settings.schema().with({Field(install::fixed7612)}));
    const int ownerCount = held[2].count();
    Transaction recounting(session_);
    Customers owners(session_);
    for (const QString& company : companies) {
        session_.progress().say("Status", "Expanding Data...");
        for (const Record& owner :
             owners.calcMinCheckValues({.kind = ParamKind::Cust, .comp = company, .date = session_.today()})) {
            // An owner without counted lines has a total of zero, so an amount left on the row is
            // brought down to nothing.
            const auto found = simple.find({owner[cust::comp], owner[cust::number]});
            const Decimal total = found == simple.end() ? Decimal() : found->second;
            if (total == owner[cust::minwthytd]) continue;
            session_.progress().say("Status", "Checking Record " + QString::number(owner.recno()) + " of " +
                                                  QString::number(ownerCount));
            Record wanted = owner;
            // Both states are handed over: with 20.00 on the row and 12.50 counted, `owner` still
            // has 20.00 and the copy `wanted` has 12.50.
            owners.adjustMinCheck(session_.today(), owner, wanted.set(cust::minwthytd, total));
        }
    }
    // Written before the commit, so that the flag and the recounted amounts stand or fall
    // together.
    Record row = *settings.first();
    settings.update(row.set(install::fixed7612, true));
    recounting.commit();
    return true;
}

}  // namespace talvo
