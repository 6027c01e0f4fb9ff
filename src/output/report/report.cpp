/*
 * Joins a report's layout, rows and variables to the outputs that print them. Run evaluates the
 * layout, Typesetter sets its text, and Paginator divides it into pages. For viewing and PDF these
 * sit behind the Pages interface in ReportPages; for plain text, textOf() drives them itself with
 * a character grid and turns each page's marks into lines.
 */
#include "output/report/report.h"

#include "base/progress.h"
#include "base/text.h"
#include "data/workplace.h"
#include "output/pages.h"
#include "output/report/layout_file.h"
#include "output/report/paginator.h"
#include "output/whole_file.h"

namespace talvo {
namespace {

using namespace banded;

// Owns the whole chain from report to pages. The paginator keeps a reference to run_, so the parts
// have to stay where they were built.
class ReportPages : public Pages {
public:
    explicit ReportPages(Report report)
        : report_(std::move(report)), run_(report_), typesetter_(run_.layout(), {}), paginator_(run_, typesetter_),
          title_(run_.text(run_.layout().title, {}))
    {
    }

    QString title() const override { return title_; }
    QSizeF pageSize() const override { return run_.layout().paper; }
    bool hasPage(int index) override { return paginator_.hasPage(index); }
    void paint(int index, QPainter& painter) override
    {
        // hasPage() lays out as far as this page, which page() relies on; an index past the end
        // paints nothing.
        if (hasPage(index)) typesetter_.paint(paginator_.page(index), painter);
    }

private:
    // Members are built in this order and each needs those before it, so the order must stay.
    Report report_;
    Run run_;
    Typesetter typesetter_;
    Paginator paginator_;
    QString title_;
};

QSizeF gridOf(const Layout& layout, TextPitch pitch)
{
    if (pitch == TextPitch::Condensed) return {pointsPerInch / 18, pointsPerInch / 8};
    // The printable width is divided into 132 columns whatever the paper: 720 points give columns
    // of about 5.45.
    return {layout.paper.shrunkBy(layout.margins).width() / 132, pointsPerInch / 6};
}

/// Where two texts would meet, the second is moved right: nothing is overwritten.
QString pageText(Marks marks, QPointF origin, QSizeF grid)
{
    // Adding a quarter rounds down unless the offset is within a quarter of the next cell: 3.8
    // becomes 4, but 3.7 stays 3. Offsets before the origin go to 0.
    const auto cell = [](double offset, double step) { return std::max(0, static_cast<int>(offset / step + 0.25)); };
    // Lines are built by appending, so texts must come from left to right; those at the same x
    // keep their order.
    std::ranges::stable_sort(marks.texts, {}, [](const Marks::Text& text) { return text.at.x(); });
    QStringList lines;
    for (const Marks::Text& text : marks.texts) {
        const int number = cell(text.at.y() - origin.y(), grid.height());
        if (number >= lines.size()) lines.resize(number + 1);
        QString& line = lines[number];
        const qsizetype column = cell(text.at.x() - origin.x(), grid.width());
        // A line of 12 characters whose next text belongs in column 10 is padded to 13, which
        // leaves one blank between the two.
        line = line.leftJustified(line.isEmpty() ? column : std::max(column, line.size() + 1)) + text.text;
    }
    return lines.join("\r\n") + "\r\n";
}

}  // namespace

ReportManager& ReportManager::set(const QString& name, const Value& value)
{
    // Setting a name again replaces its value and moves it to the end of the list.
    std::erase_if(variables_, [&](const Variable& known) { return known.first == name.toLower(); });
    variables_.emplace_back(name.toLower(), value);
    return *this;
}

// The pointer leads into the vector, so the next set() can invalidate it.
const Value* ReportManager::find(const QString& name) const
{
    const auto found = std::ranges::find(variables_, name.toLower(), &Variable::first);
    return found == variables_.end() ? nullptr : &found->second;
}

Report Report::of(const Workplace& workplace, const QString& layout, Cursor rows, ReportManager variables)
{
    return {.layout = readLayout(workplace.cProgramDirectory, layout),
            .rows = std::move(rows),
            .variables = std::move(variables),
            .date = workplace.today};
}

std::unique_ptr<Pages> reportPages(Report report)
{
    return std::make_unique<ReportPages>(std::move(report));
}

QByteArray pdfOf(const Report& report, Progress* progress)
{
    return pdfOf(*reportPages(report), progress);
}

void exportPdf(const Report& report, const QString& path, Progress* progress)
{
    writePdf(*reportPages(report), path, progress);
}

void exportText(const Report& report, const QString& path, TextPitch pitch, Progress* progress)
{
    // The text is complete before writing begins, so a faulty layout throws without touching the
    // file.
    writeWholeFile(path, textOf(report, pitch, progress));
}

QByteArray textOf(const Report& report, TextPitch pitch, Progress* progress)
{
    Run run(report);
    const Layout& layout = run.layout();
    Typesetter typesetter(layout, gridOf(layout, pitch));
    Paginator paginator(run, typesetter);
    const QString title = run.text(layout.title, {});
    std::optional<ProgressScope> bar;
    if (progress) bar.emplace(*progress, title, run.rowCount());

    QByteArray text;
    // page() records where the following page begins, so the next hasPage() need not lay anything
    // out.
    for (int index = 0; paginator.hasPage(index); ++index) {
        const int done = paginator.rowAt(index);
        // Progress is counted in rows, because the number of pages is unknown until the last is
        // laid out.
        if (progress) progress->progBar(done, run.rowCount(), title, generatingPage(index, done, run.rowCount()));
        if (index > 0) text += '\f';
        const QPointF origin(layout.margins.left(), layout.margins.top());
        text += toCodePage(pageText(paginator.page(index), origin, *typesetter.grid()));
    }
    return text;
}

}  // namespace talvo
