/*
 * Builds the HTML of the statements as text in memory, which PrintFiles takes away page by page.
 * Everything is written through line, which keeps the text in short lines. StatementFormat reads
 * the colours, borders and heading rows once, with a default for what is not set, and the styles
 * and rows draw on it. Prt keeps track of one open table at a time, so starting one ends the one
 * before. Rows write their cells as they are given, so text from the books has to pass through
 * typed first.
 */
#include "books/statements/prt.h"

#include "base/picture.h"
#include "books/masters/rep_fmt.h"
#include "catalogue/install.h"
#include "catalogue/repfmt.h"

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

constexpr int longestLine = 150;

/// The last place up to `limit` that is inside neither a tag nor an entity; 0 when there is none.
qsizetype lastBreak(QStringView html, qsizetype limit)
{
    qsizetype found = 0;
    // The character that ends the tag or entity being passed over, or null outside of one. A place
    // counts as lying before its character, so a break just before a tag is allowed: in ab<B>c a
    // limit of 4 gives 2, and a limit of 5 gives 5. The limit must be less than the length of the
    // text.
    QChar awaited;
    for (qsizetype i = 0; i <= limit; ++i) {
        if (awaited.isNull()) {
            found = i;
            awaited = html[i] == u'<' ? u'>' : html[i] == u'&' ? u';' : u'\0';
        } else if (html[i] == awaited) {
            awaited = {};
        }
    }
    return found;
}

const QString figure = R"(ALIGN="RIGHT" WIDTH="15%")";

QString fraction(const Decimal& interest)
{
    return str(interest, 12, 10);
}

}  // namespace

// Makes plain text fit to stand in HTML. Control characters become blanks, so a line break within
// a field cannot split a line of the file.
QString typed(const QString& text)
{
    QString html;
    html.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&' || c == u'<' || c == u'>')
            html += c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : u"&gt;";
        else
            html += c < u' ' ? QChar(u' ') : c;
    }
    return html;
}

// Takes finished HTML and escapes nothing.
QString bold(const QString& html)
{
    return "<B>" + html + "</B>";
}

StatementFormat::StatementFormat(DataSession& session)
{
    RepFmt items(session);
    const auto number = [&](const QString& label, const AnyColumn& field, int first) {
        const Value value = items.getValue(label, field);
        // A text where a number is expected means that the item gives none, and the default is
        // taken.
        return value.type() == Value::Type::Text ? first : value.integer();
    };
    const auto colors = [&](const QString& label) {
        const QString back = RepFmt::dec2Name(number(label, repfmt::backcolor, -1));
        const QString fore = RepFmt::dec2Name(number(label, repfmt::forecolor, -1));
        // The two colours are replaced as a pair. Keeping one and defaulting the other could put
        // text on a background of the same colour.
        return back.isEmpty() || fore.isEmpty() ? Colors{"BLACK", "WHITE"} : Colors{back, fore};
    };
    const auto border = [&](const QString& label) { return number(label, repfmt::bordrwidth, 1); };

    creportpicture = items.getValue("ReportPicture", repfmt::picture).text().trimmed();
    // An empty path is what prt_Logo tests for when it leaves the place of the picture blank.
    if (creportpicture == RepFmt::missing) creportpicture.clear();
    reportTitle = colors("ReportTitle");
    reportHeading = colors("ReportHeading");
    unitTotalHeading = colors("UnitTotalHeading");
    ownerTotalHeading = colors("OwnerTotalHeading");
    ownerTotalFooter = colors("OwnerTotalFooter");
    cbordertitle = border("BorderTitle");
    cborderhead = border("BorderHead");
    cborderdetail = border("BorderDetail");
    cborderunittothead = border("BorderUnitTotHead");
    cborderunittot = border("BorderUnitTot");
    cborderunitcomments = border("BorderUnitComments");
    cborderowntot = border("BorderOwnTot");
    cborderminchk = border("BorderMinChk");
    head_style = static_cast<HeadStyle>(number("ReportHeading_Style", repfmt::value, 1));
    head_cohead = number("ReportHeading_CoHead_Row", repfmt::value, 2);
    head_coaddress = number("ReportHeading_CoAddress_Row", repfmt::value, 2);
    head_title = number("ReportHeading_Title_Row", repfmt::value, 12);
    head_owner = number("ReportHeading_Owner_Row", repfmt::value, 15);
    printpageno = number("PrintPageNo", repfmt::value, 1) != 0;
    bprtbolddetail = number("BoldDetail", repfmt::value, 0) != 0;
    baltdetaillayout = number("AltDetailLayout", repfmt::value, 0) != 0;
    // The font size comes from the installation settings and not from the report items; 12 is used
    // if there is no settings record.
    const std::optional<Record> settings = session.table(install::table).first();
    fontSize = settings ? (*settings)[install::opstfontsz] : 12;
}

QString Prt::money(const Decimal& amount) const
{
    return transform(amount, fmt82);
}

void Prt::line(const QString& html)
{
    constexpr QStringView open = u"<!--", close = u"-->";
    QStringView rest = html;
    // The break is written before the line and not after it, so the text does not end in one.
    text_ += u"\r\n";
    // A long line is cut inside an HTML comment that holds nothing but the line break, so the cut
    // adds no blank to what is shown. The first piece has at most 146 characters and the opening
    // mark of 4, which makes 150. Later ones begin with the closing mark of 3, so they have at
    // most 143 of their own, or 147 if they are the last.
    for (qsizetype room = longestLine; rest.size() > room; room = longestLine - close.size()) {
        const qsizetype length = lastBreak(rest, room - open.size());
        // One tag longer than the limit offers no place to cut. The rest is then written whole,
        // and the loop ends instead of making no headway.
        if (length == 0) break;
        text_.append(rest.left(length)).append(open).append(u"\r\n").append(close);
        rest = rest.mid(length);
    }
    text_ += rest;
}

void Prt::coloredCell(const QString& tag, const StatementFormat::Colors& colors, const QString& html)
{
    line("<" + tag + " BGCOLOR=" + colors.back + ">");
    // The end tag is made from the first two letters of the tag, so it must begin with a
    // two-letter element such as TD or TH.
    line("<FONT COLOR=" + colors.fore + ">" + html + "</FONT></" + tag.left(2) + ">");
}

// PrintFiles calls this for each file it opens, so each has its own styles. The class names are
// those that the row methods put into their cells, and have to be changed together with them.
void Prt::startHtmlDoc()
{
    line("<HTML>");
    line(R"(<STYLE TYPE="text/css">)");
    line("body {font: 11 Courier}");
    line(u"  table {border-collapse: collapse; font:%1 Arial}"_s.arg(format.fontSize));
    line("  table.heading {text-align:center; width:100%}");
    line(u"  td.unittot_td {border:%1px solid; text-align:right; padding-left:1px; padding-right:3px}"_s.arg(
        format.cborderunittot));
    line(u"  td.owntot_td {border:%1px solid; text-align:right; padding-left:7px; padding-right:3px; width:50%}"_s.arg(
        format.cborderowntot));
    line("  td.cattot_td {border:0px; text-align:right; padding-right:2px}");
    line("  td.cattot_des_td {border:0px; padding-right:2px; padding-bottom:10px}");
    line("  td.newunit {border:0px solid; padding-top:2px; padding-bottom:1px}");
    line("  th {border:1px solid}");
    line(u"  th.unittot {border:%1px solid}"_s.arg(format.cborderunittothead));
    line(u"  td.gl {text-align:left; width:50%; border:%1px solid; padding-left:1px; font-weight: bold;}"_s.arg(
        format.cborderdetail));
    line("</STYLE>");
    line("<BODY>");
}

void Prt::endHtmlDoc()
{
    line("</BODY></HTML>");
}

void Prt::startTable(TableKind kind)
{
    // Tables begun here do not nest. One that is written directly by line is not tracked and must
    // be closed by its writer.
    endTable();
    open_ = kind;
    switch (kind) {
    case TableKind::Standard:
        return line(uR"(<TABLE ALIGN="CENTER" BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH="100%">)"_s);
    case TableKind::StandardWithBorder:
        return line(R"(<TABLE ALIGN="CENTER" STYLE="border:1px solid" CELLPADDING="0" CELLSPACING="0" WIDTH="100%">)");
    case TableKind::Detail:
        return line(uR"(<TABLE ALIGN="CENTER" BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH="100%" )"
                    R"(STYLE="font-family:Courier New; font-size:)"_s +
                    QString::number(format.fontSize) + R"(px ">)");
    case TableKind::Summary:
        return line(R"(<TABLE ALIGN="CENTER" BORDER="0" CELLPADDING="0" CELLSPACING="0" WIDTH="85%">)");
    }
}

void Prt::endTable()
{
    // Taking the value and clearing it in one step makes a second call harmless, so callers need
    // not know whether a table is open.
    if (std::exchange(open_, {})) line(u"</TABLE>"_s);
}

void Prt::row(std::initializer_list<Cell> cells)
{
    line(u"<TR>"_s);
    endRow(cells);
}

void Prt::detailRow(std::initializer_list<Cell> cells)
{
    line(format.bprtbolddetail ? uR"(<TR STYLE="font-weight:bold">)"_s : u"<TR>"_s);
    endRow(cells);
}

// Finishes a row whose start tag the caller has already written.
void Prt::endRow(std::initializer_list<Cell> cells)
{
    for (const auto& [attributes, html] : cells)
        line((attributes.isEmpty() ? u"<TD"_s : u"<TD "_s) + attributes + u'>' + html + u"</TD>"_s);
    line(u"</TR>"_s);
}

void Prt::rowDetailItemGL7(const QString& desc, const QString& reference, const Decimal& interest, const Decimal& gross,
                           const Decimal& share)
{
    // Description and reference take 35 and 18 percent, together the 53 that rowDetailItem gives
    // to a description across two columns, so both kinds of row line up in one table.
    detailRow({{uR"(WIDTH="35%")"_s, "&nbsp;" + desc},
               {uR"(WIDTH="18%")"_s, reference},
               {figure, fraction(interest)},
               {figure, money(gross)},
               {figure, money(share)}});
}

void Prt::rowDetailItem(const QString& desc, const QString& production, const Decimal& interest, const Decimal& gross,
                        const Decimal& share)
{
    // A blank production leaves no empty cell: the description then has the room of both columns.
    if (!isBlank(production)) return rowDetailItemGL7(desc, production, interest, gross, share);
    detailRow({{uR"(WIDTH="53%" COLSPAN="2")"_s, "&nbsp;" + desc},
               {figure, fraction(interest)},
               {figure, money(gross)},
               {figure, money(share)}});
}

void Prt::rowDetailItemDescOnly(const QString& text)
{
    detailRow({{R"(COLSPAN="5")", "&nbsp;" + text}});
}

void Prt::rowOwnTot(const QString& label, const Decimal& amount)
{
    row({{R"(CLASS="owntot_td")", label}, {R"(CLASS="owntot_td")", money(amount)}});
}

void Prt::rowOwnTotWithColor(const QString& label, const Decimal& amount)
{
    line("<TR>");
    for (const QString& text : {label, money(amount)})
        coloredCell(R"(TD CLASS="owntot_td")", format.ownerTotalFooter, bold(text));
    line("</TR>");
}

void Prt::rowOwnTotMinChk(const QString& text)
{
    row({{uR"(ALIGN="LEFT" STYLE="border:%1px solid")"_s.arg(format.cborderminchk), text}});
}

void Prt::tableCatHead(const QString& text)
{
    endTable();
    // The table is ended before the page check, so a page change at this point has no table to
    // carry over.
    pageCheck(1);
    startTable(TableKind::Standard);
    row({{{}, bold(text)}});
    endTable();
}

void Prt::rowCatTot(const QString& label, const Decimal& amount)
{
    // The check comes before the row is begun, so that a page change cannot fall inside it.
    pageCheck(1);
    // The amount spans two columns, and its 32 percent equals the 17 and 15 of the form with gross
    // and share, so both can stand in one table.
    row({{R"(CLASS="cattot_td" WIDTH="68%")", bold(label)},
         {R"(CLASS="cattot_td" WIDTH="32%" COLSPAN="2")", bold(money(amount))}});
}

void Prt::rowCatTot(const QString& label, const Decimal& gross, const Decimal& share)
{
    pageCheck(1);
    row({{R"(CLASS="cattot_td" WIDTH="68%")", bold(label)},
         {R"(CLASS="cattot_td" WIDTH="17%")", bold(money(gross))},
         {R"(CLASS="cattot_td" WIDTH="15%")", bold(money(share))}});
}

void Prt::rowCatTotDes(const QString& label, const Decimal& gross, const Decimal& share)
{
    // Makes no page check of its own, unlike rowCatTot.
    row({{R"(CLASS="cattot_des_td" ALIGN="LEFT" WIDTH="68%")", bold(label)},
         {R"(CLASS="cattot_des_td" ALIGN="RIGHT" WIDTH="17%")", bold(money(gross))},
         {R"(CLASS="cattot_des_td" ALIGN="RIGHT" WIDTH="15%")", bold(money(share))}});
}

void Prt::rowUnitTot2(const QString& label, const Decimal& amount)
{
    // The height asked for depends on the border width set for unit totals, where category totals
    // ask for a plain 1.
    pageCheck(rowHeight(format.cborderunittot));
    row({{R"(CLASS="unittot_td" WIDTH="68%")", bold(label)},
         {R"(CLASS="unittot_td" WIDTH="32%" COLSPAN="2")", bold(money(amount))}});
}

void Prt::rowUnitTot3(const QString& label, const Decimal& gross, const Decimal& share)
{
    row({{R"(CLASS="unittot_td" WIDTH="68%")", label},
         {R"(CLASS="unittot_td" WIDTH="16%")", money(gross)},
         {R"(CLASS="unittot_td" WIDTH="16%")", money(share)}});
}

void Prt::rowUnitTot4(const QString& invoice, const QString& label, const Decimal& gross, const Decimal& share)
{
    // The style on the cell overrides the right alignment that the class gives it.
    const QString left = uR"(STYLE="text-align:left; border:%1px solid")"_s.arg(format.cborderunittot);
    // Invoice and label take 40 and 28 percent, together the 68 of the label in rowUnitTot3, so
    // the amounts stay in the same columns.
    row({{R"(CLASS="unittot_td" WIDTH="40%" )" + left, invoice},
         {R"(CLASS="unittot_td" WIDTH="28%")", label},
         {R"(CLASS="unittot_td" WIDTH="16%")", money(gross)},
         {R"(CLASS="unittot_td" WIDTH="16%")", money(share)}});
}

}  // namespace talvo
