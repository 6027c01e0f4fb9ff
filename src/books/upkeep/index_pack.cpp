#include "books/upkeep/index_pack.h"

#include "base/paths.h"
#include "catalogue/catalogue.h"
#include "data/table_access.h"
#include "xbase/files/folder.h"

namespace talvo {
namespace {

struct Member {
    const char* table;
    const char* set;  ///< The table whose file name selects it.
};

/// In the order of a run over all of them.
constexpr Member members[] = {
    {"REPFMT", nullptr},    {"EMP", "EMP"},          {"QTRYTD", "QTRYTD"},   {"PAQTRYTD", "QTRYTD"},
    {"GLMHED", "GLMHED"},   {"VENDOR", "VENDOR"},    {"CUST", "CUST"},       {"WHDINFO", "CUST"},
    {"TRAN", "TRAN"},       {"LOGTRAN", "TRAN"},     {"UNIT", "UNIT"},       {"DOI", "DOI"},
    {"GL", "GL"},           {"AFE", "AFE"},          {"ACTION", "ACTION"},   {"BANK", "BANK"},
    {"APCHECK", "APCHECK"}, {"PAYREGAP", "APCHECK"}, {"PAYREG", "PAYREG"},   {"CHKSETUP", "CHKSETUP"},
    {"RTRAN", "RTRAN"},     {"LAND", "LAND"},        {"JIBHIST", "JIBHIST"}, {"DOIHIST", "DOIHIST"},
    {"LDESC", "LDESC"},     {"SCANNED", "SCANNED"},
};

bool selects(const QString& name, const Member& member)
{
    return name == "ALL" || (member.set && name == QString(member.set) + ".DBF");
}

/// A table that cannot be used at all is reported for each tag that it goes without.
void tellForEachTag(Dialogs& dialogs, const TableDef& definition, const Message& message)
{
    for (size_t left = definition.tags().size(); left > 0; --left) dialogs.show(message);
}

/// `message` tells `error` in the user's words.
Answer askAbout(Dialogs& dialogs, const TableDef& definition, const QString& operation, const Error& error,
                const QString& message)
{
    const QString file = definition.fileName().toLower();
    switch (static_cast<TableFault>(error.number())) {
    case TableFault::InUse:
        return dialogs.show(
            {file + " File is in use.\nDo you want to retry?", Icon::Warning, Buttons::YesNoCancel, "Error"});
    case TableFault::NotATable:
        tellForEachTag(dialogs, definition,
                       {file +
                            " contains an improper header and is unusable.  This file will need to restored from "
                            "a backup.\n" +
                            message,
                        Icon::Stop});
        return Answer::Ok;
    default:
        return dialogs.show({message + '\n' + operation, Icon::Stop, Buttons::AbortRetryIgnore, "Error - " + file});
    }
}

}  // namespace

b_IndexPack::b_IndexPack(DataSession& session) : b_IndexPack(session, session.dataDirectory().path()) {}

b_IndexPack::b_IndexPack(DataSession& session, const QString& directory) : session_(session), directory_(directory) {}

bool b_IndexPack::index(const QString& name)
{
    const auto count = std::ranges::count_if(members, [&](const Member& member) { return selects(name, member); });
    if (count == 0) return true;
    session_.closeTables();
    // A commit whose way back cannot be taken would keep the books shut for good: it is set aside, and the indexes
    // that it may have left half written are rebuilt below.
    const Directory directory = directoryAt(session_, directory_);
    if (!mayChange(session_, directory)) {
        ended_ = refused_ = true;
        return false;
    }
    if (const std::optional<QString> problem = directory.journalProblem()) {
        directory.setAsideJournal();
        damageFound_ << *problem;
    }
    ProgressScope progress(session_.progress(), bPack ? "Pack" : "Index", count);
    bool complete = true;
    for (const Member& member : members) {
        if (!selects(name, member)) continue;
        const TableDef& definition = *findTable(member.table);
        if (!ended_) progress.step(definition.fileName());
        if (!ended_ && indexThis(definition)) continue;
        notRebuilt_ << definition.fileName();
        complete = false;
    }
    return complete;
}

void b_IndexPack::reportOutcome(const QString& work) const
{
    if (refused_) return;
    const QString found = damageFound_.isEmpty() ? QString()
                                                 : "\n\nBefore the rebuild, the index did not match its table:\n\n" +
                                                       damageFound_.join('\n');
    if (notRebuilt_.isEmpty())
        session_.dialogs().inform(work + " is complete." + found);
    else
        session_.dialogs().warn("These files were not rebuilt:\n\n" + notRebuilt_.join(", ") + found);
}

bool b_IndexPack::indexThis(const TableDef& definition)
{
    const Directory directory = directoryAt(session_, directory_);
    const QString file = definition.fileName().toLower();
    if (!directory.exists(file)) {
        const QString missing = "File : %1 is missing from directory. Did you move this file?  "
                                "I can't Index what's not there.";
        tellForEachTag(session_.dialogs(), definition,
                       {missing.arg(file), Icon::Information, Buttons::Ok, pathIn(directory_, file)});
        return false;
    }

    std::optional<Table> table;
    if (!attempt(definition, "Open", [&] { table = directory.open(file, Access::Exclusive); })) return false;
    // The old index is held against the rows first, so that damage is reported and not only mended.
    if (checkFirst) attempt(definition, "Check", [&] { damageFound_ << table->indexFaults(); });
    const bool packed = !bPack || attempt(definition, "Pack", [&] { table->pack(); });
    std::vector<Tag> tags = definition.tags();
    if (!ended_ && attempt(definition, "Index", [&] { table->reindex(tags); })) return packed;
    // Two rows with one key cost the table its unique tag, but not the others.
    if (!ended_ && lastFault_ == TableFault::DuplicateKey) {
        std::erase_if(tags, std::mem_fn(&Tag::candidate));
        attempt(definition, "Index", [&] { table->reindex(tags); });
    }
    return false;
}

QString b_IndexPack::shownWords(QString message) const
{
    if (shownAs.isEmpty()) return message;
    return withoutStagedNames(message).replace(directory_, shownAs);
}

bool b_IndexPack::attempt(const TableDef& definition, const QString& operation, const std::function<void()>& step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const Error& error) {
            lastFault_ = static_cast<TableFault>(error.number());
            // A change that this user may not make is refused once for the whole work: another try cannot help.
            if (lastFault_ == TableFault::ReadOnly) {
                session_.dialogs().warn(shownWords(error.message()));
                ended_ = refused_ = true;
                return false;
            }
            const Answer answer =
                askAbout(session_.dialogs(), definition, operation, error, shownWords(error.message()));
            ended_ = answer == Answer::Cancel || answer == Answer::Abort;
            if (answer != Answer::Yes && answer != Answer::Retry) return false;
        }
    }
}

}  // namespace talvo
