// A file written whole beside its name and put in its place.
#pragma once

#include <QFile>
#include <QString>

namespace talvo {

/// The file at `path`, written under a name of its own in the same folder and put in its place by `commit`, so that
/// whatever lies at `path`, a link, a pipe or another name of a file among them, is replaced rather than written
/// through or waited on, and nothing is replaced until it is written whole. What is not committed is removed; what a
/// write cut off by a kill left under its staging name (`base/staging.h`) the next write of the name clears. The
/// books write their files through `replaceWhole`, which this stands in for where the tables' layer is out of reach.
class ReplacingFile {
public:
    explicit ReplacingFile(QString path) : path_(std::move(path)) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    const QString& fileName() const { return path_; }
    /// Makes the new file, empty; false where it cannot be made, with the reason in `errorString`.
    bool open();
    /// What is written goes here once `open` has succeeded.
    QFile& file() { return file_; }
    /// Puts what was written in the place of `path`; false where it cannot be, with the reason in `errorString`, and
    /// what lay at `path` is then as it was.
    bool commit();
    QString errorString() const { return error_.isEmpty() ? file_.errorString() : error_; }

private:
    bool failed(const QString& why);

    QString path_;
    QString staged_;
    QFile file_;
    QString error_;
};

}  // namespace talvo
