// Writes the HTML of the owners' statements, in the look that the user chose.
//
// Stored and e-mailed statements are cut from this text line by line, by the markers and by the beginnings of the
// head's lines, and those readers keep 150 characters of a line. Texts passed here are HTML already; see `typed`.
#pragma once

#include "base/decimal.h"

#include <functional>

namespace talvo {

class DataSession;

namespace marker {
inline const QString page = "<page>";
inline const QString notInEmail = "<!--^NO_E-->";
inline const QString headingEnd = "<!--^HEADING_END^-->";
inline const QString detailStart = "<!--^DETAIL=START^-->";
inline const QString summaryBegin = "<!--^SUMMARY=BEGIN^-->";
inline const QString summaryEnd = "<!--^SUMMARY=END^-->";
}  // namespace marker

/// What a person typed, as HTML that can be taken for neither a tag nor a marker.
QString typed(const QString& text);
QString bold(const QString& html);

/// Where the company's address stands in the full heading.
enum class HeadStyle { LeftOfLogo = 1, RightOfLogo, Left, Right, Centered, Letterhead };

struct StatementFormat {
    struct Colors {
        QString back;
        QString fore;
    };

    /// Items that the books lack, and colours without a name, take their first values.
    explicit StatementFormat(DataSession& session);

    QString creportpicture;
    Colors reportTitle, reportHeading, unitTotalHeading, ownerTotalHeading, ownerTotalFooter;
    // In pixels.
    int cbordertitle, cborderhead, cborderdetail, cborderunittothead, cborderunittot, cborderunitcomments,
        cborderowntot, cborderminchk;
    HeadStyle head_style;
    // The rows on which the blocks of the heading begin.
    int head_cohead, head_coaddress, head_title, head_owner;
    bool printpageno;
    bool bprtbolddetail;
    bool baltdetaillayout;  ///< Lists revenue whose share is nothing, and knows gas that is sold by the dekatherm.
    int fontSize;
};

class Prt {
public:
    enum class TableKind { Standard, StandardWithBorder, Detail, Summary };

    explicit Prt(StatementFormat format) : format(std::move(format)) {}

    const StatementFormat format;
    QString fmt82 = "###,###,###.##";
    /// Told the height, in lines, of a block that is about to be written.
    std::function<void(const Decimal&)> pageCheck = [](const Decimal&) {};

    /// What was written since this was last called.
    QString takeText() { return std::exchange(text_, {}); }
    QString money(const Decimal& amount) const;
    /// The height of a row with such a border.
    static Decimal rowHeight(int border) { return border == 0 ? 1.00_d : 1.145_d; }

    /// Begins a line. One that is too long for the readers goes on in the next, inside a comment.
    void line(const QString& html);
    /// A cell in these colours; `tag` is "TH" or "TD" with its attributes.
    void coloredCell(const QString& tag, const StatementFormat::Colors& colors, const QString& html);

    void startHtmlDoc();
    void endHtmlDoc();

    /// Ends the table that is open, if any.
    void startTable(TableKind kind);
    void endTable();
    std::optional<TableKind> openTable() const { return open_; }

    void rowDetailItemGL7(const QString& desc, const QString& reference, const Decimal& interest, const Decimal& gross,
                          const Decimal& share);
    /// Without a production text the description takes its room too.
    void rowDetailItem(const QString& desc, const QString& production, const Decimal& interest, const Decimal& gross,
                       const Decimal& share);
    void rowDetailItemDescOnly(const QString& text);
    void rowOwnTot(const QString& label, const Decimal& amount);
    void rowOwnTotWithColor(const QString& label, const Decimal& amount);
    void rowOwnTotMinChk(const QString& text);
    void tableCatHead(const QString& text);
    void rowCatTot(const QString& label, const Decimal& amount);
    void rowCatTot(const QString& label, const Decimal& gross, const Decimal& share);
    void rowCatTotDes(const QString& label, const Decimal& gross, const Decimal& share);
    void rowUnitTot2(const QString& label, const Decimal& amount);
    void rowUnitTot3(const QString& label, const Decimal& gross, const Decimal& share);
    void rowUnitTot4(const QString& invoice, const QString& label, const Decimal& gross, const Decimal& share);

    struct Cell {
        QString attributes;
        QString html;
    };
    void row(std::initializer_list<Cell> cells);
    /// In bold when the details are.
    void detailRow(std::initializer_list<Cell> cells);

private:
    void endRow(std::initializer_list<Cell> cells);

    QString text_;
    std::optional<TableKind> open_;
};

}  // namespace talvo
