#include "books/year_end/error_list.h"

#include "base/text.h"
#include "data/session.h"
#include "output/old_print.h"
#include "output/pages.h"
#include "output/printers.h"
#include "output/report/report.h"
#include "output/whole_file.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

const QStringList heading{"Sanity Check Errors", "-------------------"};

}  // namespace

SanityErrors::SanityErrors(DataSession& session, const QString& type)
    : session_(session),
      errfile_(QDir(session.dataDirectory().path()).filePath(type == forms1099 ? "Err1099" : "ErrW2"))
{
    QFile::remove(path());
}

void SanityErrors::write(const QString& line)
{
    lines_ << line;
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
