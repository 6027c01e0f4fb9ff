// A folder that a tool works in, swapped for a link while it works: the target of a copy of the books, or the folder
// that holds it, taken over by a link to the data or the program folder after the tool has judged it.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <vector>

namespace talvo {

/// Every entry below `folder`, with the bytes of each file and where each link leads; the lock files, whose bytes are
/// the locks of the moment, and the note of the last backup folder, which the backup form writes whatever the
/// outcome, left out.
inline QStringList everythingIn(const QString& folder)
{
    QStringList found;
    for (QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                              QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.fileName() == "TALVO.LCK" || entry.fileName() == "BAKUPDIR.TXT") continue;
        QString what = entry.isSymLink() ? "link to " + entry.symLinkTarget() : entry.isDir() ? "folder" : "other";
        QFile file(entry.filePath());
        if (!entry.isSymLink() && entry.isFile() && file.open(QIODevice::ReadOnly))
            what = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        found << entry.filePath() + " " + what;
    }
    found.sort();
    return found;
}

/// What a run of the table layer stages or sets aside, in a folder that must hold none of it.
inline QStringList stagedIn(const QString& folder)
{
    return QDir(folder).entryList({"*.talvo-new", "*.talvo-old", ".talvo-stage-*"},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

/// Swaps the folder at `at` with a link at `link` in one stroke, the link taking its place and back.
inline bool exchange(const QString& at, const QString& link)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(at).constData(), AT_FDCWD, QFile::encodeName(link).constData(),
                       RENAME_EXCHANGE) == 0;
}

/// Where the swapped link leads, and whether it takes the place of the target or of the folder that holds it.
struct SwapAim {
    const char* name;
    QString folder;
    bool parent;
};

/// The target, and its parent, each to the data folder and to the program folder.
inline std::vector<SwapAim> swapAims(const QString& data, const QString& program)
{
    return {{"the target, to the data folder", data, false},
            {"the target, to the program folder", program, false},
            {"its parent, to the data folder", data, true},
            {"its parent, to the program folder", program, true}};
}

/// A folder of the user's for the tool, and the link that is swapped with it or with its parent.
struct SwapLayout {
    QString target;
    QString swapped;
    QString link;
};

/// Laid out in `base`, which is made, and named so that the swapped link leads the target to the folder aimed at.
/// The target itself is made only where `makeTarget`.
inline SwapLayout laySwap(const QString& base, const SwapAim& aim, bool makeTarget)
{
    EXPECT_TRUE(QDir().mkpath(base));
    SwapLayout layout;
    if (aim.parent) {
        const QString parent = base + "/parent";
        EXPECT_TRUE(QDir().mkpath(parent));
        layout = {parent + '/' + QFileInfo(aim.folder).fileName(), parent, base + "/link"};
        EXPECT_TRUE(QFile::link(QFileInfo(aim.folder).path(), layout.link));
    } else {
        layout = {base + "/target", base + "/target", base + "/link"};
        EXPECT_TRUE(QFile::link(aim.folder, layout.link));
    }
    if (makeTarget) EXPECT_TRUE(QDir().mkpath(layout.target));
    return layout;
}

}  // namespace talvo
