#include "ui/app/folders.h"

#include "base/file_rights.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"

#include <QFileDialog>

namespace talvo {

QString withSlash(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith('/') ? clean : clean + '/';
}

QString apiGetDir(const QString& startAt)
{
    const QString folder = QFileDialog::getExistingDirectory(dialogOwner(), "Browse for Folder",
                                                             startAt.isEmpty() ? oApp().cProgramDirectory() : startAt);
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
