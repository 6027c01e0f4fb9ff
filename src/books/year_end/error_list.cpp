#include "books/year_end/error_list.h"

#include "base/dialogs.h"
#include "base/text.h"
#include "books/year_end/efile_batch.h"
#include "data/session.h"
#include "output/old_print.h"
#include "output/pages.h"
#include "output/printers.h"
#include "output/report/report.h"
#include "output/whole_file.h"
#include "xbase/files/file.h"

#include <QDir>

#include <exception>

namespace talvo {
namespace {

const QStringList heading{"Sanity Check Errors", "-------------------"};

}  // namespace

bool filerIsComplete(Dialogs& dialogs, const QString& company, const QString& state, const QString& zip,
                     const QString& forms)
{
    const auto missing = [&](const QString& what) {
        dialogs.warn(QString("Company %1 is missing a US %2 in the Company Heading File.\n"
                             "Every Comapany must have a Valid %2. \n\n"
                             "You wont be able to Print/E-File %3 Forms without updating the above in the "
                             "Company Heading File.")
                         .arg(company.trimmed(), what, forms));
        return false;
    };
    if (isBlank(state)) return missing("State Code");
    if (holdsControlCharacter(zip)) {
        dialogs.warn(QString("The Zip Code of Company %1 in the Company Heading File holds a control character, so it "
                             "is no valid Zip Code.\n\nYou wont be able to Print/E-File %2 Forms without correcting "
                             "it in the Company Heading File.")
                         .arg(withoutControlCharacters(company).trimmed(), forms));
        return false;
    }
    if (strippedNumber(zip).isEmpty()) return missing("Zip Code");
    return true;
}

SanityErrors::SanityErrors(DataSession& session, const QString& type)
    : session_(session),
      errfile_(QDir(session.dataDirectory().path()).filePath(type == forms1099 ? "Err1099" : "ErrW2"))
{
    // Judged before the run, so that a list that may not be replaced refuses it rather than stopping it at a fault.
    judgeWholeFile(path());
}

SanityErrors::~SanityErrors()
{
    // A run that found nothing wrong leaves no list of an earlier one; a run cut short leaves it as it was.
    if (!lines_.isEmpty() || std::uncaught_exceptions() > unwinding_) return;
    try {
        removeFile(path());
    } catch (const Error&) {
        // The folder let the judgement above make a file in it, so only a folder changed since can refuse this.
    }
}

void SanityErrors::write(const QString& line)
{
    lines_ << withoutControlCharacters(line);
    // The whole file each time: a list of a few hundred lines, that is never half written.
    writeWholeFile(path(), toCodePage((heading + lines_).join("\r\n") + "\r\n"));
}

void SanityErrors::report(Printers& printers) const
{
    if (lines_.isEmpty()) return;
    Cursor rows(Schema({printed_line::line, printed_line::pageno}));
    for (const QString& line : heading + lines_) rows.append().set(printed_line::line, line.left(140));
    const auto pages = reportPages(Report::of(session_.workplace(), "Report11", std::move(rows)));
    printers.preview(*pages);
}

}  // namespace talvo
