// The complete backup: a plain copy of every table in another folder, without indexes, and a note of what it holds.
#pragma once

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace talvo {

class CopyFolder;
class DataSession;

/// "03/05/2021 at 1:05pm"
QString backupTimeText(const QDateTime& moment);

class CompleteBackup {
public:
    explicit CompleteBackup(DataSession& session) : session_(session) {}

    /// Where the last one went; empty when none was made.
    QString lastFolder() const;
    void rememberFolder(const QString& folder) const;

    /// What the note in `folder` says of the backup there, on two lines.
    static QString describe(const QString& folder);
    /// The same as the restore's question shows it: the folder is held from here, so that a restore of it that
    /// follows reads the very backup whose note the user was shown, whatever is laid at its path meanwhile.
    QString describeForRestore(const QString& folder);

    // These copy all the tables or none. False, after a message, when a check stops them; other failures are thrown.
    bool backUpTo(const QString& folder);
    /// Tables that the backup lacks stay as they are.
    bool restoreFrom(const QString& folder);

private:
    enum class Kind { Backup, Restore };

    /// Between the data directory and the user's `folder`, which the messages name as the user gave it. A backup
    /// lays `note` in the same commit as its tables.
    bool copyData(Kind kind, const CopyFolder& folder, const QString& note = {});
    bool hasRoom(const QString& source, const QStringList& files, const QString& destination) const;

    DataSession& session_;
    std::shared_ptr<const CopyFolder> described_;  ///< The folder whose note was last shown, held since.
    QStringList leftOut_;                          ///< Why each table that the last backup left out was left out.
};

}  // namespace talvo
