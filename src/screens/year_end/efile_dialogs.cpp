#include "screens/year_end/efile_dialogs.h"

#include "ui/app/application.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {

QString dataFolder()
{
    return oApp().workplace().cDataDirectory;
}

EFileSettings eFileSettings()
{
    return EFileSettings::of(oApp().cProgramDirectory());
}

std::optional<QString> askFileName(Dialogs& dialogs, const QString& path, const QString& type)
{
    const bool excel = type.endsWith("ex", Qt::CaseInsensitive);
    const QString extension = excel ? "xls" : type.toUpper() == "W2" ? "W2" : type.toUpper();
    for (;;) {
        frm_dialog dialog({.caption = excel ? "Save to EXCEL" : "Save E-File"});
        const txt& name = dialog.body().add<txt>("Save As", 60);
        if (!dialog.run()) return std::nullopt;
        const QString typed = name.get_value().trimmed();
        if (typed.isEmpty()) {
            dialogs.stop("A filename has not been entered.");
            continue;
        }
        const QString target = QDir(dataFolder()).filePath(QFileInfo(typed).completeBaseName() + '.' + extension);
        if (QFileInfo::exists(target) &&
            dialogs.show({"A saved E-File with the specified name already exists.\n\nDo you want to overwrite the "
                          "existing file?",
                          Icon::Question, Buttons::YesNo}) != Answer::Yes)
            continue;
        QFile trial(target);
        if (QFileInfo(typed).completeBaseName().isEmpty() || !trial.open(QIODevice::WriteOnly)) {
            dialogs.stop("Error saving file.  Be sure to use a valid file name.  Please try again.");
            continue;
        }
        trial.close();
        trial.remove();
        if (!QFile::rename(path, target)) {
            dialogs.stop("Error saving file.  Be sure to use a valid file name.  Please try again.");
            continue;
        }
        return target;
    }
}

std::optional<std::pair<QString, QString>> askCredentials(Dialogs& dialogs)
{
    frm_dialog dialog({.caption = "Password Required"});
    const txt& user = dialog.body().add<txt>("User ID", 25);
    const txt& password = dialog.body().add<txt>("Password", 25).secret();
    if (!dialog.run()) return std::nullopt;
    if (!WageFiler::validate("UserID", user.get_value())) {
        dialogs.stop("Invalid User ID.  ID must be at least 6 characters long, can contain only letters and numbers "
                     "and cannot begin with 'TST'.");
        return std::nullopt;
    }
    return std::pair{user.get_value().trimmed(), password.get_value().trimmed()};
}

}  // namespace talvo
