#include "output/html_pages.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "output/drawing/drawing_recorder.h"
#include "output/drawing/page_drawing.h"
#include "output/html_style.h"
#include "output/picture_file.h"
#include "output/typeset/page_layout.h"
#include "output/whole_file.h"
#include "outside/books_programs.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTransform>

namespace talvo {
namespace {

constexpr double margin = pointsPerInch / 2;
constexpr double pointsPerPixel = pointsPerInch / 96;
constexpr QSizeF room = (letterPaper - QSizeF(2 * margin, 2 * margin)) * (1 / pointsPerPixel);

/// One for each path, so that a PDF holds the logo once and not on every page.
using Pictures = QHash<QString, QPixmap>;

/// A picture that a page read from a file in `folder` names. The pages go to the owners: a picture that cannot be
/// shown leaves its place empty, and why is for the operator alone, who is told apart.
QPixmap& pagePicture(Pictures& pictures, QStringList& leftOut, const QString& folder, const QString& books,
                     const ProgramChoices& choices, const QUrl& name)
{
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.isRelative() ? name.path() : QString();
    QPixmap& picture = pictures[folder + '\n' + path];
    if (picture.isNull()) {
        QString refusal;
        QImage image = readPageFolderPicture(path, folder, choices, &refusal);
        if (image.isNull() && !books.isEmpty()) {
            QString fromBooks;
            image = readPageFolderPicture(path, books, choices, &fromBooks);
            if (image.isNull() && !fromBooks.isEmpty()) refusal = fromBooks;
        }
        if (!refusal.isEmpty() && !leftOut.contains(refusal)) leftOut << refusal;
        picture = image.isNull() ? QPixmap(1, 1) : QPixmap::fromImage(image);
        if (image.isNull()) picture.fill(Qt::transparent);
    }
    return picture;
}

/// A page is read from a file of the books; the pictures that it names are judged against that file's folder.
class PageDocument : public QTextDocument {
public:
    PageDocument(Pictures& pictures, QStringList& leftOut, QString folder, QString books, const ProgramChoices& choices)
        : pictures_(pictures), leftOut_(leftOut), folder_(std::move(folder)), books_(std::move(books)),
          choices_(choices)
    {
        setUndoRedoEnabled(false);
        setUseDesignMetrics(true);
        setDocumentMargin(0);
        setDefaultFont(pageFont("Arial", 12));
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != ImageResource) return QString();
        return pagePicture(pictures_, leftOut_, folder_, books_, choices_, name);
    }

private:
    Pictures& pictures_;
    QStringList& leftOut_;
    QString folder_;
    QString books_;
    const ProgramChoices& choices_;
};

/// A page file is in the code page of the books, as the program writes it and as the tables are: bytes that happen
/// to read as UTF-8 too are still the letters of the code page, so that a name prints as the checks print it, and a
/// run cut into several files reads the same whichever file a page is in.
QString readText(const QString& path)
{
    const QByteArray bytes = readPlainFile(path, qint64(1) << 30);
    return fromCodePage({bytes.constData(), static_cast<size_t>(bytes.size())});
}

constexpr auto looseMatching =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

bool showsAnything(QString html)
{
    static const QRegularExpression unseen(R"(<style\b.*?</style>|<!--.*?-->|<(?!img)[^>]*>|&nbsp;)", looseMatching);
    return !html.remove(unseen).trimmed().isEmpty();
}

}  // namespace

struct HtmlPages::State {
    struct Page {
        QString body;
        HtmlStyle style;
        QString folder;  ///< That of the file it was read from.
    };

    QStringList unread;
    QString books;
    std::vector<Page> pages;
    HtmlStyle style;
    Pictures pictures;
    QStringList leftOut;
    ProgramChoices choices{ProgramChoices::userFile()};
    typeset::Typesetter typesetter;
    typeset::TableCache tables;
    const QFont font = pageFont("Arial", 12);  ///< Of text that the pages give no font.
    int laidOutByRichText = 0;

    void read(const QString& path) { readPages(readText(path), QFileInfo(path).absolutePath()); }

    void readPages(const QString& text, const QString& folder)
    {
        static const QRegularExpression head(R"(<style\b[^>]*>(.*?)</style>)", looseMatching);
        bool beforeFirstPage = true;
        for (const QString& part : text.split("<page>")) {
            // Files that were joined have further heads, each at the end of the page before its own.
            const HtmlStyle before = style;
            if (const auto rules = head.match(part); rules.hasMatch()) style = HtmlStyle(rules.captured(1));
            if (!beforeFirstPage)
                pages.push_back({part, before, folder});
            else if (showsAnything(part))
                pages.push_back({part, style, folder});
            beforeFirstPage = false;
        }
    }
};

HtmlPages::HtmlPages(QStringList files, QString title, QString booksFolder)
    : title_(std::move(title)), state_(std::make_unique<State>(State{std::move(files), std::move(booksFolder)}))
{
}

std::unique_ptr<HtmlPages> HtmlPages::ofText(const QString& text, const QString& folder)
{
    auto pages = std::make_unique<HtmlPages>(QStringList());
    pages->state_->readPages(text, folder);
    return pages;
}

HtmlPages::~HtmlPages() = default;

bool HtmlPages::hasPage(int index)
{
    while (index >= std::ssize(state_->pages) && !state_->unread.isEmpty()) state_->read(state_->unread.takeFirst());
    return index < std::ssize(state_->pages);
}

QStringList HtmlPages::picturesLeftOut() const
{
    return state_->leftOut;
}

int HtmlPages::laidOutByRichText() const
{
    return state_->laidOutByRichText;
}

namespace {

/// Too long a page is set wider and then drawn smaller, so that it keeps the margins of the others.
QTransform toPaper(QSizeF size)
{
    const double shrink = std::min({1.0, room.width() / size.width(), room.height() / size.height()});
    QTransform transform;
    transform.translate(margin, margin);
    transform.scale(pointsPerPixel * shrink, pointsPerPixel * shrink);
    return transform;
}

}  // namespace

/// A page's document laid out on its sheet by the rich text, for pages that the typesetter does not know.
struct HtmlPages::LaidOut {
    PageDocument document;
    QTransform toPaper;

    LaidOut(State& state, const State::Page& page, const QString& html)
        : document(state.pictures, state.leftOut, page.folder, state.books, state.choices)
    {
        document.setHtml(html);
        document.setTextWidth(room.width());
        if (const double excess = document.size().height() / room.height(); excess > 1)
            document.setTextWidth(room.width() * excess);
        toPaper = talvo::toPaper(document.size());
    }

    void paint(QPainter& painter)
    {
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);  // Also under a dark desktop theme.
        document.documentLayout()->draw(&painter, context);
    }
};

bool HtmlPages::draw(int index, PageDrawing& drawing)
{
    if (!hasPage(index)) return false;
    const State::Page& page = state_->pages[index];
    const QString html = page.style.document(page.body);
    if (const std::optional<typeset::Flow> flow = typeset::readPage(html, state_->font, &state_->tables)) {
        const auto picture = [&](const QString& source) {
            return pagePicture(state_->pictures, state_->leftOut, page.folder, state_->books, state_->choices,
                               QUrl(source));
        };
        if (std::optional<typeset::Typesetter::Page> set = state_->typesetter.set(*flow, room, picture)) {
            drawing = {toPaper({set->width, set->height}), std::move(set->items)};
            return true;
        }
    }
    ++state_->laidOutByRichText;
    return drawAsLaidOut(index, drawing);
}

bool HtmlPages::drawAsLaidOut(int index, PageDrawing& drawing)
{
    if (!hasPage(index)) return false;
    const State::Page& page = state_->pages[index];
    LaidOut laidOut(*state_, page, page.style.document(page.body));
    drawing = {laidOut.toPaper, {}};
    DrawingRecorder recorder(drawing);
    {
        QPainter painter(&recorder);
        laidOut.paint(painter);
    }
    if (!recorder.kept()) drawing = {};
    return recorder.kept();
}

void HtmlPages::paint(int index, QPainter& painter)
{
    PageDrawing drawing;
    if (draw(index, drawing))
        talvo::paint(drawing, painter);
    else
        paintAsLaidOut(index, painter);
}

void HtmlPages::paintAsLaidOut(int index, QPainter& painter)
{
    if (!hasPage(index)) return;
    const State::Page& page = state_->pages[index];
    LaidOut laidOut(*state_, page, page.style.document(page.body));
    painter.setTransform(laidOut.toPaper, true);
    laidOut.paint(painter);
}

int printIt(Printers& printers, const QString& file, bool ask, int printer, const QString& booksFolder)
{
    if (ask || printer == noPrinter) printer = printers.choose({});
    HtmlPages pages({file}, "Statements", booksFolder);
    if (printer != noPrinter && pages.hasPage(0)) printers.print(pages, printer);
    return printer;
}

namespace {

/// Adds what `pages` left out to `leftOut`, each once.
void noteLeftOut(const HtmlPages& pages, QStringList* leftOut)
{
    if (!leftOut) return;
    for (const QString& refusal : pages.picturesLeftOut()) {
        if (!leftOut->contains(refusal)) *leftOut << refusal;
    }
}

}  // namespace

bool printIt(Printers& printers, const QStringList& files, const QString& booksFolder, QStringList* leftOut)
{
    const int printer = printers.choose({});
    HtmlPages pages(files, "Statements", booksFolder);
    if (printer != noPrinter && pages.hasPage(0)) printers.print(pages, printer);
    noteLeftOut(pages, leftOut);
    return printer != noPrinter;
}

void viewIt(Printers& printers, const QString& file, const QString& booksFolder, QStringList* leftOut)
{
    HtmlPages pages({file}, "Statements", booksFolder);
    if (pages.hasPage(0)) printers.preview(pages);
    noteLeftOut(pages, leftOut);
}

std::optional<QByteArray> pdfOfPageFiles(const QStringList& files, Progress& progress, const QString& booksFolder,
                                         QStringList* leftOut)
{
    try {
        HtmlPages pages(files, "Statements", booksFolder);
        if (!pages.hasPage(0)) return std::nullopt;
        QByteArray pdf = pdfOf(pages, &progress);
        noteLeftOut(pages, leftOut);
        return pdf;
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool runPdfConvert(const QStringList& files, const QString& name, const QString& dataDirectory, Progress& progress)
{
    const QString fileName = name.endsWith(".pdf", Qt::CaseInsensitive) ? name : name + ".pdf";
    if (!isPlainFileName(fileName)) return false;
    const std::optional<QByteArray> pdf = pdfOfPageFiles(files, progress, dataDirectory);
    try {
        if (pdf) writeWholeFile(pathIn(dataDirectory, fileName), *pdf);
    } catch (const Error&) {
        return false;
    }
    return pdf.has_value();
}

}  // namespace talvo
