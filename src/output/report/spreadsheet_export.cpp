/*
 * Turns a report into an xlsx workbook of one sheet. The run works out the bands of each row,
 * SheetWriter turns every kind of band row into lines of shown cells, and Sheet writes those lines
 * and remembers the formats and column widths they need. Lines can only be added downwards,
 * because the workbook is written in constant memory mode. The workbook is made in a temporary
 * folder, and must be closed before its bytes are read back and returned.
 */
#include "base/dates.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/progress.h"
#include "output/report/run.h"
#include "output/whole_file.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace talvo {
namespace {

using namespace banded;

constexpr double narrowestColumn = 8;
constexpr double widestColumn = 60;
constexpr int longestText = 32767;
constexpr int earliestYear = 1900;  // Of the dates that a spreadsheet can hold.
constexpr lxw_color_t shade = 0xECEFF3;

// Builds the spreadsheet's number pattern. A picture decides the places by how often the character
// after its point occurs from there on, so "999,999.99" gives 2, and a picture without a point
// gives 0. With dollars and brackets that becomes \$#,##0.00_);\(\$#,##0.00\), where "_)" leaves
// room for a bracket so that positive and negative amounts line up.
QString numberPattern(const NumberFormat& format)
{
    const qsizetype point = format.picture.indexOf('.');
    const qsizetype places = format.picture.isEmpty() ? *format.places
                             : point < 0              ? 0
                                                      : format.picture.mid(point).count(format.picture[point + 1]);
    QString pattern = format.plain ? "0" : "#,##0";
    if (places > 0) pattern += '.' + QString(places, '0');
    if (format.dollars) pattern.prepend("\\$");
    if (format.percent) pattern += "\\%";
    return format.brackets ? QString("%1_);\\(%1\\)").arg(pattern) : pattern;
}

/// A workbook of one sheet, written from the top down.
class Sheet {
public:
    explicit Sheet(const QString& path)
    {
        // In this mode the library keeps only the current row in memory, so a line that has been
        // passed can no longer be written.
        lxw_workbook_options options{.constant_memory = LXW_TRUE};
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        sheet_ = book_ ? workbook_add_worksheet(book_, "Report") : nullptr;
        if (!sheet_) check(LXW_ERROR_CREATING_TMPFILE);
    }
    Sheet(const Sheet&) = delete;
    ~Sheet()
    {
        // Reached with a workbook only when something threw before close() let go of it. Errors
        // are dropped here, as a destructor must not throw.
        if (book_) workbook_close(book_);
    }

    void addLine(const std::vector<Shown>& cells)
    {
        // A line without any text takes no row, so an empty subtitle or condition leaves no gap.
        // Use skipLine() for a gap that is wanted.
        if (std::ranges::all_of(cells, &QString::isEmpty, &Shown::text)) return;
        for (const Shown& cell : cells)
            if (!cell.text.isEmpty()) write(cell);
        ++line_;
    }
    void skipLine() { ++line_; }
    void freezeAbove() { worksheet_freeze_panes(sheet_, line_, 0); }

    void close()
    {
        // Widths are set last because they are known only once all cells have been written.
        for (const auto& [column, width] : widths_)
            worksheet_set_column(sheet_, column, column, std::clamp(width, narrowestColumn, widestColumn), nullptr);
        // The pointer is cleared before the result is checked, so the destructor does not close
        // the book again when the check throws.
        check(workbook_close(std::exchange(book_, nullptr)));
    }

private:
    static void check(lxw_error fault)
    {
        if (fault) throw Error(QString("The spreadsheet could not be written. %1").arg(lxw_strerror(fault)));
    }

    void write(const Shown& cell)
    {
        const auto column = static_cast<lxw_col_t>(cell.column);
        // Text that runs on over other columns must not widen its own. Ten characters ask for a
        // width of 13, which close() then holds between 8 and 60.
        if (cell.span == 1)
            widths_[column] = std::max(widths_[column], 1.1 * static_cast<double>(cell.text.size()) + 2);
        // Values that are not dates give an invalid QDate, whose year is 0, so they fall through
        // to the text branch along with dates before 1900.
        const QDate date = cell.value.type() == Value::Type::Date ? cell.value.date() : QDate();
        if (cell.isNumber()) {
            const Decimal number = cell.value.number();
            // The sheet gets the number as rounded for printing, so 2.345 at two places does not
            // carry its third place into the reader's sums.
            const Decimal shown = cell.format.picture.isEmpty() ? number.round(*cell.format.places) : number;
            check(worksheet_write_number(sheet_, line_, column, shown.toDouble(),
                                         formatOf(cell, numberPattern(cell.format))));
        } else if (date.year() >= earliestYear) {
            lxw_datetime day{date.year(), date.month(), date.day()};
            check(worksheet_write_datetime(sheet_, line_, column, &day, formatOf(cell, "mm/dd/yyyy")));
        } else {
            const QByteArray text = cell.text.left(longestText).toUtf8();
            check(worksheet_write_string(sheet_, line_, column, text.constData(), formatOf(cell, {})));
        }
    }

    lxw_format* formatOf(const Shown& cell, const QString& pattern)
    {
        const Looks looks = cell.looks;
        // Whether the cell is a number also decides the borders, yet needs no place in the key:
        // numbers have a pattern with a "0" in it, text has an empty one and dates have their own.
        // The reference lets the new format be stored straight into the map.
        lxw_format*& format = formats_[{looks, cell.indent, pattern}];
        if (format) return format;
        format = workbook_add_format(book_);
        if (!pattern.isEmpty()) format_set_num_format(format, pattern.toUtf8().constData());
        if (looks & look::bold) format_set_bold(format);
        if (looks & look::italic) format_set_italic(format);
        if (looks & (look::large | look::huge)) format_set_font_size(format, 14);
        if (looks & look::shaded) format_set_bg_color(format, shade);
        if (looks & look::right) format_set_align(format, LXW_ALIGN_RIGHT);
        if (cell.indent > 0) format_set_indent(format, static_cast<uint8_t>(cell.indent));
        if (cell.isNumber() && (looks & look::overline)) format_set_top(format, LXW_BORDER_THIN);
        if (looks & look::underline) format_set_bottom(format, LXW_BORDER_THIN);
        // Comes after the single underline, so that the double one wins when a number has both.
        if (cell.isNumber() && (looks & look::doubleUnderline)) format_set_bottom(format, LXW_BORDER_DOUBLE);
        return format;
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_row_t line_ = 0;
    std::map<std::tuple<Looks, int, QString>, lxw_format*> formats_;
    std::map<lxw_col_t, double> widths_;
};

class SheetWriter {
public:
    SheetWriter(Run& run, Sheet& sheet) : run_(run), sheet_(sheet) {}

    void addHeading()
    {
        const Layout& layout = run_.layout();
        if (layout.heading) {
            addText(run_.text(layout.company, {}), look::bold | look::large);
            addText(run_.text(layout.title, {}), look::bold);
            addText(run_.text(layout.subtitle, {}), 0);
            addText(run_.text(layout.conditions, {}), 0);
            addText(dateText(run_.date()), 0);
            sheet_.skipLine();
        }
        addBand(layout.pageHead, {});
        // When the layout places the column headings itself, they come through addBand instead,
        // and nothing is frozen.
        if (layout.placesColumnHeads || layout.columns.empty()) return;
        addColumnHeads({});
        // Must follow the headings, since it freezes the lines written so far.
        sheet_.freezeAbove();
    }

    void addBand(const Band& band, Place place)
    {
        for (const Row& row : band) {
            if (!run_.holds(row.when, place)) continue;
            switch (row.kind) {
            case Row::Kind::Text: addText(run_.show(row.text, row.style, place)); break;
            case Row::Kind::Columns: sheet_.addLine(run_.cells(row, place)); break;
            case Row::Kind::ColumnHeads: addColumnHeads(place); break;
            case Row::Kind::Card: addCard(row, place); break;
            case Row::Kind::Items: addItems(row, place); break;
            }
        }
    }

private:
    void addText(const QString& text, Looks looks) { addText({.value = text, .text = text, .looks = looks}); }
    void addText(Shown shown)
    {
        shown.span = 2;  // It runs on to the right, and so does not widen its column.
        // These looks would act on one cell only, while the text runs on past it.
        shown.looks &= ~(look::aligned | look::shaded);
        for (const QString& line : shown.text.split('\n')) {
            shown.text = line;
            sheet_.addLine({shown});
        }
    }

    void addColumnHeads(Place place)
    {
        sheet_.addLine(run_.headsOver(place));
        std::vector<Shown> heads = run_.heads(place);
        for (Shown& head : heads) {
            // Shows the column's own cell at this place to learn whether it holds numbers, whose
            // headings then stand to the right as well.
            const bool overNumbers = run_.show(run_.layout().columns[head.column].cell, {}, place).isNumber();
            head.looks |= look::underline | (overNumbers ? look::right : Looks{});
            // Folds line breaks in a heading into blanks, so it stays on one line.
            head.text = head.text.simplified();
        }
        sheet_.addLine(heads);
    }

    // Each stack takes two columns, labels and then values: the first uses 0 and 1, the second 2
    // and 3. Entries whose test fails take no line, and those below move up. The map gathers the
    // stacks line by line, because the sheet needs a whole line at once.
    void addCard(const Row& row, Place place)
    {
        std::map<int, std::vector<Shown>> lines;
        int column = 0;
        for (const std::vector<CardEntry>& stack : row.card) {
            int line = 0;
            for (const CardEntry& entry : stack) {
                if (!run_.holds(entry.cell.when, place)) continue;
                lines[line].push_back({.text = run_.text(entry.label, place), .column = column});
                lines[line++].emplace_back(run_.show(entry.cell, row.style, place)).column = column + 1;
            }
            column += 2;
        }
        for (const auto& line : lines) sheet_.addLine(line.second);
    }

    /// Items at one height make one line, a cell each.
    void addItems(const Row& row, Place place)
    {
        std::map<double, std::vector<Shown>> lines;
        for (const Item& item : row.items) {
            if (item.kind != Item::Kind::Text) continue;
            std::vector<Shown>& line = lines[item.box.top()];
            // Columns count the items met so far at this height, so they follow the order in the
            // layout and not the distance from the left.
            const int column = static_cast<int>(line.size());
            line.emplace_back(run_.show(item.cell, row.style, place)).column = column;
        }
        for (const auto& line : lines) sheet_.addLine(line.second);
    }

    Run& run_;
    Sheet& sheet_;
};

}  // namespace

void exportSpreadsheet(const Report& report, const QString& path, Progress* progress)
{
    // The bytes are complete before `path` is touched, so a report that fails to build leaves the
    // old file alone.
    writeWholeFile(path, spreadsheetOf(report, progress));
}

QByteArray spreadsheetOf(const Report& report, Progress* progress)
{
    Run run(report);
    // Declared before the sheet, so that on a throw the workbook is closed before its folder is
    // deleted.
    const QTemporaryDir work;
    QFile made(work.filePath("report.xlsx"));
    Sheet sheet(made.fileName());
    SheetWriter writer(run, sheet);
    std::optional<ProgressScope> bar;
    if (progress) bar.emplace(*progress, run.text(run.layout().title, {}), run.rowCount());

    writer.addHeading();
    for (int row = 0; row < run.rowCount(); ++row) {
        if (bar) bar->step();
        // A sheet has no page breaks, so every band is worked out as on page 1.
        run.bandsAt(row, 1, [&](const Band& band, Place place, Role) { writer.addBand(band, place); });
    }
    sheet.close();
    try {
        return readPlainFile(made.fileName(), qint64(1) << 30);
    } catch (const FileRefused& refused) {
        throw Error("The spreadsheet could not be written: " + refused.message());
    }
}

}  // namespace talvo
