// Programs that a setting kept in the books names. The books folder is shared, so whoever may write it names such a
// program for every workstation: it is started for a user only once that user has agreed to it on this workstation,
// and never where it lies in the books folder or where others than the user and root may change it.
#pragma once

#include "base/dialogs.h"

#include <optional>

namespace talvo {

struct BooksProgram {
    QString setting;      ///< The column that names it: "pdfexe".
    QString where;        ///< Where the user sets it: "File, Setup Options, Filetype Associations".
    QString purpose;      ///< What it does, after "to": "open PDF files".
    QString program;      ///< As the setting holds it: a path, or a name sought on the search path.
    QString booksFolder;  ///< The data directory whose settings name it.
};

/// The programs this user agreed to, kept in the user's own settings on this workstation (under the user's
/// configuration folder, never in the books), by setting: the last agreed holds.
class ProgramChoices {
public:
    /// The user's own file; tests give one of their own.
    explicit ProgramChoices(QString file = userFile());

    QString agreed(const QString& setting) const;
    void agree(const QString& setting, const QString& program);

    static QString userFile();

private:
    QString file_;
};

/// Why the program file at `path`, resolved through every link, may not be started for the user: it lies in
/// `booksFolder`, or it or a folder on its path is no plain file or folder of the user's or root's, or others may
/// write it. Nothing when it may.
std::optional<QString> untrustedBecause(const QString& path, const QString& booksFolder);

/// Why `programToStart` answered nothing.
enum class PassedOver {
    Unnamed,   ///< The setting is empty.
    NotFound,  ///< It names no program that can be found.
    Refused,   ///< It may not be started, which was told in words.
    Declined,  ///< The user said No.
};

/// The file to start for `named`, resolved through every link, once it may be started and this user agreed to it
/// (asked here, naming the setting and the program, where it is not the one agreed last); nothing where the desktop's
/// own program is to open the file instead, and `why` then says why.
std::optional<QString> programToStart(Dialogs& dialogs, const BooksProgram& named, ProgramChoices& choices,
                                      PassedOver* why = nullptr);

}  // namespace talvo
