// Standard zip archives of bare file names: backups, saved reports and stored statements.
//
// An operation runs to its end, showing its progress; Escape does not stop it. A failure throws `Error` and leaves
// what was there before: the earlier archive, or the files that would have been replaced.
#pragma once

#include "base/progress.h"

#include <QStringList>

#include <functional>

namespace talvo {

class Zippy {
public:
    /// The checks that run by themselves at start-up show this title.
    static constexpr char dataCheckTitle[] = " Data Check";

    explicit Zippy(Progress& progress, QString title = {}) : progress_(progress), title_(std::move(title)) {}

    /// How an archive is opened to be read: as `openPlainDescriptor` opens a file, unless given, such as the opener of
    /// the books' own files for an archive that lies among them.
    using Opener = std::function<int(const QString& path, qint64 most)>;
    Zippy& openedBy(Opener opener)
    {
        opener_ = std::move(opener);
        return *this;
    }

    /// Replaces `archive` by one of `items`: paths, whose file name may hold "*" and "?" and matches in any case.
    /// A pattern may match nothing, but a named file must exist, and there must be at least one file.
    void zip(const QStringList& items, const QString& archive);

    /// What an archive may unpack to at most, whatever the free space: a little deflated text can fill a disk.
    enum class Holds : qint64 {
        SavedReport = qint64{1} << 30,  ///< One report's rows and layout.
        EmailedRun = qint64{1} << 30,   ///< The lines of one run of statements.
        Backup = qint64{256} << 30,     ///< A whole data directory.
    };

    /// Puts every member into `folder` under its bare name, replacing files. Answers the paths written.
    /// Refuses, before it writes anything, an archive that holds two members of one bare name, or whose members
    /// would unpack to more than the free space or than what it `holds` may take.
    QStringList unzip(const QString& archive, const QString& folder, Holds holds)
    {
        return unzipx(archive, folder, "*", holds);
    }
    /// Likewise for the members that match `pattern`, such as "TRAN.*".
    QStringList unzipx(const QString& archive, const QString& folder, const QString& pattern, Holds holds);

    /// The bare names in `archive`.
    static QStringList members(const QString& archive);

private:
    Progress& progress_;
    QString title_;
    Opener opener_;
};

}  // namespace talvo
