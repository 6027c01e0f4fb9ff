#include "outside/books_programs.h"

#include "base/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

QString inWords(const struct stat& status)
{
    return status.st_uid == 0 ? "root" : QString("the user numbered %1").arg(status.st_uid);
}

/// Why the entry at `path` could be changed by others than the user and root, or nothing.
std::optional<QString> othersMayChange(const QString& path, bool folder)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString("%1 cannot be looked at").arg(QDir::toNativeSeparators(path));
    if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return QString("%1 is not a plain %2").arg(QDir::toNativeSeparators(path), folder ? "folder" : "file");
    if (status.st_uid != ::geteuid() && status.st_uid != 0)
        return QString("%1 belongs to %2, who may change it").arg(QDir::toNativeSeparators(path), inWords(status));
    // In a folder that others may write but with the sticky bit, as /tmp, only the owner of an entry may take it
    // away or rename it, and the entries below are judged in their turn.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(folder && (status.st_mode & S_ISVTX)))
        return QString("%1 may be written by others").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

bool sameEntry(const QString& a, const struct stat& b)
{
    struct stat status {};
    return ::stat(QFile::encodeName(a).constData(), &status) == 0 && status.st_dev == b.st_dev &&
           status.st_ino == b.st_ino;
}

/// Whether `folder` or one above it is the books folder, by what it is, whatever path leads to either.
bool withinBooks(QString folder, const struct stat& books)
{
    for (;;) {
        if (sameEntry(folder, books)) return true;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder) return false;
        folder = parent;
    }
}

/// The program as the setting names it, as the system finds it: a name without a folder on the search path.
QString sought(const QString& program)
{
    if (program.contains('/')) return QFileInfo(program).absoluteFilePath();
    return QStandardPaths::findExecutable(program);
}

QString named(const BooksProgram& program)
{
    return QString("The setting \"%1\" of these books (%2)").arg(program.setting, program.where);
}

}  // namespace

ProgramChoices::ProgramChoices(QString file) : file_(std::move(file)) {}

QString ProgramChoices::userFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/talvo/programs.conf";
}

QString ProgramChoices::agreed(const QString& setting) const
{
    return QSettings(file_, QSettings::IniFormat).value("agreed/" + setting).toString();
}

void ProgramChoices::agree(const QString& setting, const QString& program)
{
    QDir().mkpath(QFileInfo(file_).path());
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue("agreed/" + setting, program);
    settings.sync();
}

std::optional<QString> untrustedBecause(const QString& path, const QString& booksFolder)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty()) return QString("%1 cannot be found").arg(QDir::toNativeSeparators(path));
    struct stat books {};
    const bool hasBooks = ::stat(QFile::encodeName(booksFolder).constData(), &books) == 0;
    // A link laid in the books could be turned to another program at any time, so the name as given counts too.
    for (const QString& folder :
         {QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(), QFileInfo(resolved).path()}) {
        if (hasBooks && !folder.isEmpty() && withinBooks(folder, books))
            return QString("%1 lies in the folder of the books, where whoever shares them may change it")
                .arg(QDir::toNativeSeparators(path));
    }
    if (std::optional<QString> why = othersMayChange(resolved, false)) return why;
    for (QString folder = QFileInfo(resolved).path();; folder = QFileInfo(folder).path()) {
        if (std::optional<QString> why = othersMayChange(folder, true)) return why;
        if (folder == QFileInfo(folder).path()) return std::nullopt;
    }
}

std::optional<QString> programToStart(Dialogs& dialogs, const BooksProgram& program, ProgramChoices& choices,
                                      PassedOver* why)
{
    const auto passOver = [why](PassedOver reason) -> std::optional<QString> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const QString given = program.program.trimmed();
    if (isBlank(given)) return passOver(PassedOver::Unnamed);
    const QString path = sought(given);
    if (path.isEmpty() || !QFileInfo::exists(path)) return passOver(PassedOver::NotFound);
    const QString instead =
        QString("The file is opened with the desktop's own program to %1 instead.").arg(program.purpose);
    if (const std::optional<QString> untrusted = untrustedBecause(path, program.booksFolder)) {
        dialogs.warn(QString("%1 names the program \"%2\" to %3, but %4, so it is not started.  %5")
                         .arg(named(program), given, program.purpose, *untrusted, instead));
        return passOver(PassedOver::Refused);
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (choices.agreed(program.setting) == resolved) return resolved;
    const QString shown = QDir::toNativeSeparators(resolved);
    const QString question =
        QString("%1 names the program \"%2\"%3 to %4.  Whoever may change the settings of the books chooses it for "
                "every workstation.\n\nStart %5 for you on this workstation, now and from now on?\n\nNo opens the "
                "file with the desktop's own program to %4 instead.")
            .arg(named(program), given, given == shown ? QString() : QString(", which is %1,").arg(shown),
                 program.purpose, shown);
    if (!dialogs.ask(question, Answer::No)) return passOver(PassedOver::Declined);
    choices.agree(program.setting, resolved);
    return resolved;
}

}  // namespace talvo
