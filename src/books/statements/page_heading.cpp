// The top of a statement's page. The full heading is laid out in rows, so that the address meets an envelope's window.
#include "books/statements/statement_pages.h"
#include "catalogue/cust.h"

namespace talvo {
namespace {

using enum Prt::TableKind;

// The amount by which fullHeading moves its row count on after the company block, and the number
// of blank rows left in its place for a letterhead.
constexpr int companyRows = 8;
constexpr int titleRows = 2;
constexpr int ownerRows = 4;
// The last row of the full heading. Rows not used by the blocks are filled with spacers up to
// here, so the detail begins at row 19.
constexpr int headingRows = 18;

const QString spacer = "<TR><TD>&nbsp;</TD></TR>";

// Opens a table cell and a table within it; innerTableEnd has to follow to close both. Prt is not
// told of this inner table, so the outer one stays the open table.
QString innerTable(const QString& align)
{
    return R"(<TD VALIGN="TOP"><TABLE ALIGN=")" + align + R"(" BORDER="0" CELLPADDING="0" CELLSPACING="0">)";
}

const QString innerTableEnd = "</TABLE></TD>";

}  // namespace

void StatementPages::pageChk1(const Decimal& height)
{
    // A row that fills the page exactly to pagesize_ still fits. The second test starts a new page
    // once the count has reached fullPage, however small the height.
    if (linecnt_ + height > pagesize_ || linecnt_ >= fullPage) {
        // Has to be noted before prtHed, which ends the open table by way of beginPage. The same
        // kind is opened again below the new heading, so the caller can go on writing rows as if
        // nothing had happened.
        const std::optional<Prt::TableKind> interrupted = oprt_.openTable();
        ++page_;
        prtHed();
        if (interrupted) {
            oprt_.startTable(*interrupted);
            linecnt_ += height;
        }
    }
    linecnt_ += height;
}

void StatementPages::prtHed()
{
    const QString page = QString::number(page_);
    // beginPage may close the current file and open the next, so it must run before any text of
    // the page is written. The first page of a new file needs no line break before it.
    oprt_.line((files_.beginPage() ? "" : "<BR>") + marker::notInEmail);
    // The owner's number is written into an HTML comment. typed turns a '>' in it into an entity,
    // so it cannot end that comment early.
    oprt_.line(marker::page + R"( <B CLASS="pagebreak"></B><!--^OWNERID=)" + typed(padRight(owner_->number, 5)) +
               "^-->" + marker::notInEmail + "<!--^PG=" + page + "^/PG-->");
    oprt_.line(R"(<DIV ALIGN="RIGHT" STYLE="font-family:Arial; font-size:8pt"><I>)" +
               (format_.printpageno ? "Page " + page + "</I></DIV> " : QString("&nbsp;</I></DIV>")) +
               marker::notInEmail);
    // Suspense reports have the full heading on each page; only statements can go over to the
    // short one, from page 2 on.
    if (isStatementRun() && has(StatementOption::HeadingOnFirstPageOnly) && page_ > 1)
        shortHeading();
    else
        fullHeading();
}

void StatementPages::shortHeading()
{
    titleBlock(typed(company_.name) + " " + (run_.hasExpenses() ? " - Operating Statement" : " - Revenue Statement"));
    oprt_.startTable(Standard);
    oprt_.row({{R"(WIDTH="65%")", bold(typed((*owner_->owner)[cust::name]))},
               {R"(ALIGN="RIGHT" WIDTH="35%")", bold(typed(owner_->number))}});
    oprt_.endTable();
    columnHeadings(true);
    // A fixed count for the whole short heading, against 20.204 for the full one, so the following
    // pages have room for more detail.
    linecnt_ = 6;
}

void StatementPages::fullHeading()
{
    // The next free row, counted from 1. With the default rows 2, 12 and 15: one spacer, the
    // company counted as rows 2 to 9, two spacers, the title at 12 and 13, one spacer, the owner
    // at 15 to 18. The count is then 19 and no filler is needed before the detail.
    int row = 1;
    const auto skipTo = [&](int target) {
        spacerRows(target - row);
        // A target that has been passed already leaves the count alone, and the block follows
        // directly on the one before.
        row = std::max(row, target);
    };
    skipTo(format_.head_cohead);
    companyBlock();
    row += companyRows;

    skipTo(format_.head_title);
    switch (distribution_.reptype()) {
    case ReportType::ReleasedSuspense: titleBlock("Released Suspense Revenue Detail Report"); break;
    case ReportType::HeldSuspense: titleBlock("Non-Released Suspense Revenue Detail Report"); break;
    case ReportType::Statements: titleBlock(run_.hasExpenses() ? "Operating Statement" : "Revenue Statement"); break;
    }
    row += titleRows;

    skipTo(format_.head_owner);
    ownerBlock();
    row += ownerRows;

    skipTo(headingRows + 1);
    oprt_.line(marker::detailStart);
    columnHeadings(false);
    linecnt_ = 20.204_d;
}

void StatementPages::spacerRows(int count)
{
    // skipTo passes zero or a negative count when its target is reached or passed; no empty table
    // is written then.
    if (count <= 0) return;
    oprt_.startTable(Standard);
    for (int i = 0; i < count; ++i) oprt_.line(spacer + marker::notInEmail);
    oprt_.endTable();
}

void StatementPages::companyBlock()
{
    const HeadStyle style = format_.head_style;
    if (style == HeadStyle::Letterhead) return spacerRows(companyRows);
    oprt_.startTable(Standard);
    if (style == HeadStyle::LeftOfLogo || style == HeadStyle::RightOfLogo) {
        oprt_.line("<TR>");
        // The left cell is written first in both styles. The address goes into it for LeftOfLogo
        // and the logo into the right one; for RightOfLogo it is the other way round.
        for (const bool left : {true, false}) {
            oprt_.line(innerTable(left ? "LEFT" : "RIGHT"));
            if (left == (style == HeadStyle::LeftOfLogo))
                prt_CoAddress();
            else
                prt_Logo();
            oprt_.line(innerTableEnd);
        }
        oprt_.line("</TR>");
    } else {
        prt_CoAddress();
    }
    oprt_.endTable();
}

void StatementPages::prt_CoAddress()
{
    const HeadStyle style = format_.head_style;
    const QString align = style == HeadStyle::Right ? "RIGHT" : style == HeadStyle::Centered ? "CENTER" : "LEFT";
    const auto row = [&](const QString& html) { oprt_.row({{R"(ALIGN=")" + align + '"', bold(html)}}); };
    // A contact that is blank or switched off still takes its row, so the height of the block does
    // not depend on what the company has filled in.
    const auto contact = [&](const QString& label, const QString& text) {
        row(has(StatementOption::CompanyContacts) && !isBlank(text) ? label + typed(text) : "&nbsp;");
    };
    const auto spacers = [&](int count) {
        if (count > 0) oprt_.line(spacer.repeated(count) + marker::notInEmail);
    };

    // The spacers above and below add up to three for positions 1 to 4, so the address moves
    // without changing the height. Position 2 gives one above and two below.
    spacers(format_.head_coaddress - 1);
    row(typed(company_.name));
    row(typed(company_.add1.trimmed() + (isBlank(company_.add2) ? "" : ",  " + company_.add2.trimmed())));
    row(typed(company_.city.trimmed() + ", " + company_.state + " " + company_.zip));
    contact("Phone: ", company_.phone);
    contact("Fax: ", company_.fax);
    contact("Email: ", company_.email);
    spacers(4 - format_.head_coaddress);
}

/// The attributes go without quotes, and the end tags on a line of their own, so that the longest path leaves room for
/// the marker.
void StatementPages::prt_Logo()
{
    const QString picture = R"(<TR><TD ROWSPAN=5><IMG SRC="%1" ALT="" HEIGHT=110 WIDTH=115> )";
    const QString& path = format_.creportpicture;
    oprt_.line((path.isEmpty() ? "<TR><TD ROWSPAN=6><BR> " : picture.arg(path.toHtmlEscaped())) + marker::notInEmail);
    oprt_.line("</TD></TR> " + marker::notInEmail);
}

void StatementPages::titleBlock(const QString& text)
{
    oprt_.startTable(Standard);
    oprt_.line("<TR>");
    oprt_.coloredCell(QString(R"(TH STYLE="border:%1px solid")").arg(format_.cbordertitle), format_.reportTitle, text);
    oprt_.line("</TR>");
    // A blank date keeps its row, since fullHeading counts on two rows for the title.
    oprt_.row({{R"(ALIGN="CENTER")", "<I>" + (isBlank(run_.stmdate) ? "&nbsp;" : typed(run_.stmdate)) + "</I>"}});
    oprt_.endTable();
}

QString StatementPages::cityLine() const
{
    const Record& owner = *owner_->owner;
    const QString city = typed(owner[cust::city].trimmed()) + ", ";
    if (!owner[cust::foreign1]) return city + typed(owner[cust::st] + "  " + owner[cust::zip]);
    // The gap is markup and must stay outside typed, which would turn its ampersand into an entity
    // and print it as text.
    const QString gap = "  &nbsp;";
    return city + typed(owner[cust::province1].trimmed()) + gap + typed(owner[cust::postcode1].trimmed()) + gap +
           typed(getCountry(session_, owner[cust::coucode1]).toUpper());
}

void StatementPages::ownerBlock()
{
    const Record& owner = *owner_->owner;
    const QString add1 = typed(owner[cust::add1].trimmed());
    const QString add2 = typed(owner[cust::add2].trimmed());
    QStringList address{typed(owner[cust::name]), add1, add2, cityLine()};
    // Both forms have four entries, so the block stays four rows high. Here the two address lines
    // are joined, the city moves up to third place and an empty entry fills the fourth.
    if (has(StatementOption::AddressOnOneLine) || add2.isEmpty())
        address = {address[0], (add1 + " " + add2).trimmed(), address[3], {}};
    const QStringList account{bold(typed(owner_->number)),
                              {},
                              run_.opmonth.startsWith("00") ? "" : "Operating Month: " + bold(typed(run_.opmonth))};

    oprt_.startTable(Standard);
    oprt_.line("<TR>");
    oprt_.line(innerTable("LEFT"));
    for (const QString& text : address) oprt_.row({{{}, text.isEmpty() ? "&nbsp;" : bold(text)}});
    oprt_.line(innerTableEnd);
    oprt_.line(innerTable("RIGHT"));
    for (const QString& text : account) oprt_.row({{R"(ALIGN="RIGHT")", text.isEmpty() ? "&nbsp;" : text}});
    oprt_.line(innerTableEnd);
    oprt_.line("</TR>");
    oprt_.endTable();
}

void StatementPages::columnHeadings(bool withGap)
{
    // The widths 53, 15, 15 and 15 repeat those of the detail rows, which are in a table of their
    // own; if one side changes, the headings no longer stand over their columns.
    const QString cell = R"(TH %1 STYLE="border:%2px solid")";
    const QString border = QString::number(format_.cborderhead);
    // Written by line and not by startTable, so Prt does not know of it, and it has to be ended
    // here by hand.
    oprt_.line(R"(<TABLE ALIGN="CENTER" BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH="100%")" +
               QString(withGap ? ">" : R"( STYLE="padding-bottom:4px">)"));
    oprt_.line("<TR>");
    oprt_.coloredCell(cell.arg(R"(ALIGN="LEFT" WIDTH="53%")", border), format_.reportHeading, "&nbsp;Description");
    for (const char* text : {"Interest", "Gross", "Your Share"})
        oprt_.coloredCell(cell.arg(R"(WIDTH="15%")", border), format_.reportHeading, text);
    oprt_.line("</TR>");
    if (withGap) oprt_.line(spacer);
    oprt_.line("</TABLE>" + marker::headingEnd);
}

}  // namespace talvo
