/*
 * Counts lines as a report prints them, starts pages when they run out, and passes the text on as
 * a print job, a preview or cursor rows. `pageChk` comes before the lines it makes room for;
 * `startPage` then raises `page` and has `prthed` print the heading, which sets `linecnt`. Opening
 * a job turns `out` from the collected text to the job's own, and `close` turns it back, so a
 * job's lines never reach the preview or the cursors.
 */
#include "output/old_print.h"

#include "catalogue/install.h"
#include "data/session.h"

namespace talvo {
namespace {

constexpr int narrowPageLines = 55;
constexpr int widePageLines = 85;
constexpr int form1099PageLines = 80;
constexpr int payrollRegisterEntries = 27;

Record settingsOf(DataSession& session)
{
    const Table table = session.table(install::table);
    // An empty table gives a blank record, so callers need no check.
    return table.first().value_or(table.blank());
}

/// Ends compressed printing, which an earlier job may have left on.
QByteArray resetCodes(const Record& settings)
{
    const QByteArray code(1, static_cast<char>(settings.value(install::cpoff).integer()));
    return isBlank(settings[install::cponstr]) ? code : code + toCodePage(settings[install::cpoffstr].mid(3));
}

double checkFontSize(const Record& settings)
{
    const double custom = settings.value(install::prt_normal).number().toDouble();
    return settings[install::usecussize] && custom > 0 ? custom : LinePages::normalFontSize;
}

QString withoutFormFeeds(QString line)
{
    return line.replace('\f', ' ');
}

bool isPageHeading(const QString& line)
{
    // After trimming, "PAGE " takes five of the last eleven characters, which leaves six for the
    // number.
    return withoutFormFeeds(line).trimmed().right(11).contains("PAGE ");
}

/// The line on which the page of `heading` begins, which is after the heading before it.
qsizetype pageStart(const QStringList& lines, qsizetype previousHeading, qsizetype heading)
{
    for (qsizetype above = heading - 1; above > previousHeading; --above) {
        // Tested first, so a line with nothing but a form feed is itself the start. Text that ends
        // in a form feed belongs to the page before.
        if (isBlank(withoutFormFeeds(lines[above]))) return above;
        if (lines[above].contains('\f')) return above + 1;
    }
    return heading;
}

Cursor lineCursor()
{
    return Cursor(Schema({printed_line::line, printed_line::pageno}));
}

void addLine(Cursor& rows, const QString& line, int page)
{
    rows.append().set(printed_line::line, withoutFormFeeds(line)).set(printed_line::pageno, page);
}

}  // namespace

OldPrint::OldPrint(DataSession& session, Printers& printers, OutputKind kind)
    : pdf(kind), session_(session), printers_(printers)
{
}

bool OldPrint::usereport7a() const
{
    const Record settings = settingsOf(session_);
    return settings.has(install::report7a) && settings[install::report7a];
}

void OldPrint::pageChk(int lines)
{
    pagesize = is1099report ? form1099PageLines : printwide && !printwithesc ? widePageLines : narrowPageLines;
    // With 55 lines to a page and `linecnt` at 54, one more line fits and the next starts a page.
    if (lines + linecnt > pagesize) startPage();
    if (lines < pagesize) linecnt += lines;
}

void OldPrint::pageRegChk(int lines)
{
    pagesize = payrollRegisterEntries;
    if (lines + linecnt > pagesize) {
        linecnt = 0;
        startPage();
    } else if (lines < pagesize) {
        linecnt += lines;
    }
}

void OldPrint::startPage()
{
    if (++page > 1 && pdf != OutputKind::Display) eject();
    if (prthed) prthed();
}

bool OldPrint::setupPrinter()
{
    const int chosen = printers_.choose(fileName);
    if (chosen == noPrinter) return false;
    // The old job must go out before `printer` changes, because `close` sends to that printer.
    if (job_) close();
    printer = chosen;
    openJob();
    return true;
}

bool OldPrint::reSetupPrinter()
{
    if (printer == noPrinter) return setupPrinter();
    if (!job_) openJob();
    return true;
}

void OldPrint::openJob()
{
    const Record settings = settingsOf(session_);
    // Font size and control codes are fixed here, so their flags must be set before the job opens.
    job_ = Job{.fontSize = isprintingchecks ? checkFontSize(settings) : LinePages::normalFontSize};
    if (printwithesc && reportcanuseescapecodes) job_->resetCodes = resetCodes(settings);
    linecnt = 0;
    pagesize = narrowPageLines;
    pdf = OutputKind::Printer;
}

void OldPrint::setupDisplay()
{
    pdf = OutputKind::Display;
    displayOnClose_ = true;
}

void OldPrint::close()
{
    if (std::exchange(displayOnClose_, false)) showTempFile();
    // Taken out before sending, so that a failure leaves no job open.
    const std::optional<Job> job = std::exchange(job_, std::nullopt);
    if (!job || job->text.isEmpty()) return;
    // The carriage return prints a last line that is still in the printer's buffer, without moving the paper.
    if (job->resetCodes && printers_.sendRaw(*job->resetCodes + job->text.bytes() + '\r', printer)) return;
    // Also reached when `sendRaw` answers false. Text of blank lines only has no page and prints
    // nothing.
    LinePages pages(job->text, title, job->fontSize);
    if (pages.hasPage(0)) printers_.print(pages, printer);
}

void OldPrint::showTempFile()
{
    printers_.showText("Print Preview", collected_.text());
}

Cursor OldPrint::textToDBF() const
{
    const QStringList lines = collected_.text().split('\n');
    Cursor rows = lineCursor();
    int pages = 0;
    qsizetype previousHeading = -1;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (!isPageHeading(lines[index])) continue;
        const qsizetype start = pages == 0 ? 0 : pageStart(lines, previousHeading, index);
        while (rows.size() < start) addLine(rows, lines[rows.size()], pages);
        previousHeading = index;
        ++pages;
    }
    while (pages > 0 && rows.size() < lines.size()) addLine(rows, lines[rows.size()], pages);
    return rows;
}

Cursor OldPrint::noPagesTextToDBF() const
{
    Cursor rows = lineCursor();
    // Splitting empty text would still give one line, and so a row.
    if (collected_.isEmpty()) return rows;
    int pages = 0;
    for (const QString& line : collected_.text().split('\n')) {
        addLine(rows, line, pages);
        // Counted after the row is added, as the form feed ends that line's page.
        if (line.contains('\f')) ++pages;
    }
    return rows;
}

}  // namespace talvo
