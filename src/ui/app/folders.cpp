#include "ui/app/folders.h"

#include "base/file_rights.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"

#include <QFileDialog>

#include <cerrno>
#include <sys/stat.h>

namespace talvo {
namespace {

/// The desktop's folder chooser, but that a folder whose look-up fails otherwise than by finding nothing, as on a
/// share whose client has ended, is handed to the program, which tells why in the system's words as the start does;
/// the chooser itself would call it not found.
class FolderChooser : public QFileDialog {
public:
    explicit FolderChooser(const QString& startAt) : QFileDialog(dialogOwner(), "Browse for Folder", startAt)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
    }

    QString chosen() const { return unreachable_.isEmpty() ? selectedFiles().value(0) : unreachable_; }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        struct stat status {};
        if (typed.size() == 1 && !typed.front().isEmpty() &&
            ::stat(QFile::encodeName(typed.front()).constData(), &status) != 0 && errno != ENOENT && errno != ENOTDIR) {
            unreachable_ = typed.front();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QString unreachable_;
};

}  // namespace

QString withSlash(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith('/') ? clean : clean + '/';
}

QString apiGetDir(const QString& startAt)
{
    FolderChooser chooser(startAt.isEmpty() ? oApp().cProgramDirectory() : startAt);
    if (chooser.exec() != QDialog::Accepted) return {};
    const QString folder = chooser.chosen();
    return folder.isEmpty() ? folder : withSlash(folder);
}

bool makeDirectory(const QString& path)
{
    Dialogs& dialogs = oApp().dialogs();
    if (path.contains(' ')) {
        dialogs.warn("Directory name cannot have spaces in it.");
        return false;
    }
    if (QFileInfo(path).isDir()) return dialogs.ask("This directory already exists.  Do you want to continue anyway?");
    if (makeFolders(path)) return true;
    dialogs.warn("Error trying to create directory, cannot continue.");
    return false;
}

}  // namespace talvo
