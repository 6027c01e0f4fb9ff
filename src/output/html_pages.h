// The loose HTML of the owners' statements as pages. It is split at "<page>", and each part is fitted to one sheet.
// Files are read and pages laid out only when asked for. Pictures come from this computer's files, never from the web:
// from the folder of the pages, or the logo that the user chose on this workstation (`readPageFolderPicture`).
#pragma once

#include "output/pages.h"
#include "output/printers.h"

#include <QStringList>

#include <memory>

namespace talvo {

class HtmlPages : public Pages {
public:
    /// The pages of `files`, one after another, each read in the code page of the books (Windows-1252), as the
    /// program writes them. A file that cannot be read throws `Error` when its turn comes. The
    /// pictures that they name are shown from the folder of each file, from `booksFolder`, or as the logo the user
    /// chose (`readPageFolderPicture`).
    explicit HtmlPages(QStringList files, QString title = "Statements", QString booksFolder = {});
    /// The pages of `text`, as a file of `folder` that holds it gives them.
    static std::unique_ptr<HtmlPages> ofText(const QString& text, const QString& folder = {});
    ~HtmlPages() override;

    QString title() const override { return title_; }
    QSizeF pageSize() const override { return letterPaper; }
    bool hasPage(int index) override;
    /// A picture that cannot be shown leaves its place empty: the page, which goes to the owners, says nothing of it.
    /// Painted from its drawing, as a PDF writes it. The statements' pages are set by a typesetter of their own, which
    /// lays out what they use as the rich text does.
    void paint(int index, QPainter& painter) override;
    bool draw(int index, PageDrawing& drawing) override;
    /// Paints the page straight from its laid-out document, as the pages are painted that a drawing cannot hold.
    void paintAsLaidOut(int index, QPainter& painter);
    /// The drawing that the laid-out document paints, where a drawing can hold it; `draw` takes it for the pages
    /// that the typesetter does not know.
    bool drawAsLaidOut(int index, PageDrawing& drawing);

    /// Why each picture that the pages painted so far left out is not shown, once each, for the operator.
    QStringList picturesLeftOut() const;
    /// How many of the pages drawn so far held what the pages' own typesetter does not know, and were laid out by
    /// the general rich text instead (which is slower, and draws the same).
    int laidOutByRichText() const;

private:
    struct State;
    struct LaidOut;

    QString title_;
    std::unique_ptr<State> state_;
};

/// Prints one file, on `printer` unless it is to `ask` for one. Answers the printer used, or `noPrinter` on Cancel.
int printIt(Printers& printers, const QString& file, bool ask, int printer, const QString& booksFolder = {});
// These add to `leftOut` what the pages left out (`HtmlPages::picturesLeftOut`) that it does not hold yet.
/// Asks for the printer once and prints all `files` as one job. False on Cancel.
bool printIt(Printers& printers, const QStringList& files, const QString& booksFolder = {},
             QStringList* leftOut = nullptr);
void viewIt(Printers& printers, const QString& file, const QString& booksFolder = {}, QStringList* leftOut = nullptr);

/// The PDF of `files` joined, as bytes, for a writer that lays it where the user's name leads; none when it could
/// not be made.
std::optional<QByteArray> pdfOfPageFiles(const QStringList& files, Progress& progress, const QString& booksFolder = {},
                                         QStringList* leftOut = nullptr);
/// Joins `files` into the PDF `name` (".pdf" is added when missing) of `dataDirectory`. False when it was not made;
/// an earlier PDF of that name then stays.
bool runPdfConvert(const QStringList& files, const QString& name, const QString& dataDirectory, Progress& progress);

}  // namespace talvo
