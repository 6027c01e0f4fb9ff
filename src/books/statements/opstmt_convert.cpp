/*
 * Loads the HTML of statement runs into `tempReport`, one entry a line, and writes selections of
 * it to new files. The markers embedded in the lines tell whose statement each line belongs to,
 * and `markOwners` carries that on to the lines that follow. One of the two reading methods must
 * therefore run before `dbfToReport` or `dbfToReport2`, which choose lines by owner and pass them
 * to `writePrintFiles`. `writeData_Email` stands apart: it takes its lines from the caller and
 * shares only the page header, which is built once for each converter.
 */
#include "books/statements/opstmt_convert.h"

#include "base/error.h"
#include "base/machine.h"
#include "base/paths.h"
#include "books/statements/emailed_owners.h"
#include "books/statements/prt.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "output/whole_file.h"
#include "xbase/files/opener.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

// Holds only when the `install` table has no row.
constexpr int usualPagesPerFile = 25;
const QString lineEnd = "\r\n";
constexpr char disclaimer[] =
    "<br /><br /><br />******DISCLAIMER******<br />This email and any files transmitted with it are confidential and "
    "intended solely for the use of the individual or entity to whom they are addressed. Please notify the sender "
    "immediately by e-mail if you have received this e-mail by mistake and delete this e-mail from your system.<br />"
    "******END OF DISCLAIMER******";

void writeLines(const QString& path, const QStringList& lines)
{
    writeWholeFile(path, toCodePage(QString(lines.join(lineEnd) + lineEnd)));
}

QString runCompany(std::span<const StatementLine> run)
{
    // Takes the last two characters of the first line with this label, so a line that ends in
    // "...01" gives "01". That relies on `readLines` having cut the trailing blanks. Removed lines
    // are searched too, so `markOwners` finds the company after `removeFilter`.
    for (const StatementLine& line : run)
        if (line.info.contains(u"Company Number...")) return line.info.right(2);
    return {};
}

void removeFilter(std::span<StatementLine> run)
{
    // Everything before the first page marker goes. In a run without a marker that is every line.
    // The lines are only flagged and stay in place.
    for (StatementLine& line : run) {
        if (line.info.contains(marker::page, Qt::CaseInsensitive)) return;
        line.removed = true;
    }
}

// Views into the line they were found in, so they must not outlive it or a change to its text.
struct Marker {
    QStringView label, value;
};

/// The line's first marker, if it is of the form `<!--^LABEL=value^-->`.
Marker markerOf(QStringView line)
{
    constexpr QStringView open = u"<!--^";
    const qsizetype begin = line.indexOf(open);
    if (begin < 0) return {};
    QStringView text = line.mid(begin + open.size());
    // Without a closing mark indexOf gives -1, which becomes 0 and leaves an empty text, hence an
    // empty marker. `<!--^OWNERID=123^-->` gives "OWNERID" and "123"; a further equals sign stays
    // in the value.
    text = text.left(std::max<qsizetype>(text.indexOf(u"^-->"), 0));
    const qsizetype equals = text.indexOf(u'=');
    return equals < 0 ? Marker{} : Marker{text.left(equals), text.mid(equals + 1)};
}

void markOwners(std::span<StatementLine> run)
{
    const QString company = runCompany(run);
    QString owner;
    // Lines ahead of the first SUMMARY or DETAIL marker count as summary, and those ahead of the
    // first OWNERID have an empty owner.
    bool summary = true;
    for (StatementLine& line : run) {
        if (line.removed) continue;
        const auto [label, value] = markerOf(line.info);
        // The ampersand comes last, so that "&amp;lt;" becomes "&lt;" and is not decoded a second
        // time to "<".
        if (label == u"OWNERID")
            owner = trimRight(value.toString().replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&"));
        if (label == u"SUMMARY" || label == u"DETAIL") summary = label == u"SUMMARY";
        line.owner = owner;
        line.issummary = summary;
        line.tcomp = company;
    }
}

QStringList styleRules(const StatementFormat& format)
{
    // Border widths come from the stored format. arg fills in only %1; the percent sign of a width
    // such as 50% has no digit after it and stays.
    return {
        "  body {font: 11 Courier}",
        "  table {border-collapse: collapse; font:12 Arial}",
        "  table.heading {text-align:center; width:100%}",
        u"  td.unittot_td {border:%1px solid; text-align:right; padding-left:1px; padding-right:1px}"_s.arg(
            format.cborderunittot),
        u"  td.owntot_td {border:%1px solid; text-align:right; padding-left:7px; padding-right:3px; width:50%}"_s.arg(
            format.cborderowntot),
        "  td.cattot_td {border:0px; text-align:right; padding-right:2px}",
        "  td.cattot_des_td {border:0px; padding-right:2px; padding-bottom:10px}",
        "  td.newunit {border:0px solid; padding-top:2px; padding-bottom:1px}",
        "  th {border:1px solid}",
        u"  th.unittot {border:%1px solid}"_s.arg(format.cborderunittothead),
        u"  td.gl {text-align:left; width:50%; border:%1px solid; padding-left:1px; font-weight: bold;}"_s.arg(
            format.cborderdetail)};
}

}  // namespace

QStringList readLines(const QString& path, int width, qsizetype limit)
{
    // The statements of a whole run, which a pipe, a device or a folder laid at the name never stands for.
    const std::unique_ptr<QFile> file = openBooksFile(path, qint64(1) << 30);
    QStringList lines;
    while (!file->atEnd() && (limit < 0 || lines.size() < limit)) {
        // The line feed goes first and then the return before it, so a usual line end leaves no
        // empty line. Returns inside the text divide it: "A\rB\r\n" gives "A" and "B".
        QByteArray read = file->readLine();
        if (read.endsWith('\n')) read.chop(1);
        if (read.endsWith('\r')) read.chop(1);
        for (const QByteArray& line : read.split('\r'))
            lines << trimRight(fromCodePage(line.left(width).toStdString()));
    }
    // One line read may have been divided into several and passed the limit, so the surplus is cut
    // off.
    return limit < 0 ? lines : lines.mid(0, limit);
}

void OpstmtConvert1::appendData(const QString& path)
{
    for (const QString& line : readLines(path, StatementLine::width)) tempReport.push_back({.info = line});
}

void OpstmtConvert1::reportToDbf(const QStringList& names)
{
    StatusScope status(session_.progress());
    tempReport.clear();
    for (const QString& name : names) {
        status.say("Appending Data...");
        // Each file is handled as a run by itself, so that its filter page, company and last owner
        // do not affect the next. The span is taken after the appending, which may move the
        // vector's contents.
        const size_t first = tempReport.size();
        appendData(pathIn(session_.dataDirectory().path(), name));
        if (!bIsPrintPastStatement) continue;
        status.say("Locating Owners...");
        const std::span run = std::span(tempReport).subspan(first);
        removeFilter(run);
        markOwners(run);
    }
}

void OpstmtConvert1::reportToDbf3(const QStringList& paths)
{
    const StatusScope status(session_.progress(), {}, "Appending Data...");
    tempReport.clear();
    for (const QString& path : paths) appendData(path);
    // Marked in one go over all files, because an owner's statement may continue from one print
    // file into the next without a new marker.
    markOwners(tempReport);
}

bool OpstmtConvert1::dbfToReport(const QString& first, const QString& last, bool summaryOnly)
{
    // Points into `tempReport`, which must not change until the lines are copied out below.
    std::vector<const StatementLine*> chosen;
    for (const StatementLine& line : tempReport) {
        if (line.removed || (summaryOnly && !line.issummary)) continue;
        if (!isBlank(first) && compareCodes(line.owner, first) < 0) continue;
        if (isBlank(last) || compareCodes(line.owner, last) <= 0) chosen.push_back(&line);
    }
    // The sort must be stable: it keeps each owner's lines in reading order and, with several runs
    // loaded, puts his pages from the first run before those from the second.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const auto* a, const auto* b) { return compareCodes(a->owner, b->owner) < 0; });
    QStringList lines;
    for (const StatementLine* line : chosen) lines << line->info;

    const QString title =
        R"(<DIV ALIGN="CENTER" STYLE="font-family: Arial; font-size:8pt">)" + typed(cExtraTitle.trimmed()) + "</DIV>";
    return writePrintFiles(lines, {marker::page, "<HTML>", "<html>"}, isBlank(cExtraTitle) ? QString() : title);
}

bool OpstmtConvert1::dbfToReport2()
{
    // The company is looked up once for all lines, so `tempReport` should hold a single run.
    const auto emailed = emailedOwners(session_, runCompany(tempReport));
    QStringList lines;
    bool inHead = false;
    for (const StatementLine& line : tempReport) {
        const QStringView text = QStringView(line.info).trimmed();
        // Drops everything from a line that starts with <HTML> to the one that starts with <BODY>,
        // both included, as `writePrintFiles` puts a header of its own on each file.
        inHead = inHead || text.startsWith(u"<HTML>");
        if (inHead)
            inHead = !text.startsWith(u"<BODY>");
        else if (line.owner.isEmpty() || !emailed.contains(line.owner))
            lines << (text.startsWith(marker::notInEmail) ? QString("<BR>" + marker::notInEmail) : line.info);
    }
    return writePrintFiles(lines, {marker::page, "<HTML>", "<html>", "<PRE>"}, {});
}

bool OpstmtConvert1::writePrintFiles(const QStringList& lines, const QStringList& pageStarts, const QString& title)
{
    const StatusScope status(session_.progress(), {}, "Generating Report...");
    // Comes first because it also empties `aPrintFiles`, from whose size the new names are
    // numbered, starting with "__1.TMP".
    deletePrintFiles();
    const std::optional<Record> settings = session_.table(install::table).first();
    const int maxPagesPerFile = settings ? settings->value(install::mxpgprfile).integer() : usualPagesPerFile;

    std::vector<QStringList> files;
    int pages = 0;
    for (const QString& line : lines) {
        const bool startsPage = std::ranges::any_of(pageStarts, [&](const QString& tag) { return line.contains(tag); });
        // A file is closed only when another page begins: with a limit of 25, page 26 opens the
        // second file. A limit of 0 never matches, since the count is at least 1 after the first
        // page, and all pages go into one file.
        if (startsPage && (files.empty() || pages == maxPagesPerFile)) {
            files.push_back(htmlHeader());
            pages = 0;
        }
        pages += startsPage;
        // Lines before the first page start have no file to go to and are dropped. If no line
        // starts a page, nothing is written and the answer is false.
        if (!files.empty()) files.back() << (startsPage ? QString(line + title) : line);
    }
    for (const QStringList& file : files) {
        const QString name = getTempFileName() + "__" + QString::number(aPrintFiles.size() + 1) + ".TMP";
        aPrintFiles << session_.programDirectory().path() + '/' + name;
        writeLines(aPrintFiles.last(), file);
    }
    return !files.empty();
}

QString OpstmtConvert1::writeData_Email(const QStringList& lines, const QString& path, bool attachmentOnly)
{
    const QStringList statement = htmlHeader() + lines;
    // As a mere attachment the statement is closed as a complete page. Otherwise the body is left
    // open, and the message is the same HTML with the disclaimer after it.
    writeLines(path, attachmentOnly ? statement + QStringList{"</BODY>", "</HTML>"} : statement);
    return (attachmentOnly ? u"Please find attached your Operating Statement"_s : statement.join(QString())) +
           disclaimer;
}

const QStringList& OpstmtConvert1::htmlHeader()
{
    // Built at the first call and kept, so a later change of the stored format does not show in
    // this converter's files.
    if (!header_.empty()) return header_;
    QStringList rules{"body {font: 11 Courier}", "table { font: 12 Arial}"};
    if (convertTarget_ != ConvertTarget::StorePrint) rules = styleRules(StatementFormat(session_));
    if (convertTarget_ == ConvertTarget::Email) rules << "  B.pagebreak {page-break-after: always;}";
    return header_ << "<HTML>"
                   << R"(<STYLE TYPE="text/css">)" << rules << "</STYLE>"
                   << "<BODY>";
}

void OpstmtConvert1::deletePrintFiles()
{
    // The list is emptied as the files are removed, so the destructor does not try the same paths
    // again. A file that cannot be removed is passed over.
    for (const QString& path : std::exchange(aPrintFiles, {})) QFile::remove(path);
}

}  // namespace talvo
