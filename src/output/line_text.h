// Fixed-pitch text on exact lines and columns, as a line printer puts it on pre-printed stock.
//
// Each line begins with a line break, so line r of a page is the text after its r-th break. Columns count from 1.
#pragma once

#include "output/pages.h"

#include <QStringList>

#include <vector>

namespace talvo {

class LineText {
public:
    /// Begins a new line. In all text, control characters print as blanks: no name or memo can move the paper.
    LineText& line(const QString& text = {});
    /// Goes on in the current line.
    LineText& append(const QString& text);
    /// Goes on at `column`, or straight after the line's text when that has passed the column.
    LineText& at(int column, const QString& text);
    /// A new line of `text` in the middle of `width` columns.
    LineText& center(const QString& text, int width);
    void blankLines(int count);

    /// A form feed.
    void eject();
    /// Says that one continuous form ends here. The printer gets nothing for it, but drawn pages start a new sheet.
    void endForm();

    bool isEmpty() const { return text_.isEmpty(); }
    /// Lines parted by "\n", with "\f" for a form feed.
    QString text() const;
    /// As a printer or a text file takes it.
    QByteArray bytes() const;
    /// The lines of each page or form, from line 0: the one that the paper stands on before the first break.
    std::vector<QStringList> forms() const;

private:
    QString text_;
    qsizetype lineStart_ = 0;
};

/// Draws such text on letter paper, never scaled to fit. At the normal size line r lies r sixths of an inch below the
/// paper's edge, and column 1 a quarter of an inch from its left. A page that is too long runs on to the next sheet.
class LinePages : public Pages {
public:
    static constexpr int normalFontSize = 11;
    static constexpr double leftMargin = pointsPerInch / 4;

    LinePages(const LineText& text, QString title, double fontSize = normalFontSize);

    QString title() const override { return title_; }
    QSizeF pageSize() const override { return letterPaper; }
    bool hasPage(int index) override { return index < std::ssize(sheets_); }
    void paint(int index, QPainter& painter) override;
    bool draw(int index, PageDrawing& drawing) override;

private:
    QString title_;
    double scale_;
    std::vector<QStringList> sheets_;
};

}  // namespace talvo
