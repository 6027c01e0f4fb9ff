// The frame that all data helpers share, and the start-up run.
#include "books/upkeep/repairs/data_helpers.h"

#include "books/mods/m_index_pack.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "data/table_access.h"

namespace talvo {
namespace {

bool isSet(const std::optional<Record>& row, const AnyColumn& flag)
{
    const Field* field = row ? row->schema().find(flag) : nullptr;
    return field && field->type == FieldType::Logical && row->value(*field).logical();
}

/// Adds the flag column to the settings when they lack it. The column starts false, so this marks nothing yet.
void makeRoomFor(Table& settings, const AnyColumn& flag)
{
    const Schema schema = settings.schema();
    if (!schema.find(flag)) settings.restructure(schema.with({Field(flag)}));
}

}  // namespace

bool DataHelpers::helperAsk()
{
    // One who may only read the books is refused once, before he is asked for a backup.
    if (!mayChange(session_, session_.dataDirectory())) return false;
    if (onStartUp_) return true;
    Dialogs& dialogs = session_.dialogs();
    dialogs.warn("Make sure you have made a backup, before using data Helpers.");
    return dialogs.ask("I have made a backup and would like to run data Helper now.");
}

void DataHelpers::helperDone()
{
    if (!onStartUp_) session_.dialogs().warn("Task completed.");
}

void DataHelpers::helperErrorOpen(const QString& table)
{
    session_.dialogs().warn("Could not open " + table +
                            " for exclusive use.  Close all open Talvo forms and try again");
}

bool DataHelpers::flagged(const AnyColumn& flag, const std::function<std::optional<std::function<void()>>()>& work)
{
    if (!helperAsk()) return false;
    session_.closeTables();
    std::optional<Table> settings;
    try {
        settings = session_.dataDirectory().open(install::table.fileName(), Access::Exclusive);
    } catch (const Error& error) {
        session_.dialogs().show({error.message(), Icon::Warning, Buttons::Ok, QString(programTitle) + " - INSTALL"});
        helperErrorOpen("INSTALL");
        return false;
    }
    if (isSet(settings->first(), flag)) {
        session_.dialogs().warn("Task has already been run for this data directory.");
        return false;
    }
    const StatusScope status(session_.progress(), "Status", "Working...");
    const std::optional<std::function<void()>> writes = work();
    if (!writes) return false;
    makeRoomFor(*settings, flag);
    Transaction repair(session_);
    (*writes)();
    Record row = *settings->first();
    settings->update(row.setValue(flag, true));
    repair.commit();
    session_.closeTables();
    helperDone();
    return true;
}

bool DataHelpers::unflagged(const std::function<std::optional<std::function<void()>>()>& work)
{
    if (!helperAsk()) return false;
    session_.closeTables();
    const StatusScope status(session_.progress(), "Status", "Working...");
    const std::optional<std::function<void()>> writes = work();
    if (!writes) return false;
    Transaction repair(session_);
    (*writes)();
    repair.commit();
    session_.closeTables();
    helperDone();
    return true;
}

void DataHelpers::convdataCheckOnStartUp()
{
    const std::optional<Record> settings = session_.table(install::table).first();
    session_.closeTables();
    bool ran = false;
    if (!isSet(settings, install::fixed6393)) ran = (FIX_6393(), true);
    if (!isSet(settings, install::fixed6504)) ran = (FIX_6504(), true);
    if (ran) IndexPack(session_).index("ALL");
}

void DataHelpers::dataHelpersCheckOnStartUp(const std::function<void(const std::vector<Record>&)>& showListing)
{
    const std::optional<Record> settings = session_.table(install::table).first();
    session_.closeTables();
    const bool hasChecked = settings && settings->has(install::chked6465) &&
                            settings->schema().at(install::chked6465).type == FieldType::Logical;
    const bool listingIsDue =
        !hasChecked && (!settings || !settings->has(install::cnt6465) || (*settings)[install::cnt6465] < 5);
    if (listingIsDue) {
        const std::optional<std::vector<Record>> listing = Check_6465();
        if (listing && !listing->empty() && showListing) showListing(*listing);
    }
    bool ran = false;
    if (!isSet(settings, install::fixed6553)) ran = (FIX_6553(), true);
    if (!isSet(settings, install::fixed6553a)) ran = (FIX_6553a(), true);
    if (!isSet(settings, install::fixed7612)) ran = (lbFix_7612(), true);
    if (ran) IndexPack(session_).index("ALL");
}

}  // namespace talvo
