#include "books/statements/jib_emailer.h"

#include "base/error.h"
#include "base/paths.h"
#include "books/statements/emailed_owners.h"
#include "books/statements/prt.h"
#include "books/statements/statement_files.h"
#include "data/cursor_file.h"
#include "outside/zippy.h"
#include "xbase/files/opener.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace talvo {
namespace {

using Lines = std::vector<StatementLine>;

namespace jibEmail {
constexpr char file[] = "JibEmail.dbf";
constexpr Column<QString> info{"info", StatementLine::width};
constexpr Column<bool> issummary{"issummary"};
constexpr Column<QString> owner{"owner", 5};
constexpr Column<QString> tcomp{"tcomp", 2};
using emailOwner::status;
}  // namespace jibEmail

/// A private folder that goes with its scope.
struct WorkFolder : QTemporaryDir {
    WorkFolder()
    {
        if (!isValid()) throw Error("A temporary folder could not be made: " + errorString());
    }
};

/// A message has no pages, so it has the heading of the first alone.
void removeLaterHeadings(Lines& lines)
{
    static const QRegularExpression pageNumber(R"(<!--\^PG=\s*(\d+))");
    bool inHeading = false;
    for (StatementLine& line : lines) {
        if (!inHeading) {
            inHeading = line.info.contains(marker::page) && pageNumber.match(line.info).captured(1).toInt() != 1;
            continue;
        }
        line.removed = true;
        inHeading = !line.info.contains(marker::headingEnd);
        const bool fits = line.info.size() + marker::notInEmail.size() <= StatementLine::width;
        if (fits && !line.info.contains(marker::notInEmail)) line.info += marker::notInEmail;
    }
}

void email_RemoveLines(Lines& lines)
{
    static const QStringList signs{marker::notInEmail,
                                   "<HTML>",
                                   "<STYLE TYPE=",
                                   "body {font: 11 Courier}",
                                   "table {border-collapse:",
                                   "table.heading {text-align:",
                                   "td.unittot_td {border:",
                                   "td.owntot_td {border:",
                                   "td.cattot_td {border:",
                                   "td.cattot_des_td {border:",
                                   "td.newunit {border:",
                                   "th {border:1px solid}",
                                   "th.unittot {border:",
                                   "td.gl {text-align:",
                                   "</STYLE>",
                                   "<BODY>"};
    removeLaterHeadings(lines);
    // Backwards, because a long line that was continued has its marker at the very end. Its beginning must go with
    // it, or the comment that it opens would swallow the text that follows.
    bool continuationGone = false;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        line->removed = line->removed || continuationGone ||
                        std::ranges::any_of(signs, [&](const QString& sign) { return line->info.contains(sign); });
        continuationGone = line->removed && line->info.startsWith(u"-->");
    }
}

bool deliver(const MailAccount& account, const Mail& mail, JIB_Emailer::Outcome& outcome)
{
    try {
        sendMail(account.server, mail);
        ++outcome.nEmailSendCount;
        return true;
    } catch (const Error& failure) {
        ++outcome.failed;
        outcome.cErrMsg = failure.message();
        outcome.unreachable = isConnectionFailure(failure);
        return false;
    }
}

}  // namespace

std::vector<FileChange> renumberedEmailFiles(DataSession& session, const QString& comp, const QString& oldNo,
                                             const QString& newNo)
{
    std::vector<FileChange> changes;
    for (const QFileInfo& run : StatementFiles(session.dataDirectory().path()).emailedStatements()) {
        if (!run.isFile() || run.isSymLink()) continue;
        const WorkFolder folder;
        Zippy zippy(session.progress());
        const Directory work(folder.path());
        Cursor rows;
        try {
            zippy.openedBy(openBooksDescriptor)
                .unzipx(run.filePath(), folder.path(), jibEmail::file, Zippy::Holds::EmailedRun);
            if (!work.exists(jibEmail::file)) continue;
            rows = loadCursor(work.open(jibEmail::file));
        } catch (const Error&) {
            continue;  // A file that cannot be opened cannot be mailed from either.
        }
        bool named = false;
        for (Record& row : rows) {
            if (row[jibEmail::tcomp] != comp || compareCodes(row[jibEmail::owner], oldNo) != 0) continue;
            row.set(jibEmail::owner, newNo);
            named = true;
        }
        if (!named) continue;
        const std::optional<QByteArray> before = readSmallBooksFile(run.filePath(), qint64{1} << 30);
        if (!before) throw Error(run.filePath() + " cannot be read: it is not a plain file.");
        const WorkFolder renumbered;
        saveCursor(rows, Directory(renumbered.path()), jibEmail::file);
        const QString archive = pathIn(folder.path(), "renumbered.jib");
        zippy.zip({pathIn(renumbered.path(), jibEmail::file)}, archive);
        const std::optional<QByteArray> after = readSmallFile(archive, qint64{1} << 30);
        if (!after) throw Error(archive + " cannot be read.");
        changes.push_back({run.filePath(), *before, *after});
    }
    return changes;
}

void JIB_Emailer::email_OpRunToEmail(const QString& name)
{
    opConverter_.reportToDbf({name});
    const StatusScope status(session_.progress(), {}, "Saving data to Email format...");
    email_RemoveLines(opConverter_.tempReport);
    save(pathIn(session_.dataDirectory().path(), StatementFiles::pendingEmail), false);
}

void JIB_Emailer::save(const QString& path, bool withMarks)
{
    using namespace jibEmail;
    Cursor rows(Schema({info, issummary, owner, tcomp, status}));
    for (const StatementLine& line : opConverter_.tempReport) {
        Record& row = rows.append().set(info, line.info).set(issummary, line.issummary).set(owner, line.owner);
        row.set(tcomp, line.tcomp).set(status, line.status).setDeleted(withMarks && line.removed);
    }
    const WorkFolder folder;
    saveCursor(rows, Directory(folder.path()), file);
    Zippy(session_.progress()).zip({pathIn(folder.path(), file)}, path);
}

void JIB_Emailer::email_LoadData(const QString& path)
{
    email_CloseLoadedData();
    const WorkFolder folder;
    // A run of the books, opened as their tables are: a link laid at its name out of them is never loaded or mailed.
    Zippy(session_.progress())
        .openedBy(openBooksDescriptor)
        .unzipx(path, folder.path(), jibEmail::file, Zippy::Holds::EmailedRun);
    const StatusScope shown(session_.progress(), {}, "Preparing data, please wait...");
    for (const Record& row : loadCursor(Directory(folder.path()).open(jibEmail::file))) {
        using namespace jibEmail;
        opConverter_.tempReport.push_back(
            {row[info], row[issummary], row[owner], row[tcomp], row[status], row.isDeleted()});
    }
    email_RemoveLines(opConverter_.tempReport);
    email_GetOwners();
    loadedFile_ = path;
}

void JIB_Emailer::email_GetOwners()
{
    curEmailOwners = Cursor(
        Schema({emailOwner::sendit, cust::number, cust::name, cust::email, emailOwner::status, cust::email_list}));
    std::optional<QHash<QString, Record>> unlisted;
    for (const StatementLine& line : opConverter_.tempReport) {
        if (line.removed || line.owner.isEmpty()) continue;
        if (!unlisted) unlisted = emailedOwners(session_, line.tcomp);
        if (unlisted->contains(line.owner))
            curEmailOwners.append(unlisted->take(line.owner)).set(emailOwner::status, line.status);
    }
}

QStringList JIB_Emailer::email_OpFilterToText() const
{
    QStringList filter;
    for (const StatementLine& line : opConverter_.tempReport) {
        if (filter.empty() && !line.info.contains(u"FILTER FOR OPERATING STATEMENTS")) continue;
        if (line.info.contains(u"FORMAT OF OPERATING STATEMENTS", Qt::CaseInsensitive)) break;
        filter << line.info.trimmed();
    }
    return filter.empty() ? QStringList{"Filter not found."} : filter;
}

JIB_Emailer::Outcome JIB_Emailer::email_Send_SSL(const MailAccount& account, const Mailing& mailing)
{
    QHash<QString, std::vector<StatementLine*>> byOwner;
    for (StatementLine& line : opConverter_.tempReport)
        if (!line.removed) byOwner[line.owner].push_back(&line);

    const WorkFolder folder;
    Mail mail{.from = account.sender(mailing.from),
              .replyTo = account.replyemail,
              .subject = mailing.subject,
              .html = true,
              .attachments = {folder.filePath("Statement.html")},
              .priority = mailing.priority,
              .askForReceipt = mailing.confirm};
    StatusScope shown(session_.progress());
    Outcome outcome;
    for (Record& owner : curEmailOwners) {
        if (owner[emailOwner::sendit] != 1) continue;
        shown.say("Sending email for Owner: " + owner[cust::number] + " ...");
        const std::vector<StatementLine*>& own = byOwner[owner[cust::number]];
        QStringList statement;
        for (const StatementLine* line : own) statement << line->info;
        mail.body = opConverter_.writeData_Email(statement, mail.attachments.first(), mailing.attachmentOnly);
        mail.cc = mailing.cc;
        for (const QString& address : QStringList{owner[cust::email]} + owner[cust::email_list].split(',')) {
            if (isBlank(address)) continue;
            mail.to = address.trimmed();
            const bool sent = deliver(account, mail, outcome);
            anySent_ = anySent_ || sent;
            owner.set(emailOwner::status, sent ? "Sent" : "Error");
            mail.cc.clear();
        }
        for (StatementLine* line : own) line->status = owner[emailOwner::status];
    }
    return outcome;
}

void JIB_Emailer::email_CloseLoadedData()
{
    // Tried once: a file that cannot be written must not keep the user in the form.
    if (std::exchange(anySent_, false)) save(loadedFile_, true);
    opConverter_.tempReport.clear();
    curEmailOwners.clear();
    loadedFile_.clear();
}

}  // namespace talvo
