// Standard zip archives of bare file names: backups, saved reports and stored statements.
//
// An operation runs to its end, showing its progress; Escape does not stop it. A failure throws `Error` and leaves
// what was there before: the earlier archive, or the files that would have been replaced.
#pragma once

#include "base/progress.h"

#include <QStringList>

namespace talvo {

class Zippy {
public:
    /// The checks that run by themselves at start-up show this title.
    static constexpr char dataCheckTitle[] = " Data Check";

    explicit Zippy(Progress& progress, QString title = {}) : progress_(progress), title_(std::move(title)) {}

    /// Replaces `archive` by one of `items`: paths, whose file name may hold "*" and "?" and matches in any case.
    /// A pattern may match nothing, but a named file must exist, and there must be at least one file.
    void zip(const QStringList& items, const QString& archive);

    /// Puts every member into `folder` under its bare name, replacing files. Answers the paths written.
    QStringList unzip(const QString& archive, const QString& folder) { return unzipx(archive, folder, "*"); }
    /// Likewise for the members that match `pattern`, such as "TRAN.*".
    QStringList unzipx(const QString& archive, const QString& folder, const QString& pattern);

    /// The bare names in `archive`.
    static QStringList members(const QString& archive);

private:
    Progress& progress_;
    QString title_;
};

}  // namespace talvo
