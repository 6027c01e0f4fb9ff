/*
 * Brings the tables of one set of books to the current layout step by step, and marks the books
 * once nothing has failed. b_Expand::run gathers the steps and one Context and passes them to
 * runStep; StepRun decides on a shared look whether a table needs a change, and only then rewrites
 * it. A table error is reported and noted in failed_, so the remaining steps still run. Rewrites
 * may leave out the tags, so the index rebuild has to follow the steps, and the marking has to
 * follow the rebuild.
 */
#include "books/upkeep/expand/expand.h"

#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/expand/expand_steps.h"
#include "books/upkeep/expand/stored_types.h"
#include "catalogue/catalogue.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "data/table_access.h"
#include "outside/installation.h"

namespace talvo {
namespace {

using namespace expansion;

/// The level of the layouts that this version writes, and the year of its enhancements.
constexpr int currentLevel = 91;
constexpr int currentYear = 2021;

/// Tables that carry tags which the closing index rebuild makes anew; their rewrite need not build them.
bool isRebuiltAfterwards(const Step& step)
{
    // Tables in the program directory get their tags during the rewrite, because the closing
    // rebuild is given the data directory only. A table that the catalogue does not know, or knows
    // without tags, is also left to the rewrite.
    const TableDef* definition = findTable(step.table);
    return step.home == Home::DataDirectory && definition && definition->tags && !definition->tags().empty();
}

// Holds references only, so it must not outlive the call of runStep that makes it. The flag
// belongs to the caller and gathers over all steps of a run; it is set here but never cleared.
struct StepRun {
    const Context& context;
    const Step& step;
    bool& rewroteWithoutTags;

    Directory directory() const
    {
        return step.home == Home::DataDirectory ? context.directory : context.session.programDirectory();
    }

    Outcome run() const
    {
        // A step with an action decides everything itself. It comes before the check for the file,
        // since such a step may be the one that makes the table, as the one for DOIHIST does.
        if (step.action) return step.action(context);
        const Directory home = directory();
        // A missing table counts as a failure, and so keeps the books from being marked, unless
        // the step is optional.
        if (!home.exists(step.table)) {
            if (step.optional) return Outcome::Absent;
            reportTableFailure(context, step.table,
                               TableError(TableFault::NotFound, pathIn(home.path(), QString(step.table) + ".dbf")));
            return Outcome::Failed;
        }
        std::optional<Layout> layout;
        std::vector<Fill> fills;
        std::vector<Field> retyped;
        try {
            // The shared table lives in this block only, so it has gone out of scope before
            // rewrite() asks for the same table exclusively. Books that need nothing are never
            // opened exclusively here.
            const Table shared = home.open(step.table);
            const Schema schema = shared.schema();
            const Looking looking{shared, schema, context};
            std::vector<const Change*> held;
            for (const Change& change : step.changes) {
                // Changes marked `alongside` are not tested. They cannot cause a rewrite, and join
                // only when another change of the step does.
                if (!change.alongside && change.test(looking)) held.push_back(&change);
            }
            if (!held.empty()) {
                for (const Change& change : step.changes) {
                    if (change.alongside) held.push_back(&change);
                }
            }
            // Puts the changes back in the order of the step, since the ones alongside were added
            // last. With change 0 alongside and 1 and 2 tested true, `held` is 1, 2, 0 and becomes
            // 0, 1, 2. Both the alterations and the fills below run in this order, and later ones
            // may build on earlier ones.
            std::ranges::stable_sort(held, std::less{},
                                     [&](const Change* change) { return change - &step.changes[0]; });
            layout.emplace(schema);
            for (const Change* change : held) {
                if (change->alter) change->alter(*layout);
                if (change->fill) fills.push_back(change->fill);
            }
            // What the steps leave under another type is given the type that the program reads, first, so that
            // the fills of the step see the values that it will hold.
            retyped = retypeToCatalogue(*layout, step.table);
            // A table whose own changes are all made is still rewritten when a column has to be
            // retyped.
            if (held.empty() && retyped.empty()) return Outcome::Current;
            if (!retyped.empty()) fills.insert(fills.begin(), convertedValues(shared, layout->schema(), retyped));
        } catch (const Error& error) {
            reportTableFailure(context, step.table, error);
            return Outcome::Failed;
        }
        // The layout is set here: each path that leaves it empty has returned above.
        return rewrite(home, *layout, fills, retyped);
    }

    Outcome rewrite(const Directory& home, const Layout& layout, const std::vector<Fill>& fills,
                    const std::vector<Field>& retyped) const
    {
        QStringList given;
        for (const Field& field : retyped) given << field.qname();
        try {
            if (*step.changing) context.session.progress().say({}, step.changing);
            Table table = home.open(step.table, Access::Exclusive);
            const bool buildTags = !isRebuiltAfterwards(step);
            // The fills run one after another on the same new row, so a later one sees what an
            // earlier one wrote, while `old` keeps the values as stored.
            const Fill fill = [&fills](const Record& old, Record& row) {
                for (const Fill& each : fills) each(old, row);
            };
            table.restructureWith(layout.schema(),
                                  {.renamed = layout.renamed(), .fill = fill, .buildTags = buildTags, .given = given});
            // Set only after the rewrite has succeeded. A table that failed is noted as failed
            // anyway, and this flag decides later whether an incomplete index rebuild counts.
            if (!buildTags) rewroteWithoutTags = true;
            return Outcome::Changed;
        } catch (const Error& error) {
            reportTableFailure(context, step.table, error);
            return Outcome::Failed;
        }
    }
};

Outcome runStep(const Context& context, const Step& step, bool& rewroteWithoutTags)
{
    const StatusScope status(context.session.progress(), {}, step.status);
    return StepRun{context, step, rewroteWithoutTags}.run();
}

// The first row of the settings table. A table that cannot be read gives nothing instead of an
// error, which isExpanded() takes as not expanded and the ledger's test as the oldest books.
std::optional<Record> installRow(const Directory& directory)
{
    try {
        return directory.open(install::table.fileName()).first();
    } catch (const Error&) {
        return std::nullopt;
    }
}

/// Says that Expand has finished, unless a column keeps a type that the program refuses.
void tellOutcome(DataSession& session, const Directory& directory, const QString& path)
{
    const QString indexing = "\r\n\r\nWe will now INDEX ALL your Data files. Please be patient. \r\n\r\n"
                             "If you have more than one Data Directory, use the Utility programs to change Data "
                             "Directories and then run this routine again.";
    QStringList retyped = storedUnderOtherTypes(directory, Home::DataDirectory);
    retyped << storedUnderOtherTypes(session.programDirectory(), Home::ProgramDirectory);
    if (retyped.isEmpty()) {
        session.dialogs().inform("Finished Expanding Data files in directory " + path + "." + indexing);
        return;
    }
    session.dialogs().warn("Expanding Data files in directory " + path +
                           " could not be finished: these columns keep a type that the program cannot read.\r\n" +
                           retyped.join("\r\n") + "\r\nCorrect the rows named before, then run this routine again." +
                           indexing);
}

}  // namespace

// Each column is checked for its type before its value is read, as older books may lack it or
// store it otherwise. Level and year must both be reached: 91 with 2021 or 92 with 2022 passes, 95
// with 2020 does not.
bool isExpanded(const std::optional<Record>& install)
{
    if (!install) return false;
    const auto has = [&](const AnyColumn& column, FieldType type) {
        const Field* field = install->schema().find(column);
        return field && field->type == type;
    };
    const auto isNumber = [&](const AnyColumn& column) {
        const Field* field = install->schema().find(column);
        return field && field->isNumber();
    };
    // These flags need only exist as logical columns; their values do not matter. hasexp08 below
    // must also be true.
    for (const Column<bool>& flag : {install::report7a, install::hasexp08a, install::balcon08, install::hasexp09,
                                     install::doihist, install::hasexp12, install::san1099_12}) {
        if (!has(flag, FieldType::Logical)) return false;
    }
    // Books that a later version has kept count as current, so that this one leaves their marks alone.
    return has(install::hasexp08, FieldType::Logical) && (*install)[install::hasexp08] && isNumber(install::betaexp) &&
           (*install)[install::betaexp] >= currentLevel && isNumber(install::enhyear) &&
           (*install)[install::enhyear] >= currentYear;
}

b_Expand::b_Expand(DataSession& session) : b_Expand(session, session.dataDirectory().path()) {}

b_Expand::b_Expand(DataSession& session, QString directory) : session_(session), directory_(std::move(directory)) {}

bool b_Expand::run(bool isConverting)
{
    Dialogs& dialogs = session_.dialogs();
    const QString path = QDir::toNativeSeparators(directory_);
    if (!mayChange(session_, directoryAt(session_, directory_))) return false;
    if (!isConverting) {
        dialogs.inform("This routine checks the Current Data Directory and if necessary, adds the extra fields to your "
                       "files for the New Enhancements.\r\n\r\nReady to Expand Data Directory : " +
                       path);
    }
    session_.closeTables();
    const Directory directory = directoryAt(session_, directory_);
    const Installation installation(session_.workplace().cProgramDirectory);
    const QString server = installation.value("update_server");
    // The settings row, the date and the time are taken once, before the first step. Later steps
    // therefore still judge the books by the level they had at the start, even if the settings
    // table is rewritten meanwhile.
    const Context context{
        .session = session_,
        .directory = directory,
        .install = installRow(directory),
        .today = session_.today(),
        .now = session_.clock().now(),
        .versionFile = installation.value("update_version_file"),
        .patchPath =
            server.isEmpty() ? QString() : server + (server.endsWith('/') ? "" : "/") + "~veldmarsh/downloads/patches/",
        .ledgerWidened = ledgerWidened_,
        .shownAs = shownAs_,
    };

    failed_.clear();
    bool rewroteWithoutTags = false;
    std::vector<Step> steps = tableSteps(context);
    for (Step& step : retypeSteps(steps)) steps.push_back(std::move(step));
    for (const Step& step : steps) {
        // A failed step does not end the run. A table with two failing steps is listed twice.
        if (runStep(context, step, rewroteWithoutTags) == Outcome::Failed) failed_ << QString(step.table).toUpper();
        // The hook hangs on this step's name and runs whether or not the step succeeded. Renaming
        // the step would silence the hook.
        if (QString(step.name) == "ExScanned") m_update();
        session_.closeTables();
    }
    session_.progress().closeStatus();

    // Told before the rebuild, because the message announces the indexing that follows.
    if (!isConverting) tellOutcome(session_, directory, path);
    IndexPack rebuild(session_, directory_);
    rebuild.checkFirst = false;  // Only what could not be rebuilt counts here.
    rebuild.shownAs = shownAs_;
    const bool indexed = rebuild.index("ALL");
    // An incomplete rebuild counts only if some rewrite of this run left tags to it. Otherwise the
    // tables were not changed without their tags, and the books may still be marked.
    if (!indexed && rewroteWithoutTags) failed_ << rebuild.notRebuilt();

    // Marked only now, so that a run that was cut short or met a table in use is done again at the next start.
    if (failed_.isEmpty()) {
        bool unused = false;
        if (runStep(context, markExpanded(context), unused) == Outcome::Failed) failed_ << "INSTALL";
    }
    session_.closeTables();
    // The settings row is read afresh, since the one in the context dates from before the marking.
    return failed_.isEmpty() && isExpanded(installRow(directory));
}

bool createPayHrs(DataSession& session)
{
    // Only the session, directory and date are filled in; the other members of the context keep
    // their defaults.
    const Context context{.session = session, .directory = session.dataDirectory(), .today = session.today()};
    bool unused = false;
    return runStep(context, createStep("CreatePayHrs", "PAYHRS", "Checking PayHrs file..."), unused) != Outcome::Failed;
}

bool expandPayTax(DataSession& session)
{
    session.closeTables();
    const Context context{.session = session,
                          .directory = session.dataDirectory(),
                          .install = installRow(session.dataDirectory()),
                          .today = session.today(),
                          .now = session.clock().now()};
    bool unused = false;
    // The whole list is built just to pick one step by its name, so the name here must match the
    // one in payrollSteps().
    for (const Step& step : tableSteps(context)) {
        if (QString(step.name) == "ExPayTax") return runStep(context, step, unused) != Outcome::Failed;
    }
    return false;
}

}  // namespace talvo
