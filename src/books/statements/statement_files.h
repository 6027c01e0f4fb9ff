// The pages of statement runs as files of the data directory: those of the pending run, the stored statements of the
// runs that were updated, and the copies that wait to be e-mailed. Failures are thrown.
#pragma once

#include <QFileInfo>

namespace talvo {

class StatementFiles {
public:
    static constexpr char pendingPages[] = "OPTEMP.XXX";
    static constexpr char pendingEmail[] = "curemail.jib";
    static constexpr char storedExtension[] = ".OPS";
    /// Beside the stored statement of the update that can be restored.
    static constexpr char markExtension[] = ".OPC";
    /// What an update that has begun to post must still do if it is cut off: see `finishPostedRun`.
    static constexpr char pendingUpdate[] = "OPTEMP.UPD";

    explicit StatementFiles(QString dataDirectory) : directory_(std::move(dataDirectory)) {}

    QString path(const QString& name) const;
    bool exists(const QString& name) const;
    /// Does nothing when there is no such file.
    void remove(const QString& name) const;
    /// Adds the contents of the files at `paths` to the end of `name`, which is made if need be.
    void append(const QString& name, const QStringList& paths) const;
    /// Replaces `name` by these lines, all or nothing; reads them back, none when there is no such file.
    void writeLines(const QString& name, const QStringList& lines) const;
    QStringList readLines(const QString& name) const;

    /// "OP2021-05-31"
    static QString proposedName(QDate date);
    /// By name.
    QFileInfoList storedStatements() const;
    /// By name, which puts the pending run's first.
    QFileInfoList emailedStatements() const { return withExtension(".jib"); }
    /// Makes the pending pages the stored statement `name`, and marks it when its update can be restored. Both take
    /// the place of their names, never of a file that a link there leads to.
    void createStoredStatement(const QString& name, bool backedUp) const;
    /// For when the backup is replaced: the statement that went with it is then one like any other.
    void removeMarks() const;
    /// Makes the marked statement the pending pages again.
    void restoreOPC() const;

    enum class Direction { Forward, Back };
    /// Forward, the pending run's e-mail becomes the newest of the six that are kept.
    void rotateEmailJIB(Direction direction) const;

private:
    QFileInfoList withExtension(const QString& extension) const;
    void renameIfThere(const QString& from, const QString& to) const;

    QString directory_;
};

}  // namespace talvo
