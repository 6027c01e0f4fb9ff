// The backups that lie as zip archives inside the data directory, and the schedule of the automatic one.
// An archive holds the tables as they were at one moment, without their indexes.
#pragma once

#include "data/bo.h"
#include "xbase/files/file.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace talvo {

class AutoBackup : public bo {
public:
    // The folders of the data directory that keep the archives.
    static constexpr char automaticFolder[] = "AutoBack";
    static constexpr char systemFolder[] = "SysBack";
    static constexpr char restoreFolder[] = "SysOpRestore";  ///< The system backup made before a run is restored.
    static constexpr char runFolder[] = "RevTotStubBack";

    explicit AutoBackup(DataSession& session);

    // These are false, after a message, when their folder cannot be made. Any other failure is thrown.
    /// Of every table, in place of an earlier one of today.
    bool makeBackup();
    /// Of the accounting tables, unless today's has been made.
    bool makeSysBackup();
    /// The same into `folder` of the data directory, beside any of today's.
    bool makeSysBackup(const QString& folder);
    /// Of the work tables of the statement run that was just posted.
    bool makeRevTotStubBackup(const QString& comp, const QString& type, const QString& stamp, QDate date);

    void make1099Backup(const QString& archive);
    void makeW2Backup(const QString& archive);

    /// Notes that the automatic backup was made today.
    void advanceSchedule();

    /// The archives of `makeBackup`, the oldest first.
    QFileInfoList backups() const;
    /// Puts all of the archive's tables back, or none. False, after a message, when it must not be done now.
    bool restoreBackup(const QString& name);

private:
    HeldFolder books() const;
    QString todaysName() const;
    /// Its folder of the books, made where it is missing; none, after a message, when it cannot be made or reached.
    std::optional<HeldFolder> makeFolder(const QString& folder);
    /// Packs the files `names` of the books as `archive` in `folder`. One that cannot be opened as a table is (a
    /// link out of the books, a pipe or a device) is left out, with the rest of its table, and the user told which.
    /// `copiedAs` gives the name in the archive.
    void zipTables(const QStringList& names, const HeldFolder& folder, const QString& archive,
                   const QString& title = {}, const std::function<QString(const QString&)>& copiedAs = {});
    void zipSystemTables(const HeldFolder& folder, const QString& archive);
};

}  // namespace talvo
