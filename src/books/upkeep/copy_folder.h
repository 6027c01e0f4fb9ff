// The folder that the user names for a copy of the books (a complete backup, a new data directory) or for a backup
// to restore, held open from the moment the run judges it. The tables are reached through the held folder itself, so
// every file of the run is made, written, renamed and removed in that very folder, and the judging is of that folder
// by device and file number: a link laid at its path or above it meanwhile leads the run nowhere else.
//
// The copy itself stays a commit of the folder's own (`Directory::copy`), all tables or none, and what lies there that
// the copy does not replace is left as it is; a folder where the copy would lay a file is refused, and kept.
#pragma once

#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <functional>
#include <optional>

namespace talvo {

struct Workplace;

class CopyFolder {
public:
    /// Holds the folder that `folder` reaches now, as the user gave it; a link met on the way after it was resolved is
    /// refused. Throws in words when it cannot be held.
    explicit CopyFolder(const QString& folder);
    /// The folder that was held as `folder` was judged.
    CopyFolder(const QString& folder, HeldFolder held);

    /// Whether it is the data directory itself.
    bool isBooks(const Workplace& folders) const;
    /// Why a copy of the books may not be made in it, or none: the data directory (told in `sameAsBooks`), the
    /// program directory, or at or beneath one of the folders whose files the books or the program keep (the
    /// archives, the scans and their notes, the layouts, the guide), as `refusalOfFolderTarget` tells them with
    /// `making`; or where the copy lays one of `names` a folder lies, which would go with what it holds.
    std::optional<QString> refusal(const Workplace& folders, const QString& making, const QString& sameAsBooks,
                                   const QStringList& names) const;

    /// Why the lock file that lies in it may not serve the tables there, or none: it is a file that the books or the
    /// program keep (an archive's table, a scan, a layout) under another name, which the commit journal would write
    /// over.
    std::optional<QString> refusalOfLockFile(const Workplace& folders) const;

    const HeldFolder& held() const { return held_; }
    /// The folder as the user gave it, for messages.
    const QString& given() const { return given_; }
    /// The tables of the held folder. A `Directory` made from this path works in the held folder alone.
    QString heldPath() const { return held_.heldPath(); }
    Directory directory() const { return Directory(heldPath()); }

    /// Runs `work`, and throws a failure again in words that name the files as the user knows them: in the folder the
    /// user gave, and under the name that a file staged by a commit was to take.
    void run(const std::function<void()>& work) const;
    QString told(const QString& message) const;

private:
    QString given_;
    HeldFolder held_;
};

}  // namespace talvo
