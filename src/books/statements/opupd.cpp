/*
 * Takes the run stored in REVTOTAL through a set of checks, one posting transaction and a closing
 * stage that empties the work tables. The commit is the dividing line: an error before it is
 * thrown on to the caller, while one after it is only reported, because the postings stand. A run
 * that could not be emptied stays in the tables marked as posted. The next attempt finds that mark
 * by way of isWaitingForUpdate, and finishPostedRun then repeats the closing from the noted
 * request instead of posting again.
 */
#include "books/statements/opupd.h"

#include "base/dates.h"
#include "books/ledger/op_stamp.h"
#include "books/mods/m_jib.h"
#include "books/statements/statement_files.h"
#include "books/statements/update_backup.h"
#include "books/statements/update_posting.h"
#include "books/upkeep/backup/auto_backup.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/revstub.h"
#include "catalogue/statement_options.h"
#include "data/table_access.h"

namespace talvo {
namespace {

constexpr char noRun[] =
    "No records found in the temporary file REVTOTAL to run Update.  You must have already Updated or not printed Op. "
    "Statements. The temp file is created when you Print/Display Operating Statements.\n\n"
    "If you need to restore update of O.P. statements, use the Backup/Restore option in the Tools menu.";
constexpr char finishedPosted[] =
    "These Operating Statements have already been updated, and cannot be updated again.\n\n"
    "The update was interrupted after all of it had been posted.  What it left undone has now been finished: the "
    "backup of the run, the stored statement %1 and the clearing of the Temporary Files.";
constexpr char checksNotPrinted[] = "        W A R N I N G - Revenue Checks not printed\n"
                                    "You must Print/Display the checks to assign the check numbers.\n"
                                    "It is highly recommended that you EXIT now and go Print or \n"
                                    "Display the revenue checks.\n\nDo you want to EXIT?";

// Answers false so that a check can warn and fail in one return. As the right side of an ||, it is
// reached only when the test before it did not hold.
bool refuse(DataSession& session, const QString& reason)
{
    session.dialogs().warn(reason);
    return false;
}

// More than a query: a run that is already posted is finished on the spot, which empties the
// tables, and then counts as not waiting, so the caller stops without posting it a second time.
bool isWaitingForUpdate(DataSession& session)
{
    if (session.table(revtotal::table).count() == 0) return refuse(session, noRun);
    return !finishPostedRun(session);
}

// A total of zero or less needs no check. An owner with dirdep set, or one that is an operator
// account, does not count as unprinted either.
bool isUnprintedCheck(const Record& total)
{
    return isOwnerTotalRow(total) && total[revtotal::rcheckamt] > 0 && total[revtotal::chkprinted] != flag::yes &&
           total[revtotal::dirdep] != flag::yes && !isOperatorAccount(total[revtotal::rowner]);
}

// Looks the account up by company and number together, so the same number in another company's
// chart is not enough.
bool checkTaxGl(DataSession& session, const QString& comp, const QString& glnum)
{
    return session.table(gl::table).find(gl::tag::gl, {comp, glnum}) ||
           refuse(session, "Missing G/L number " + glnum + " in Company Chart of Accounts!\n\n" +
                               "When you SET-UP the State Tax Withholding, this GL account you entered is not found in "
                               "the Company Chart of Accounts for the specified Company.");
}

// An account is needed only when some row carries that tax, so a run without such amounts passes
// even if no accounts were set up.
bool hasStateTaxAccounts(DataSession& session, const Cursor& totals)
{
    const Record settings = session.table(install::table).read(1);
    QStringList needed;
    if (totals.find(revtotal::rnonrtaxg != 0)) needed << settings[install::ok_nr_gl];
    if (totals.find(revtotal::rpasthtax != 0)) needed << settings[install::ok_pt_gl];
    if (totals.find(revtotal::rnonrtaxn != 0)) needed << settings[install::nm_nr_gl];

    // A number that was never filled in trims to 0 characters and is refused here, before any
    // lookup.
    if (std::ranges::any_of(needed, [](const QString& glnum) { return glnum.trimmed().size() != 5; }))
        return refuse(session,
                      R"(You need to setup a valid State Tax GL.  Goto File\Setup Options\State Tax Withholding.)");
    // The &= calls checkTaxGl for each account, so every missing one gets its own message; &&
    // would stop at the first. Reading totals[0] holds because an account is listed only after a
    // row was found.
    bool found = true;
    for (const QString& glnum : needed) found &= checkTaxGl(session, totals[0][revtotal::rcomp], glnum);
    return found;
}

// Asks a blank row for the columns, so the answer depends on the layout of the table and not on
// whether it has records.
bool hasHistoryColumns(DataSession& session)
{
    const Record row = session.table(jibhist::table).blank();
    return (row.has(jibhist::san_date) && row.has(jibhist::rel_date) && row.has(jibhist::minchkdate)) ||
           refuse(session,
                  "Some fields needed to update Operating Statements were not found.  You need to run expand.  "
                  "Then try updating Statements again.");
}

// Reads the first record, so REVTOTAL must have rows; both callers have made sure of that. The
// stamp is taken from the clock once, here, and everything later uses this value. When a cut-off
// update is finished, finishPostedRun puts the noted stamp in its place.
StatementUpdate describeUpdate(DataSession& session, const UpdateRequest& request)
{
    const Table totals = session.table(revtotal::table);
    const Record first = totals.read(1);
    return {.request = request,
            .run = readTrailer(totals).value_or(RunTrailer{}),
            .comp = first[revtotal::rcomp],
            .prodMonth = first[revtotal::rprodmonth],
            .stamp = stampAt(session.clock().now()),
            .settings = session.table(install::table).read(1)};
}

bool mayPost(DataSession& session, const StatementUpdate& update)
{
    // Without a shownRun there is nothing to compare and the run is taken as it lies in the
    // tables.
    if (update.request.shownRun && *update.request.shownRun != update.run)
        return refuse(session,
                      "Operating Statements were run again since this window was opened.  Nothing was updated.");
    if (!revSpace(session)) return false;
    const QString past = figuresPastFieldsText(storedFiguresPastFields(session, update.comp),
                                               "These Operating Statements cannot be updated");
    if (!past.isEmpty()) return refuse(session, past + "  Nothing was updated.");
    // The stamp has to be new to the history table: one that is found there already stops the
    // update before anything is posted.
    return !session.locate(jibhist::table, holdsStamp(jibhist::stamp, update.stamp)) ||
           refuse(session, "Duplicate update stamp found.  Cannot continue.");
}

void post(DataSession& session, const StatementUpdate& update, UpdateLedger& ledger, UpdateListing& listing)
{
    // When this update makes no backup, its stamp may be added to the list of updates since the
    // last one. The row is appended inside the transaction, so it is there only if the postings
    // are.
    const bool backedUp = update.request.mopbak;
    std::optional<Table> laterUpdates = backedUp ? std::nullopt : updatesSinceBackup(session);
    try {
        Transaction posting{session};
        postStoredRun(session, update, ledger, listing);
        if (laterUpdates) laterUpdates->append(laterUpdates->blank().set(jibhist::stamp, update.stamp));
        posting.commit();
    } catch (const Error&) {
        // Nothing was posted, so restoring this backup could only lose what is entered from now on.
        if (backedUp) discardUpdateBackup(session);
        throw;
    }
}

// An Error becomes a warning and closeRun goes on, so a failed archive does not keep the run in
// the work tables.
void archiveRun(DataSession& session, const StatementUpdate& update)
{
    try {
        AutoBackup(session).makeRevTotStubBackup(update.comp, update.run.stmtType, update.stamp,
                                                 update.request.trandate);
    } catch (const Error& failure) {
        session.dialogs().warn("Error creating Revtotal and Revstub backup. " + QString::number(failure.number()) +
                               "\n\n" + failure.message());
    }
}

/// Each step may be done again by an update that finishes this one, so the run is emptied last, and the pages
/// become the stored statement before it.
void closeRun(DataSession& session, const StatementUpdate& update, bool resumed = false)
{
    const UpdateRequest& request = update.request;
    JIB jib(session);
    jib.saveRevTotal();
    archiveRun(session, update);
    if (hasOption(update.settings[install::opsetup], StatementOption::ReleaseRegisters)) {
        jib.autoGen_ReleaseRegister(ReleaseRegister::MinimumCheck, update.comp, request.trandate);
        jib.autoGen_ReleaseRegister(ReleaseRegister::Suspense, update.comp, request.trandate);
    }

    const StatementFiles files(session.dataDirectory().path());
    // Skipped when no name was asked for, and also on a repeat that finds no pending pages any
    // more.
    if (!request.storedName.isEmpty() && files.exists(StatementFiles::pendingPages))
        files.createStoredStatement(request.storedName, request.mopbak);
    // Moved on once: the update that is finished again finds the pending e-mail gone.
    if (!resumed || files.exists(StatementFiles::pendingEmail))
        files.rotateEmailJIB(StatementFiles::Direction::Forward);
    // The note may go only after the tables are empty. If it went first and the program stopped in
    // between, a posted run would be left without the name, backup choice, date and stamp of its
    // request.
    clearStoredRun(session);
    files.remove(StatementFiles::pendingUpdate);
}

/// Written before the posting, so that an update cut off after it can be finished as it was asked for.
void notePendingUpdate(DataSession& session, const StatementUpdate& update)
{
    // The order of the four lines is a contract with finishPostedRun, which reads them by index: 0
    // the name, 1 the backup choice as "1" or "0", 2 the date in ISO form, 3 the stamp.
    const UpdateRequest& request = update.request;
    StatementFiles(session.dataDirectory().path())
        .writeLines(StatementFiles::pendingUpdate, {request.storedName, request.mopbak ? "1" : "0",
                                                    request.trandate.toString(Qt::ISODate), update.stamp});
}

/// A failure after the postings must never read as if they had not been made.
bool afterPosting(DataSession& session, const std::function<void()>& step)
{
    // Runs one step and turns an Error or a Halted into a message and the answer false, so that
    // opupd can go on to its next step and still answer true.
    const QString posted = "The update has been posted, but could not be finished.";
    try {
        step();
        return true;
    } catch (const Error& failure) {
        session.dialogs().stop(posted + "\n\n" + failure.message());
    } catch (const Halted&) {
        session.dialogs().stop(posted);
    }
    return false;
}

}  // namespace

// One marked row is enough, since the run is posted in a single transaction.
bool isPostedRun(DataSession& session)
{
    return session.table(revtotal::table).count() > 0 &&
           session.locate(revtotal::table, revtotal::hasupdated == flag::yes).has_value();
}

bool finishPostedRun(DataSession& session)
{
    // When opupd gets here it already holds these tables, so this opening is nested in its own.
    // From confirmRunCanBeUpdated it is the only one.
    auto hold = openTablesX(session, {revtotal::table, revstub::table});
    if (!hold || !isPostedRun(session)) return false;

    const StatementFiles files(session.dataDirectory().path());
    const QStringList noted = files.readLines(StatementFiles::pendingUpdate);
    StatementUpdate update = describeUpdate(session, {});
    UpdateRequest& request = update.request;
    // A line that is absent reads as empty text, which gives an invalid date; the end date of the
    // run's trailer then takes its place.
    request.trandate = QDate::fromString(noted.value(2), Qt::ISODate);
    if (!request.trandate.isValid()) request.trandate = QDate::fromString(update.run.endDate, "MM/dd/yyyy");
    // An update that left no note kept no name: its pages are kept all the same, under the name it would propose.
    request.storedName = noted.size() >= 4 ? noted[0] : StatementFiles::proposedName(request.trandate);
    request.mopbak = noted.value(1) == "1";
    // Fewer than four lines count as no complete note. The stamp then stays the fresh one from
    // describeUpdate, and the registers are not finished, since that needs the stamp of the
    // posting itself.
    if (noted.size() >= 4) {
        update.stamp = noted[3];
        if (request.mopbak) finishUpdateRegisters(session, update.stamp);
    }

    closeRun(session, update, true);
    session.dialogs().inform(
        QString(finishedPosted).arg(request.storedName.isEmpty() ? "(none was asked for)" : request.storedName));
    return true;
}

bool confirmRunCanBeUpdated(DataSession& session)
{
    if (!isWaitingForUpdate(session)) return false;
    const Cursor totals = session.select(revtotal::table);
    // The question comes up only if a check is unprinted. It asks whether to exit, so a yes ends
    // in false.
    if (std::ranges::any_of(totals, isUnprintedCheck) && session.dialogs().ask(checksNotPrinted)) return false;
    return hasStateTaxAccounts(session, totals) && hasHistoryColumns(session);
}

bool opupd(DataSession& session, Printers& printers, const UpdateRequest& request)
{
    if (!mayChange(session, session.dataDirectory())) return false;
    auto hold = openTablesX(session, {revtotal::table, revstub::table});
    if (!hold || !isWaitingForUpdate(session)) return false;
    const StatementUpdate update = describeUpdate(session, request);
    if (!mayPost(session, update)) return false;

    UpdateListing listing(session, printers, update);
    // Up to here nothing has been written, so a cancel needs no undoing.
    if (!listing.begin()) return refuse(session, "Update has been canceled.");
    // Has to come before the posting, as the backup must hold the books as they were without this
    // update.
    if (request.mopbak && !makeUpdateBackup(session)) return false;

    UpdateLedger ledger(session, update, listing);
    notePendingUpdate(session, update);
    post(session, update, ledger, listing);

    // The books are put in order first, since the listing waits for the user.
    const bool closed = afterPosting(session, [&] {
        ledger.closeRegisters();
        closeRun(session, update);
    });
    // Let go after the closing, so that others do not come upon the run halfway through it, and
    // before the listing, which would otherwise keep them out while it waits for the user.
    hold.reset();
    const bool listed = afterPosting(session, [&] { listing.finish(); });
    // Success is announced only if both steps went through, but the answer is true either way,
    // because the run was posted.
    if (closed && listed) session.dialogs().inform(" Update Successfully Completed! ");
    return true;
}

}  // namespace talvo
