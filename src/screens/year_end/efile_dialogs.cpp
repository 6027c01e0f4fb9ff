#include "screens/year_end/efile_dialogs.h"
#include "books/upkeep/gate/file_targets.h"

#include "base/error.h"
#include "base/paths.h"
#include "ui/app/application.h"
#include "ui/app/user_files.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"
#include "xbase/files/file.h"

#include <QFileInfo>

namespace talvo {

QString dataFolder()
{
    return oApp().workplace().cDataDirectory;
}

EFileSettings eFileSettings()
{
    return EFileSettings::of(oApp().cProgramDirectory());
}

namespace {

/// Puts the file at `path` in the place of `target`: a batch by its own name, a spreadsheet through the gate for
/// the files that the user names.
void putInPlace(const QString& path, const QString& target, bool batch)
{
    if (batch) {
        // A colleague's batch at the name keeps what he could do with it, or is refused in words.
        renameInPlaceOf(path, target);
        return;
    }
    // The export lies in the books, where others may write while its name is asked for: it is read as the plain file
    // that the program wrote there, never through a link laid at its name since.
    const QFileInfo at(path);
    QByteArray bytes;
    try {
        const std::optional<File> exported = HeldFolder::reached(at.absolutePath()).openPlain(at.fileName());
        if (!exported) throw Error(QDir::toNativeSeparators(path) + " cannot be found.");
        const Offset size = exported->version().size;
        if (size > (qint64(1) << 30))
            throw Error(QString("%1 is larger than %2, and is not read.")
                            .arg(QDir::toNativeSeparators(path), sizeInWords(qint64(1) << 30)));
        bytes.resize(static_cast<qsizetype>(size));
        exported->read(0, {bytes.data(), static_cast<size_t>(size)});
    } catch (const TableError& refusal) {
        throw Error(refusal.message() + "  Nothing was saved.");
    }
    writeUserFile(target, bytes);
    QFile::remove(path);
}

}  // namespace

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
        const QString base = QFileInfo(typed).completeBaseName();
        if (base.isEmpty()) {
            dialogs.stop("Error saving file.  Be sure to use a valid file name.  Please try again.");
            continue;
        }
        // Spelled as a file that is there already in another letter case, which is then the one replaced.
        const QString target = pathIn(dataFolder(), base + '.' + extension);
        const auto refusalOfBatch = [&] { return refusalOfBooksPlace(target, "a saved E-File"); };
        if (const std::optional<QString> refusal = excel ? refusalOfUserFile(target) : refusalOfBatch()) {
            dialogs.stop(*refusal);
            continue;
        }
        const bool exists = excel ? existingUserFile(target).has_value() : QFileInfo::exists(target);
        if (exists &&
            dialogs.show({"A saved E-File with the specified name already exists.\n\nDo you want to overwrite the "
                          "existing file?",
                          Icon::Question, Buttons::YesNo}) != Answer::Yes)
            continue;
        try {
            // Judged again, since the question gave anyone time to lay something at the name.
            if (const std::optional<QString> refusal = excel ? std::nullopt : refusalOfBatch()) throw Error(*refusal);
            putInPlace(path, target, !excel);
        } catch (const Error& failure) {
            dialogs.stop(failure.message() + "\n\nError saving file.  Be sure to use a valid file name.  Please try "
                                             "again.");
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
