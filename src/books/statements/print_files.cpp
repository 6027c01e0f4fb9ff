/*
 * Moves the text gathered in a Prt into temporary files, going on to another when the page limit
 * is met. The text stays in the Prt until flush takes it, so beginPage must come before a page's
 * first line and finish after the last.
 */
#include "books/statements/print_files.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/machine.h"
#include "base/text.h"

namespace talvo {
namespace {

Error notWritten(const QFile& file)
{
    return Error(QString("%1 could not be written: %2.").arg(file.fileName(), file.errorString()));
}

}  // namespace

PrintFiles::PrintFiles(Prt& oprt, QString directory, int nmaxpagesperfile)
    : oprt_(oprt), directory_(std::move(directory)), nmaxpagesperfile_(nmaxpagesperfile)
{
    open({});
}

PrintFiles::~PrintFiles()
{
    for (const QString& path : aprintfiles_) QFile::remove(path);
}

void PrintFiles::open(const QString& suffix)
{
    file_.setFileName(directory_ + '/' + getTempFileName() + suffix + ".TMP");
    // A name of its own: whatever lies there already, a link among them, is never written through.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw notWritten(file_);
    static_cast<void>(giveSharedRights(file_.fileName(), file_.handle()));
    aprintfiles_ << file_.fileName();
    oprt_.startHtmlDoc();
}

void PrintFiles::flush()
{
    const QByteArray bytes = toCodePage(oprt_.takeText());
    if (file_.write(bytes) != bytes.size()) throw notWritten(file_);
}

bool PrintFiles::beginPage()
{
    oprt_.endTable();
    flush();
    // With a limit of 3, every third call begins a new file. A limit of 0 is never met, as the
    // count is at least 1 here.
    if (++npagecount_ != nmaxpagesperfile_) return false;
    npagecount_ = 0;
    finish();
    open("__" + QString::number(aprintfiles_.size()));
    return true;
}

void PrintFiles::finish()
{
    flush();
    if (!file_.flush()) throw notWritten(file_);
    file_.close();
}

}  // namespace talvo
