#include "output/html_style.h"

#include <QRegularExpression>

namespace talvo {
namespace {

QRegularExpression pattern(const char* text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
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
        pattern(R"(<(table|td|th)\b([^>]*)>|</?(?:html|body)>|<style\b[^<]*</style>|<link\b[^>]*>)");
    QString html = "<html><style>" + rules_ + "</style><body>";
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : tag.globalMatch(body)) {
        html += QStringView(body).mid(copied, match.capturedStart() - copied);
        if (match.hasCaptured(1)) html += adaptedTag(match.captured(1).toLower(), match.captured(2));
        copied = match.capturedEnd();
    }
    return html.append(QStringView(body).mid(copied)) + "</body></html>";
}

QString HtmlStyle::adaptedTag(const QString& element, QString attributes) const
{
    static const auto className = pattern(R"(\bclass\s*=\s*["']?(\w+))");
    static const auto styleWidth = pattern(R"((?<![-\w])width:\s*(\d+%?))");
    static const auto width = pattern(R"(\bwidth\s*=\s*["']?\d+%?["']?)");
    static const auto span = pattern(R"(\bcolspan\s*=\s*["']?[2-9])");

    if (attributes.contains(span)) {
        attributes.remove(width);  // Qt would share it out evenly, whatever the other rows say of those columns.
    } else if (!attributes.contains(width)) {
        // Qt takes a width only from the attribute.
        QString styled = styleWidth.match(attributes).captured(1);
        if (styled.isEmpty()) styled = widthOfClass_.value(className.match(attributes).captured(1).toLower());
        if (!styled.isEmpty()) attributes += " width=\"" + styled + '"';
    }
    if (attributes.contains(':')) attributes = adaptedDeclarations(attributes);
    return '<' + element + attributes + '>';
}

}  // namespace talvo
