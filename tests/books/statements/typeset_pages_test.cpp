// The statements' own typesetter against the rich text, drawing for drawing: on the statements of random books, and on
// pages holding what only the rich text sets (marks, right-to-left words, letters that no font has), each page set
// by the typesetter draws the glyphs, rules and fills that the rich text's painting draws, each glyph within a 64th of
// a pixel of its place, and is shrunk to its sheet alike.
#include "books/distribution/months.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "output/drawing/page_drawing.h"
#include "output/html_pages.h"

#include <QPainter>
#include <QRawFont>

#include <random>

namespace talvo {
namespace {

using namespace Qt::StringLiterals;

/// A page's drawing in terms that two ways of setting it must share.
struct Drawn {
    struct Glyph {
        QString font;
        QRgb color = 0;
        quint32 glyph = 0;
        QPointF at;
    };
    QTransform transform;
    std::vector<Glyph> glyphs;  ///< In reading order, top to bottom and left to right.
    QStringList others;         ///< Rules, fills and pictures, in the order drawn.
};

QString fontOf(const QRawFont& font)
{
    return QString("%1 %2 %3").arg(font.familyName(), font.styleName()).arg(font.pixelSize());
}

QString inSixtyFourths(const QRectF& rect)
{
    return QString("%1,%2 %3x%4")
        .arg(qRound(rect.x() * 64))
        .arg(qRound(rect.y() * 64))
        .arg(qRound(rect.width() * 64))
        .arg(qRound(rect.height() * 64));
}

Drawn drawn(const PageDrawing& drawing)
{
    Drawn result{drawing.transform, {}, {}};
    for (const PageDrawing::Item& item : drawing.items) {
        if (const auto* glyphs = std::get_if<PageDrawing::Glyphs>(&item)) {
            const QList<quint32> indexes = glyphs->run.glyphIndexes();
            const QList<QPointF> positions = glyphs->run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                result.glyphs.push_back(
                    {fontOf(glyphs->run.rawFont()), glyphs->color.rgba(), indexes[i], positions[i]});
        } else if (const auto* line = std::get_if<PageDrawing::Line>(&item)) {
            result.others << QString("line %1 %2 wide %3")
                                 .arg(inSixtyFourths(QRectF(line->line.p1(), line->line.p2())))
                                 .arg(line->width)
                                 .arg(line->color.name());
        } else if (const auto* fill = std::get_if<PageDrawing::Fill>(&item)) {
            result.others << QString("fill %1 %2%3")
                                 .arg(inSixtyFourths(fill->rect), fill->color.name(),
                                      fill->antialiased ? " antialiased" : "");
        } else if (const auto* picture = std::get_if<PageDrawing::Picture>(&item)) {
            result.others << "picture " + inSixtyFourths(picture->rect);
        }
    }
    const auto key = [](const Drawn::Glyph& glyph) {
        return std::tuple(qRound(glyph.at.y() * 64), qRound(glyph.at.x() * 64), glyph.glyph, glyph.font);
    };
    std::ranges::sort(result.glyphs, [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return result;
}

/// What differs between the typesetter's drawing and the rich text's, the first of each kind; empty where none.
QStringList differences(const Drawn& set, const Drawn& rich)
{
    QStringList found;
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1.0 / 64 + 1e-9; };
    if (!qFuzzyCompare(set.transform, rich.transform))
        found << QString("shrunk by %1 against %2").arg(set.transform.m11()).arg(rich.transform.m11());
    if (set.glyphs.size() != rich.glyphs.size())
        found << QString("%1 glyphs against %2").arg(set.glyphs.size()).arg(rich.glyphs.size());
    for (size_t i = 0; i < std::min(set.glyphs.size(), rich.glyphs.size()); ++i) {
        const Drawn::Glyph &a = set.glyphs[i], &b = rich.glyphs[i];
        if (a.font != b.font || a.color != b.color || a.glyph != b.glyph || !near(a.at.x(), b.at.x()) ||
            !near(a.at.y(), b.at.y())) {
            found << QString("glyph %1: %2 of %3 at %4,%5 against %6 of %7 at %8,%9")
                         .arg(i)
                         .arg(a.glyph)
                         .arg(a.font)
                         .arg(a.at.x())
                         .arg(a.at.y())
                         .arg(b.glyph)
                         .arg(b.font)
                         .arg(b.at.x())
                         .arg(b.at.y());
            break;
        }
    }
    if (set.others != rich.others) {
        found << QString("%1 rules and fills against %2").arg(set.others.size()).arg(rich.others.size());
        for (qsizetype i = 0; i < std::max(set.others.size(), rich.others.size()); ++i)
            if (set.others.value(i) != rich.others.value(i)) {
                found << set.others.value(i) + " against " + rich.others.value(i);
                break;
            }
    }
    return found;
}

/// Each page of `pages` that the typesetter sets draws as the rich text paints it. Answers how many it set.
int expectSetAsTheRichText(HtmlPages& pages, const std::string& what)
{
    int set = 0;
    for (int page = 0; pages.hasPage(page); ++page) {
        const int before = pages.laidOutByRichText();
        PageDrawing typeset, rich;
        const bool answered = pages.draw(page, typeset);
        if (pages.laidOutByRichText() != before) continue;
        ++set;
        EXPECT_TRUE(answered);
        // Only what a drawing holds can have been set by the typesetter; anything else the rich text paints its way.
        EXPECT_TRUE(pages.drawAsLaidOut(page, rich))
            << what << ", page " << page + 1 << ": the rich text paints what the typesetter does not draw";
        const QStringList found = differences(talvo::drawn(typeset), talvo::drawn(rich));
        EXPECT_TRUE(found.isEmpty()) << what << ", page " << page + 1 << ": " << found.join("; ").toStdString();
    }
    return set;
}

/// Words as the books hold them: of one and many words, with blanks before, after and between, no-break spaces, the
/// Latin letters of the Windows code page, and now and then one of its five bytes that are no letter.
class Words {
public:
    explicit Words(unsigned seed) : random_(seed) {}

    QString word()
    {
        static const QStringList words{
            "March",    "Rent",     "Pumping",  "Oil",         "Gas",         "Production", "Tax",       "12345",
            "Royalty",  "Workover", "Café",     "Müller",      "Peña",        "Øresund",    "Ærø",       "Šimon",
            "Œuvre",    "Ÿvonne",   "Straße",   "O'Neil",      "Smith-Jones", "(Lease)",    "#4",        "1,234.56",
            "12/31/26", "Draw",     "Mesquite", "Électricité", "Niño",        "Łódź",       "São",       "Ñandú",
            "x",        "W",        "Iiii",     "MMMMMMMM",    "Lift",        "Compressor", "Saltwater", "Disposal"};
        QString word = words[pick(words.size())];
        if (one(12)) word.insert(pick(word.size() + 1), QChar(QList<char16_t>{0x81, 0x8d, 0x8f, 0x90, 0x9d}[pick(5)]));
        return word;
    }

    /// Up to `most` characters.
    QString text(int most)
    {
        QString text;
        switch (pick(8)) {
        case 0: text = word(); break;
        case 1: text = QChar(0xa0) + word(); break;
        case 2: text = ""; break;
        case 3: text = " " + word() + "  " + word() + " "; break;
        default: {
            const int count = 2 + pick(5);
            for (int i = 0; i < count; ++i) {
                if (i > 0) text += one(5) ? QString(QChar(0xa0)) : one(6) ? QString("  ") : QString(" ");
                text += word();
            }
        }
        }
        return text.left(most);
    }

    int pick(qsizetype count) { return int(std::uniform_int_distribution<qsizetype>(0, count - 1)(random_)); }
    bool one(int in) { return pick(in) == 0; }

private:
    std::mt19937 random_;
};

class TypesetPages : public MonthsTest, public testing::WithParamInterface<unsigned> {};

// Books of a few owners, units and vendors, every name, address and description random words, the company's too.
TEST_P(TypesetPages, StatementsOfRandomBooksAreSetAsTheRichTextSetsThem)
{
    Words words(GetParam());
    for (const StatementOption option : {StatementOption::UserDescription, StatementOption::VendorName,
                                         StatementOption::UnitName, StatementOption::AccountDescription})
        setOption(option);
    change(glmhed::table, {{glmhed::compname, words.text(35)},
                           {glmhed::compadd1, words.text(25)},
                           {glmhed::compadd2, words.text(25)},
                           {glmhed::compcity, words.text(25)}});
    const int units = 2 + words.pick(3), owners = 3 + words.pick(4), vendors = 1 + words.pick(3);
    for (int v = 0; v < vendors; ++v) addVendor(QString("V%1").arg(v + 1), {{vendor::name, words.text(40)}});
    for (int u = 0; u < units; ++u) addUnit(QString("W%1").arg(u + 1), {{unit::name, words.text(40)}});
    for (int o = 0; o < owners; ++o) {
        const QString owner = QString("%1").arg(10001 + o);
        addOwner(owner, {{cust::name, words.text(40)},
                         {cust::add1, words.text(40)},
                         {cust::add2, words.text(40)},
                         {cust::city, words.text(25)},
                         {cust::netout, words.one(2) ? netting::none : netting::combined}});
        for (int u = 0; u < units; ++u)
            if (u == 0 || words.one(2)) {
                // Shares that leave the company its own.
                const Decimal share = Decimal::fromUnits(1 + words.pick(900 / owners), 3);
                const bool royalty = words.one(3);
                addInterest(owner, QString("W%1").arg(u + 1), royalty ? ownerType::royalty : ownerType::working, share,
                            royalty ? Decimal(0) : share);
            }
    }
    for (int u = 0; u < units; ++u) {
        const QString unit = QString("W%1").arg(u + 1);
        const int lines = 2 + words.pick(12);
        for (int line = 0; line < lines; ++line) {
            const QString account = QList<QString>{oil, severance, pumping}[words.pick(3)];
            const Decimal amount = Decimal::fromUnits(1 + words.pick(900'000), 2);
            Values values{{tran::desc, words.text(37)}};
            if (account == pumping && words.one(2))
                values.insert(values.end(), {{tran::typ, source::vendor},
                                             {tran::reference, QString("V%1").arg(1 + words.pick(vendors))}});
            if (account == oil && words.one(2)) values.emplace_back(tran::produnits, Decimal(words.pick(5000)));
            post(unit, account, account == oil ? amount : -amount, values);
        }
    }
    runStatements();
    ASSERT_FALSE(files.isEmpty());
    HtmlPages pages(files, "Statements", dataPath());
    EXPECT_GT(expectSetAsTheRichText(pages, "seed " + std::to_string(GetParam())), owners / 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TypesetPages, testing::Range(1u, 9u));

// What the rich text sets otherwise than glyph by glyph in one font: combining marks, right-to-left words, letters that
// no font here has, and the Windows code page's five bytes that are no letter, alone and within words, in cells of
// their own and spanning columns. Each page is set as the rich text sets it, or left to it.
TEST(TypesetPagesText, LettersTheRichTextSetsItsOwnWayAreSetAsItSetsThemOrLeftToIt)
{
    const QString head = R"(<HTML><STYLE TYPE="text/css">
body {font: 11 Courier}
  table {border-collapse: collapse; font:12 Arial}
  td.owntot_td {border:1px solid; text-align:right; padding-left:7px; padding-right:3px; width:50%}
</STYLE><BODY>)";
    const QStringList texts{u"Cafe\u0301 Montan\u0303a"_s,
                            u"\u05E9\u05DC\u05D5\u05DD Well"_s,
                            u"Well \u0633\u0644\u0627\u0645 12"_s,
                            u"\uE000\u0378 Unit"_s,
                            u"A\x81"
                            "B\x8D"
                            "C\x8F"
                            "D\x90"
                            "E\x9D"
                            "F"_s,
                            u"\x81"_s,
                            u"\x90 \x9D"_s,
                            u"\u00A0\x8DMarch"_s,
                            u"Soft\u00ADhyphen"_s,
                            u"Next\u0085Line"_s,
                            u"\u200FRTL mark"_s};
    QString html = head;
    for (const QString& text : texts)
        html += "<page><TABLE ALIGN=\"CENTER\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"100%\" "
                "STYLE=\"font-family:Courier New; font-size:12px \">"
                "<TR><TD WIDTH=\"53%\" COLSPAN=\"2\">&nbsp;" +
                text + "</TD><TD ALIGN=\"RIGHT\" WIDTH=\"15%\">0.25000000</TD><TD ALIGN=\"RIGHT\" WIDTH=\"15%\">" +
                text +
                "</TD><TD ALIGN=\"RIGHT\" WIDTH=\"15%\">12.34</TD></TR></TABLE>"
                "<TABLE WIDTH=\"100%\"><TR><TD CLASS=\"owntot_td\">" +
                text + " Total</TD><TD CLASS=\"owntot_td\">9.50</TD></TR></TABLE><B>" + text + "</B> " + text + " of " +
                text;
    html += "</BODY></HTML>";
    const std::unique_ptr<HtmlPages> pages = HtmlPages::ofText(html);
    // The five bytes are set by the typesetter; what it does not know goes to the rich text.
    EXPECT_GE(expectSetAsTheRichText(*pages, "text"), 4);
}

}  // namespace
}  // namespace talvo
