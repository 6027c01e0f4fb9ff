// The complete backup and its restore, and the restore of the payroll update's backup.
#include "books/upkeep/backup/complete_backup.h"

#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "ui/app/folders.h"
#include "ui/app/secure_manager.h"
#include "ui/screen.h"

#include <QDir>

#include <filesystem>

namespace talvo {
namespace {

// Offers two dialogs, one that backs up the data directory and one that restores it, and a command
// that restores the payroll backup without a dialog. Both dialogs share a base that shows the data
// directory, holds the backup folder and owns the CompleteBackup that does the work. Each checks
// the folder in onFormValid, and its onOk repeats none of those checks, so it relies on them
// having passed.
constexpr int pathWidth = 60;

/// The data directory, and a backup folder that is typed or browsed for.
class backup_dialog : public frm_dialog {
protected:
    backup_dialog(const QString& caption, const QString& booksLabel, const QString& folderLabel,
                  const QString& firstFolder)
        : frm_dialog({.caption = caption, .area = Area::Tools})
    {
        body().add<txtlabel>(booksLabel).initially(oApp().cDataDirectory());
        const QString last = backup_.lastFolder();
        // The remembered folder wins; the caller's suggestion is used only while none is
        // remembered.
        folder_ = &body().add<txt>(folderLabel).initially(last.isEmpty() ? firstFolder : last);
        folder_->setMinimumWidth(fontMetrics().averageCharWidth() * pathWidth);
        body().beside().button("Browse...", [this] { browse(); }).icon("folder-open");
        // The session's tables are closed as soon as either dialog is built, before their files
        // are copied or replaced.
        oApp().session().closeTables();
    }

    QString folder() const { return withSlash(folder_->get_value().trimmed()); }
    // Judges the text as typed, so an empty field or a relative name such as "Back" fails. Both
    // dialogs ask this before they use folder() for anything else.
    bool isFolderGiven() const { return QDir::isAbsolutePath(folder_->get_value().trimmed()); }

    // Gives its own warning, so callers only have to return false. Only the very same folder is
    // refused here: "Back/" below the data directory, the first suggestion for a backup, passes.
    bool isApartFromBooks() const
    {
        if (!isSameFolder(folder(), oApp().cDataDirectory())) return true;
        dialogs().warn("Your current directory cannot be the same as your backup directory.  Please change it and then "
                       "try again.");
        return false;
    }

    CompleteBackup backup_{session()};

private:
    void browse()
    {
        const QString chosen = apiGetDir(folder());
        // An empty answer from the chooser leaves the typed folder alone.
        if (!chosen.isEmpty()) folder_->set_value(chosen);
    }

    txt* folder_;
};

class backup_create : public backup_dialog {
public:
    backup_create()
        : backup_dialog("Make a Complete Backup", "Backup From", "Backup To", oApp().cDataDirectory() + "Back/")
    {
        body().note("This routine is used as a TEMPORARY backup of DBF files used in Veldmarsh.  It should not be "
                    "counted on as a permanent backup.");
    }

private:
    bool onFormValid() override
    {
        if (!isFolderGiven()) {
            dialogs().stop("Please give the full path of the directory.");
            return false;
        }
        if (!isApartFromBooks()) return false;
        // Comes before makeFolder(), so that no directory is made in a place that is then refused.
        if (const std::optional<QString> refusal =
                refusalOfFolderTarget(session().workplace(), folder(), "make a backup to")) {
            dialogs().warn(*refusal);
            return false;
        }
        return QFileInfo(folder()).isDir() || makeFolder();
    }

    bool makeFolder() const
    {
        if (!dialogs().ask("Destination directory does not exist.  Do you want to create it now?")) return false;
        // Looks at the whole path, so a space in a parent's name refuses it as well. A folder that
        // already exists never gets here and may have spaces.
        if (folder().contains(' ')) {
            dialogs().stop("Directory names cannot contain spaces.");
            return false;
        }
        QString why;
        // On failure the text in why is shown instead of the success message, and the false result
        // keeps the backup from starting.
        const bool made = makeFolders(folder(), &why);
        dialogs().inform(made ? "Directory " + folder() + " has been created." : why);
        return made;
    }

    bool onOk() override
    {
        backup_.backUpTo(folder());
        // Stored only after the backup returns, so one that throws does not change the folder
        // offered next time, which the restore dialog offers too.
        backup_.rememberFolder(folder());
        return true;
    }
};

class backup_restore : public backup_dialog {
public:
    backup_restore()
        : backup_dialog("Restore a Complete Backup", "Restore To", "Restore From", QDir::rootPath() + "KVESKEBAK/")
    {
        body().note("** Make sure you are restoring the data files to the proper data directory. **");
        body().note("This routine is used to restore TEMPORARY backed up DBF files.");
    }

private:
    bool onFormValid() override
    {
        // A backup is recognised by its GLMHED.DBF; the path test comes first, so a relative path
        // is never searched.
        if (!isFolderGiven() || !existsIn(folder(), "GLMHED.DBF")) {
            dialogs().inform("Restore from directory is invalid");
            return false;
        }
        // The question comes last, so it is put only for a folder that has passed the other
        // checks, and a no stops the restore.
        return isApartFromBooks() &&
               dialogs().ask(backup_.describeForRestore(folder()) + ".  Do you want to continue?");
    }

    bool onOk() override
    {
        backup_.restoreFrom(folder());
        return true;
    }
};

const FormClass<backup_create> create{"backup_create"};
const FormClass<backup_restore> restore{"backup_restore"};

const NamedCommand payroll{"PayRest", [] {
                               // Nothing is restored unless the payroll password check succeeds.
                               if (oSecureManager().checkPasswordFor(Area::Payroll)) payRest(oApp().session());
                           }};

}  // namespace
}  // namespace talvo
