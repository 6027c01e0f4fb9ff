#include "ui/app/msg_manager.h"

#include "data/condition.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/program_tables.h"
#include "xbase/directory.h"

namespace talvo {
namespace {

using namespace std::chrono_literals;

namespace umsg {
constexpr Column<QString> computer{"computer", 30};
constexpr Column<QString> cfrom{"cfrom", 30};
constexpr Column<QString> umessage{"umessage", 254};
constexpr Column<bool> hasread{"hasread"};
constexpr Column<bool> sysmsg{"sysmsg"};
// Not in the catalogue, since an installation that sends no messages has no such table.
const TableDef table{.name = "UMSG",
                     .schema =
                         [] {
                             return Schema{computer, cfrom, umessage, hasread, sysmsg};
                         },
                     .home = Home::ProgramDirectory};
}  // namespace umsg

/// Marks them read.
std::vector<Record> takeUnread(const Condition& condition)
{
    Table table = openProgramTable(oApp().workplace(), umsg::table);
    Transaction taking{table.directory()};
    std::vector<Record> taken;
    table.scan([&](const Record& row) {
        if (!row[umsg::hasread] && condition.matches(row)) taken.push_back(row);
    });
    for (Record& row : taken) table.update(row.set(umsg::hasread, true));
    taking.commit();
    return taken;
}

}  // namespace

MsgManager::MsgManager(Receiver receiveMsg) : receiveMsg_(std::move(receiveMsg))
{
    checkTimer_.setInterval(3s);
    checkTimer_.callOnTimeout([this] { guarded([this] { check(); }); });
}

void MsgManager::check()
{
    for (const Record& row : takeUnread(umsg::computer == oApp().workplace().cUser)) {
        if (row[umsg::umessage].trimmed() == shutDownCommand) return initShutDown();
        receiveMsg_(row[umsg::umessage], row[umsg::cfrom].trimmed());
    }
}

void MsgManager::send(const QString& receiver, const QString& sender, const QString& text)
{
    const bool isCommand = text.trimmed() == shutDownCommand;
    Table table = openProgramTable(oApp().workplace(), umsg::table);
    table.append(table.blank()
                     .set(umsg::computer, receiver)
                     .set(umsg::cfrom, sender)
                     .set(umsg::umessage, text)
                     .set(umsg::sysmsg, isCommand));
    if (isCommand) QTimer::singleShot(10s, &notice_, [] { guarded([] { takeUnread(umsg::sysmsg == true); }); });
}

void MsgManager::initShutDown()
{
    stopChecking();
    QApplication::beep();
    notice_.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    notice_.setWindowTitle(programTitle);
    notice_.setMargin(16);
    notice_.setWordWrap(true);
    notice_.setText("Changes need to made to system, can you please exit out of the programs for about a 30 seconds.  "
                    "Automatic shutdown will occur in 2 minutes otherwise.");
    notice_.show();
    QTimer::singleShot(60s, &notice_, [] {
        oErrorManager().iQuit = true;
        oApp().startShutDown();
    });
}

}  // namespace talvo
