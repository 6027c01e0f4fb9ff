/*
 * Asks for a range of owners, units and accounts, then prints the owners' shares or mails each
 * owner a PDF of their own rows. Printing goes through gather; mailing goes from mailOwners to
 * mailOwner, whose result comes back from reportIt_EmailOwner in bWasEmailSent_. Both ways read
 * selection() and pass their rows through rowsFor, so the layout gets the same columns and
 * variables either way. The members that describe the current owner are shared state, so owners
 * are mailed one after another.
 */
#include "screens/addons/owner_report.h"

#include "base/dates.h"
#include "base/paths.h"
#include "books/financials/owner_reports.h"
#include "books/mail/report_mail.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/tran.h"
#include "data/cursor_index.h"
#include "xbase/files/file.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace talvo {
namespace {

// These two are added to the share rows by rowsFor, which writes the same value into all of them.
constexpr Column<int> reptype{"reptype"};
constexpr Column<bool> isrecap{"isrecap"};

/// Interests were not kept track of before.
constexpr QDate firstHistoryDay = QDate::fromJulianDay(2455563);  // January 1, 2011.

// Gives an empty text for no owners, so the caller can append it without a test. With 43 owners it
// lists the first 40 and ends in " and 3 more".
QString listed(const QString& heading, const QStringList& owners)
{
    constexpr int mostShown = 40;
    if (owners.isEmpty()) return {};
    const QString more = owners.size() > mostShown ? QString(" and %1 more").arg(owners.size() - mostShown) : "";
    return "\n\n" + heading + '\n' + owners.mid(0, mostShown).join(", ") + more;
}

}  // namespace

// The ranges are built in the order in which the header declares them, whatever the order written
// here, so moving those members also changes the order of the calls to filter().
owner_report::owner_report(const FormOptions& options, Mailing mailing, const ParamObject& update)
    : financial_report(options), mailing_(std::move(mailing)), update_(update),
      owners_(filter().range<lookup::owner>("Owner", doi::owner)),
      units_(filter().range<lookup::unit>("Unit", tran::lease)), accounts_(filter().range<txt>("G/L", tran::glnum))
{
    // A range of owners that came back unnoticed would leave the others out of a mailing.
    for (lookup::owner* owner : {&owners_.from, &owners_.to}) owner->remembered(false);
    for (lookup::unit* unit : {&units_.from, &units_.to}) unit->remembered(false);
    // The bounds are text of five digits. Like the owners and units they are not remembered, so a
    // new form starts from 30000 to 75999 again.
    accounts_.from.picture("99999").initially("30000").remembered(false);
    accounts_.to.picture("99999").initially("75999").remembered(false);
    addPeriod();
    offerEmail([this] { mailOwners(); });
}

// Until this has run, subject_ and copyTo_ are null, and reportIt_EmailOwner reads both when it
// mails. A derived form has to call it while it builds its page, since the constructor offers
// email in any case.
void owner_report::addMailFields()
{
    subject_ = &page().add<txt>("Email Subject", 60).remembered().tip("Leave it empty for the usual one.");
    copyTo_ = &page().add<txt>("Email Copy To", 60).remembered();
}

void owner_report::onAfterFormCreated()
{
    // An empty company means that no statement update opened the form, and the fields stay open to
    // the user.
    if (update_.comp.isEmpty()) return;
    const auto fix = [](Control& field, const Value& value) {
        field.set_value(value);
        field.enableIt(false);
    };
    fix(company_, update_.comp);
    fix(owners_.from, update_.begReference);
    fix(owners_.to, update_.endReference);
    fix(units_.from, update_.begUnit);
    fix(units_.to, update_.endUnit);
    // An update that begins on June 1, 2010 is shown from January 1, 2011; a later date passes
    // unchanged.
    fix(*begDate_, std::max(update_.begDate, firstHistoryDay));
    fix(*endDate_, update_.endDate);
    // An update without a G/L range leaves both account fields at their initial values and open to
    // change.
    if (update_.begGL.isEmpty()) return;
    fix(accounts_.from, update_.begGL);
    fix(accounts_.to, update_.endGL);
}

ParamObject owner_report::selection() const
{
    ParamObject asked = params();
    // An update's range may end on a number that is not on file.
    const bool fixed = !update_.comp.isEmpty();
    asked.begReference = fixed ? update_.begReference : owners_.from.get_validvalue();
    asked.endReference = fixed ? update_.endReference : owners_.to.get_validvalue();
    asked.begUnit = fixed ? update_.begUnit : units_.from.get_validvalue();
    asked.endUnit = fixed ? update_.endUnit : units_.to.get_validvalue();
    // The accounts can come from the fields in both cases, as onAfterFormCreated has already put
    // an update's range there if it had one.
    asked.begGL = accounts_.from.get_value();
    asked.endGL = accounts_.to.get_value();
    return asked;
}

// Called from gather for a printed report and again from reportIt_EmailOwner for a mailed one,
// because mailing fills curReport itself instead of going through gather. A variable that the
// layout needs in both belongs here.
void owner_report::tellSelection(ReportManager& variables) const
{
    const ParamObject asked = selection();
    variables.set("title", title()).set("Summary", reportType() == 1).set("StmtDate", dateText(asked.date));
    variables.set("Bowner", asked.begReference).set("Eowner", asked.endReference);
    variables.set("Bunit", asked.begUnit).set("Eunit", asked.endUnit);
    variables.set("GLbeg", asked.begGL).set("GLend", asked.endGL);
    for (const auto& [category, text] : categoryTitles(session(), asked.comp))
        variables.set(QString("gl%1desc").arg(category), text);
}

Cursor owner_report::rowsFor(Cursor shares)
{
    // The columns are filled before arrange runs, so a derived report may already rely on them
    // there.
    for (Record& row : shares.widen({reptype, isrecap})) row.set(reptype, reportType()).set(isrecap, isRecap());
    return arrange(std::move(shares));
}

Cursor owner_report::gather(ReportManager& variables)
{
    tellSelection(variables);
    return rowsFor(getReport_OwnerShares(session(), selection()));
}

void owner_report::mailOwners()
{
    // The checks run from the cheapest to the question, and the shares are not gathered until the
    // user has agreed.
    if (!onBeforeReportIt()) return;
    if (!MailAccount(session()).hasServer()) return dialogs().warn("SMTP Server not specified.  Email cannot be sent.");
    const ParamObject asked = selection();
    // An owner has to be in the chosen company and range, not deleted, and marked for this kind of
    // report in the column that the derived form named in Mailing.
    const Cursor owners =
        session().select(cust::table,
                         !Condition::deleted() && cust::comp == asked.comp && mailing_.wanted == true &&
                             within(cust::number, asked.begReference, asked.endReference),
                         {cust::number});
    if (owners.empty()) return dialogs().inform("None of these owners is set up to get this report by email.");
    if (!dialogs().ask(QString("Email this report to the %1 owner(s) who are set up to get it?").arg(owners.size())))
        return;

    // The shares of the whole range are fetched once and indexed by owner, so the loop picks out
    // an owner's rows without another query.
    const Cursor shares = getReport_OwnerShares(session(), asked);
    const CursorIndex byOwner(shares, {doi::owner});
    int sent = 0;
    QStringList failed;
    QStringList withoutRows;
    for (const Record& owner : owners) {
        // An owner without shares still gets a cursor with the right columns, and goes through
        // mailOwner like the others.
        Cursor own(shares.schema());
        for (const int row : byOwner.findAll({owner[cust::number]})) own.append(shares[row]);
        // mailOwner clears bNoQuinRepFound before it starts, so a flag found set here belongs to
        // this owner. It separates an owner with nothing to report from one whose mail failed.
        if (mailOwner(owner, std::move(own)))
            ++sent;
        else
            (bNoQuinRepFound ? withoutRows : failed) << owner[cust::number];
    }
    const QString outcome = QString("%1 report(s) sent.").arg(sent) +
                            listed("Could not be sent. Check the owner's address and the email settings:", failed) +
                            listed("Nothing to report for:", withoutRows);
    failed.isEmpty() ? dialogs().inform(outcome) : dialogs().warn(outcome);
}

// Sets up the state for one owner, runs the report and returns what became of the mail. The order
// matters: the file name, the address and curReport must be in place before reportIt.
bool owner_report::mailOwner(const Record& owner, Cursor shares)
{
    // The number becomes part of a path.
    static const QRegularExpression unsafe("[^A-Za-z0-9-]");
    // Seconds since midnight become part of the name: at 14:30:05 they are 52205, and owner "A/12"
    // gives "A-12_52205".
    const int seconds = session().clock().now().time().msecsSinceStartOfDay() / 1000;
    nReportFileName = owner[cust::number].replace(unsafe, "-") + '_' + QString::number(seconds);
    cToEmail_ = owner[cust::email].trimmed();
    // Values left from the owner before would otherwise be counted for this one.
    bWasEmailSent_ = bNoQuinRepFound = false;
    curReport = rowsFor(std::move(shares));
    reportIt(mailing_.mode);
    return bWasEmailSent_;
}

void owner_report::reportIt_EmailOwner(const Report& report, ReportMode)
{
    // Reached as the books keep their folders, so that a link laid at its name leads nowhere else.
    const HeldFolder folder = HeldFolder::reached(oApp().cDataDirectory()).keptFolder(mailing_.folder);
    const QString name = mailing_.filePrefix + nReportFileName + ".pdf";
    const QString file = folder.heldPath() + '/' + name;
    // Set up before the PDF is written, so the file is removed on every way out, a failed export
    // included. The guard runs in a destructor, where an exception that escaped would end the
    // program; hence the empty catch. It is declared after folder, and so runs while the folder is
    // still held.
    const auto removeFile = qScopeGuard([&] {
        try {
            folder.remove(name);
        } catch (const Error&) {
        }
    });

    // The report arrives as const, so the variables are added to a copy.
    Report complete = report;
    tellPeriod(complete.variables);
    tellSelection(complete.variables);
    exportPdf(complete, file);
    // Others may write the folder: what is mailed is the plain file written there, read back in the held folder, never
    // through a link laid at its name since, and attached from a copy in a folder of the user's own.
    const QTemporaryDir own;
    // The directory deletes itself with its contents when own goes out of scope. It therefore
    // stands outside the try block, and the attachment lasts until sendMailAttach has returned.
    const QString attached = own.filePath(name);
    try {
        if (!own.isValid()) throw Error("A folder for the attachment could not be made: " + own.errorString());
        const std::optional<File> written = folder.openPlain(name);
        if (!written) throw Error(folder.filePath(name) + " was removed as it was to be mailed.");
        // The buffer takes its size from the opened file, not from a second look at the path.
        std::string bytes(static_cast<size_t>(written->version().size), '\0');
        written->read(0, {bytes.data(), bytes.size()});
        QFile copy(attached);
        // NewOnly makes the open fail if the name is already taken. The flush brings a write error
        // to light here, before the mail is sent, and the copy is closed at the end of the block.
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            copy.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !copy.flush())
            throw Error(QString("%1 could not be written: %2").arg(attached, copy.errorString()));
    } catch (const Error& refusal) {
        // Returning here leaves bWasEmailSent_ false, so mailOwners lists the owner as failed. The
        // number is read from the first row, so the report must have one.
        dialogs().warn(refusal.message() + "  The report was not mailed to owner " + report.rows[0][doi::owner] + ".");
        return;
    }

    const StatusScope status(
        session().progress(), {},
        QString("Sending Email with attachment for owner - %1 ...").arg(report.rows[0][doi::owner]));
    // An owner without an address is not tried at all and counts as failed, which is why that
    // message asks to check the address.
    bWasEmailSent_ = !cToEmail_.isEmpty() && sendMailAttach(MailAccount(session()), {.kind = mailing_.kind,
                                                                                     .to = cToEmail_,
                                                                                     .cc = copyTo_->get_value(),
                                                                                     .subject = subject_->get_value(),
                                                                                     .file = attached});
}

}  // namespace talvo
