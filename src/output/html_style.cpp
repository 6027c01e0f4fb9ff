#include "output/html_style.h"

#include <QRegularExpression>

namespace talvo {
namespace {

/// Tags of pages that are not alike are not all kept.
constexpr qsizetype mostRemembered = 10'000;

QRegularExpression pattern(const char* text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
}

const QRegularExpression& widthAttribute()
{
    static const auto width = pattern(R"(\bwidth\s*=\s*["']?(\d+%?)["']?)");
    return width;
}

/// A size without a unit is pixels, and a border without a colour is black.
QString adaptedDeclarations(QString text)
{
    static const auto font = pattern(R"(\bfont:\s*(\d+)(?:px)?\s+([^;}"]+))");
    static const auto size = pattern(R"(\bfont-size:\s*(\d+)\s*(?=[;}"]))");
    static const auto noBorder = pattern(R"(\bborder:\s*0(?:px)?(?:\s+solid)?\s*(?=[;}"]))");
    static const auto border = pattern(R"(\bborder:\s*(\d+px)\s+solid\s*(?=[;}"]))");
    return text.replace(font, "font-size:\\1px; font-family:\\2")
        .replace(size, "font-size:\\1px")
        .replace(noBorder, "border:0px none")
        .replace(border, "border:\\1 solid black");
}

}  // namespace

HtmlStyle::HtmlStyle(const QString& rules) : rules_(adaptedDeclarations(rules))
{
    static const auto classWidth = pattern(R"(\.(\w+)\s*\{(?:[^}]*[;\s])?width:\s*(\d+%?))");
    for (const QRegularExpressionMatch& rule : classWidth.globalMatch(rules))
        widthOfClass_[rule.captured(1).toLower()] = rule.captured(2);
}

QString HtmlStyle::document(const QString& body) const
{
    static const auto tag =
        pattern(R"(<(table|tr|td|th)\b([^>]*)>|</?(?:html|body)>|<style\b[^<]*</style>|<link\b[^>]*>)");
    std::vector<QRegularExpressionMatch> tags;
    for (const QRegularExpressionMatch& match : tag.globalMatch(body)) tags.push_back(match);

    QString html = "<html><style>" + rules_ + "</style><body>";
    qsizetype copied = 0;
    int spare = 0;
    for (auto match = tags.begin(); match != tags.end(); ++match) {
        html += QStringView(body).mid(copied, match->capturedStart() - copied);
        copied = match->capturedEnd();
        if (!match->hasCaptured(1)) continue;
        const QString element = match->captured(1).toLower();
        html += adaptedTag(element, match->captured(2), std::exchange(spare, 0));
        if (element == u"tr") spare = spareWidth({match + 1, tags.end()});
    }
    return html.append(QStringView(body).mid(copied)) + "</body></html>";
}

/// A browser makes a row fill its table. Qt shrinks the table to the sum of the cells' percentages.
int HtmlStyle::spareWidth(std::span<const QRegularExpressionMatch> following) const
{
    int spare = 100;
    for (const QRegularExpressionMatch& match : following) {
        if (const QString element = match.captured(1).toLower(); element != u"td" && element != u"th") break;
        const QString width = widthOf(match.captured(2));
        if (!width.endsWith('%')) return 0;
        spare -= width.chopped(1).toInt();
    }
    return spare > 0 && spare < 100 ? spare : 0;
}

QString HtmlStyle::widthOf(const QString& attributes) const
{
    const auto known = adapted_->widths.constFind(attributes);
    if (known != adapted_->widths.cend()) return *known;
    static const auto className = pattern(R"(\bclass\s*=\s*["']?(\w+))");
    static const auto styleWidth = pattern(R"((?<![-\w])width:\s*(\d+%?))");
    QString width = widthAttribute().match(attributes).captured(1);
    if (width.isEmpty()) width = styleWidth.match(attributes).captured(1);
    if (width.isEmpty()) width = widthOfClass_.value(className.match(attributes).captured(1).toLower());
    if (adapted_->widths.size() >= mostRemembered) adapted_->widths.clear();
    adapted_->widths.insert(attributes, width);
    return width;
}

QString HtmlStyle::adaptedTag(const QString& element, QString attributes, int widening) const
{
    const QString key = element + QString::number(widening) + '<' + attributes;
    const auto known = adapted_->tags.constFind(key);
    if (known != adapted_->tags.cend()) return *known;
    static const auto span = pattern(R"(\bcolspan\s*=\s*["']?[2-9])");

    // Qt takes a width only from the attribute, and would share that of a spanning cell out evenly, whatever the
    // other rows say of those columns.
    QString width = widthOf(attributes);
    if (widening > 0) width = QString::number(width.chopped(1).toInt() + widening) + '%';
    attributes.remove(widthAttribute());
    if (!width.isEmpty() && !attributes.contains(span)) attributes += " width=\"" + width + '"';
    if (attributes.contains(':')) attributes = adaptedDeclarations(attributes);
    if (adapted_->tags.size() >= mostRemembered) adapted_->tags.clear();
    return *adapted_->tags.insert(key, '<' + element + attributes + '>');
}

}  // namespace talvo
