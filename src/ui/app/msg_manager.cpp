/*
 * Carries messages between workstations through one shared table and records in another when each
 * was last active. A timer drives `check`, which refreshes this workstation's time stamp, marks
 * its unread rows as read and hands them to the receiver. A workstation is known in both tables by
 * its `cUser`, held in the `computer` column. Online and offline are worked out from the age of
 * the stamps, not from any sign-off.
 */
#include "ui/app/msg_manager.h"

#include "catalogue/users.h"
#include "data/condition.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/program_tables.h"
#include "xbase/tables/directory.h"

namespace talvo {
namespace {

using namespace std::chrono_literals;

constexpr auto checkEvery = 3s;
constexpr int presenceNotedEvery = 30;  // seconds
// Must stay well above `presenceNotedEvery` plus one timer interval: a stamp is renewed after 30
// to about 33 seconds, so a workstation that keeps checking does not drop out of the list between
// two stamps.
constexpr int presenceLasts = 60;       // seconds

// Neither is in the catalogue, since an installation that sends no messages has no such tables.
namespace umsg {
constexpr Column<QString> computer{"computer", 30};
constexpr Column<QString> cfrom{"cfrom", 30};
constexpr Column<QString> umessage{"umessage", 254};
constexpr Column<bool> hasread{"hasread"};
constexpr Column<bool> sysmsg{"sysmsg"};  ///< Kept for older tables; nothing sets it.
const TableDef table{.name = "UMSG",
                     .schema =
                         [] {
                             return Schema{computer, cfrom, umessage, hasread, sysmsg};
                         },
                     .home = Home::ProgramDirectory};
}  // namespace umsg

/// When each workstation's message service last checked.
namespace uonline {
constexpr Column<QString> computer{"computer", 30};
constexpr Column<QDateTime> seen{"seen"};
const TableDef table{.name = "UONLINE",
                     .schema =
                         [] {
                             return Schema{computer, seen};
                         },
                     .home = Home::ProgramDirectory};
}  // namespace uonline

/// Marks them read.
std::vector<Record> takeUnread(const Condition& condition)
{
    Table table = openProgramTable(oApp().workplace(), umsg::table);
    // Begun before the scan, so that finding a row unread and marking it read belong to one
    // transaction.
    Transaction taking{table.directory()};
    std::vector<Record> taken;
    table.scan([&](const Record& row) {
        if (!row[umsg::hasread] && condition.matches(row)) taken.push_back(row);
    });
    // The rows are changed only after the scan has ended, so the table is not altered while it is
    // being walked.
    for (Record& row : taken) table.update(row.set(umsg::hasread, true));
    taking.commit();
    return taken;
}

}  // namespace

MsgManager::MsgManager(Receiver receiveMsg) : receiveMsg_(std::move(receiveMsg))
{
    checkTimer_.setInterval(checkEvery);
    // An exception must not escape into Qt's event loop, hence `guarded`. The timer is a member,
    // so the captured `this` cannot outlive the object.
    checkTimer_.callOnTimeout([this] { guarded([this] { check(); }); });
}

void MsgManager::startChecking()
{
    // Stamps at once rather than at the first tick, unless the last stamp is less than 30 seconds
    // old.
    notePresence();
    checkTimer_.start();
}

void MsgManager::stopChecking()
{
    // The stamp stays in the table, so others still see this workstation online until it is more
    // than 60 seconds old.
    checkTimer_.stop();
}

void MsgManager::check()
{
    // A call made while the timer is stopped fetches messages without making the workstation
    // appear online.
    if (checkTimer_.isActive()) notePresence();
    // The rows are already committed as read when the receiver gets them, so a receiver that runs
    // an event loop, and thereby lets the timer call this again, does not get them twice.
    for (const Record& row : takeUnread(umsg::computer == oApp().workplace().cUser))
        receiveMsg_(row[umsg::umessage], row[umsg::cfrom].trimmed());
}

void MsgManager::send(const QString& receiver, const QString& sender, const QString& text)
{
    Table table = openProgramTable(oApp().workplace(), umsg::table);
    table.append(table.blank().set(umsg::computer, receiver).set(umsg::cfrom, sender).set(umsg::umessage, text));
}

void MsgManager::notePresence()
{
    const QDateTime now = oApp().workplace().clock.now();
    if (lastNoted_.isValid() && lastNoted_.secsTo(now) < presenceNotedEvery) return;
    // Set before the table is opened, so after a failure the next attempt waits 30 seconds instead
    // of coming with the next tick.
    lastNoted_ = now;
    Table table = openProgramTable(oApp().workplace(), uonline::table);
    const QString own = oApp().workplace().cUser;
    Transaction noting{table.directory()};
    std::optional<Record> row;
    table.scan([&](const Record& found) {
        if (found[uonline::computer] == own) row = found;
    });
    if (row)
        table.update(row->set(uonline::seen, now));
    else
        table.append(table.blank().set(uonline::computer, own).set(uonline::seen, now));
    noting.commit();
}

std::pair<QStringList, QStringList> MsgManager::computersOnlineAndOffline()
{
    const QDateTime now = oApp().workplace().clock.now();
    QStringList online;
    openProgramTable(oApp().workplace(), uonline::table).scan([&](const Record& row) {
        // A stamp 60 seconds old still counts as online, one of 61 seconds does not.
        if (row[uonline::seen].secsTo(now) <= presenceLasts) online << row[uonline::computer].trimmed();
    });
    QStringList offline;
    openProgramTable(oApp().workplace(), users::table).scan([&](const Record& row) {
        const QString computer = row[users::computer].trimmed();
        // Relies on `online` being complete. Several users may share a computer, so duplicates are
        // skipped, as are users with no computer.
        if (!computer.isEmpty() && !online.contains(computer) && !offline.contains(computer)) offline << computer;
    });
    online.sort();
    offline.sort();
    return {online, offline};
}

}  // namespace talvo
