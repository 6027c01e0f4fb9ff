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

/// Prints the files, or offers them in "Display Pages". `name` is proposed for a PDF.
void putOutPages(frm& form, const QStringList& pages, ReportMode mode, const QString& name);

/// Whether a copy of the pages may be given this name, to which the program adds the extension. Says why not.
bool isCopyNameValid(const frm& form, const QString& name);

/// Joins the files into the PDF `name` of the data directory. False, after a message, when that failed.
bool savePagesAsPdf(const frm& form, const QStringList& pages, const QString& name);

}  // namespace talvo
