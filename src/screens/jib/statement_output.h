// What the forms that run the statement engine do with its pages.
#pragma once

#include <QStringList>
#include <QTemporaryFile>

namespace talvo {

class frm;
struct SanityResult;
enum class ReportMode;

/// The failure page of a sanity check, as a file for as long as this lives.
class SanityPageFile {
public:
    explicit SanityPageFile(const SanityResult& result);

    QStringList pages() const { return {file_.fileName()}; }

private:
    QTemporaryFile file_;
};

/// Prints the files, or offers them in "Display Pages". `name` is proposed for a PDF. A picture that the pages leave
/// out is told on the screen once while the form is open; the same holds for the PDF below.
void putOutPages(frm& form, const QStringList& pages, ReportMode mode, const QString& name);

/// Whether a copy of the pages may be given this name, to which the program adds the extension. Says why not.
bool isCopyNameValid(const frm& form, const QString& name);

/// Whether the copy at `path` may be written: a name that the gate for the files that the user names refuses is
/// refused in words, and one that is there already, in any letter case, is asked about with `question`. On Yes it is
/// left as it is until the copy takes its place.
bool mayWriteCopy(const frm& form, const QString& path, const QString& question);

/// The copy of a run's pages that the user names: each part is added at its end, and the whole is written again
/// through the gate for the files that the user names. Failures are thrown.
class PagesCopy {
public:
    explicit PagesCopy(QString path) : path_(std::move(path)) {}

    void add(const QStringList& pages);

private:
    QString path_;
    QByteArray bytes_;
};

/// Joins the files into the PDF `name` of the data directory. False, after a message, when that failed.
bool savePagesAsPdf(frm& form, const QStringList& pages, const QString& name);

}  // namespace talvo
