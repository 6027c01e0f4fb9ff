#include "output/html_style.h"

#include <QRegularExpression>

namespace talvo {

using namespace Qt::StringLiterals;

namespace {

/// Tags of pages that are not alike are not all kept.
constexpr qsizetype mostRemembered = 10'000;

constexpr QLatin1StringView rewrittenNames[] = {"table"_L1, "tr"_L1, "td"_L1, "th"_L1};
enum { table, tr, td, th };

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

/// Into `tags` the tags that the document rewrites (TABLE, TR, TD and TH with their attributes) or leaves out (HTML and
/// BODY, STYLE with its rules, LINK), in their order. Names are matched in any case and end at a word's end.
void HtmlStyle::tagsOf(QStringView body, std::vector<Tag>& tags)
{
    using typeset::isWordCharacter, typeset::startsWithWord;
    tags.clear();
    // A name ends where a word character meets another character or the end. A Kelvin sign matches a k without
    // being a word character.
    const auto named = [&](qsizetype at, QLatin1StringView name) {
        const qsizetype end = at + name.size();
        return startsWithWord(body, at, name) &&
               isWordCharacter(body[end - 1]) != (end < body.size() && isWordCharacter(body[end]));
    };
    for (qsizetype at = body.indexOf(u'<'); at >= 0; at = body.indexOf(u'<', at)) {
        Tag tag{at, -1, -1, {}};
        for (int element = 0; element < std::ssize(rewrittenNames); ++element) {
            const QLatin1StringView name = rewrittenNames[element];
            if (!named(at + 1, name)) continue;
            const qsizetype attributes = at + 1 + name.size();
            if (const qsizetype close = body.indexOf(u'>', attributes); close >= 0)
                tag = {at, close + 1, element, body.mid(attributes, close - attributes)};
            break;
        }
        if (tag.end < 0) {
            const qsizetype name = at + 1 + (at + 1 < body.size() && body[at + 1] == u'/');
            for (const QLatin1StringView wrapper : {"html"_L1, "body"_L1})
                if (startsWithWord(body, name, wrapper) && name + 4 < body.size() && body[name + 4] == u'>')
                    tag.end = name + 5;
        }
        if (tag.end < 0 && named(at + 1, "style"_L1)) {
            const qsizetype next = body.indexOf(u'<', at + 6);
            if (startsWithWord(body, next, "</style>"_L1)) tag.end = next + 8;
        }
        if (tag.end < 0 && named(at + 1, "link"_L1)) {
            if (const qsizetype close = body.indexOf(u'>', at + 5); close >= 0) tag.end = close + 1;
        }
        if (tag.end < 0) {
            ++at;
            continue;
        }
        tags.push_back(tag);
        at = tag.end;
    }
}

QString HtmlStyle::document(const QString& body) const
{
    thread_local std::vector<Tag> tags;
    tagsOf(body, tags);
    QString html;
    html.reserve(body.size() + body.size() / 4 + rules_.size() + 64);
    html.append(u"<html><style>").append(rules_).append(u"</style><body>");
    qsizetype copied = 0;
    int spare = 0;
    for (auto tag = tags.begin(); tag != tags.end(); ++tag) {
        html.append(QStringView(body).mid(copied, tag->start - copied));
        copied = tag->end;
        if (tag->element < 0) continue;
        html.append(adaptedTag(tag->element, tag->attributes, std::exchange(spare, 0)));
        if (tag->element == tr) spare = spareWidth({tag + 1, tags.end()});
    }
    return html.append(QStringView(body).mid(copied)).append(u"</body></html>");
}

/// A browser makes a row fill its table. Qt shrinks the table to the sum of the cells' percentages.
int HtmlStyle::spareWidth(std::span<const Tag> following) const
{
    int spare = 100;
    for (const Tag& tag : following) {
        if (tag.element != td && tag.element != th) break;
        const QString width = widthOf(tag.attributes);
        if (!width.endsWith('%')) return 0;
        spare -= QStringView(width).chopped(1).toInt();
    }
    return spare > 0 && spare < 100 ? spare : 0;
}

QString HtmlStyle::widthOf(QStringView attributes) const
{
    if (const QString* known = adapted_->widths.find(attributes)) return *known;
    static const auto className = pattern(R"(\bclass\s*=\s*["']?(\w+))");
    static const auto styleWidth = pattern(R"((?<![-\w])width:\s*(\d+%?))");
    const QString text = attributes.toString();
    QString width = widthAttribute().match(text).captured(1);
    if (width.isEmpty()) width = styleWidth.match(text).captured(1);
    if (width.isEmpty()) width = widthOfClass_.value(className.match(text).captured(1).toLower());
    if (adapted_->widths.size() >= mostRemembered) adapted_->widths.clear();
    adapted_->widths.insert(text, width);
    return width;
}

const QString& HtmlStyle::adaptedTag(int element, QStringView attributes, int widening) const
{
    typeset::ByText<QString>& tags = adapted_->tags[element * 100 + widening];
    if (const QString* known = tags.find(attributes)) return *known;
    static const auto span = pattern(R"(\bcolspan\s*=\s*["']?[2-9])");

    // Qt takes a width only from the attribute, and would share that of a spanning cell out evenly, whatever the
    // other rows say of those columns.
    QString width = widthOf(attributes);
    if (widening > 0) width = QString::number(width.chopped(1).toInt() + widening) + '%';
    QString adapted = attributes.toString();
    adapted.remove(widthAttribute());
    if (!width.isEmpty() && !adapted.contains(span)) adapted += " width=\"" + width + '"';
    if (adapted.contains(':')) adapted = adaptedDeclarations(adapted);
    if (adapted_->tagCount >= mostRemembered) {
        for (typeset::ByText<QString>& kept : adapted_->tags) kept.clear();
        adapted_->tagCount = 0;
    }
    ++adapted_->tagCount;
    QString tag = u'<' + rewrittenNames[element];
    tag.append(adapted).append(u'>');
    return tags.insert(attributes, std::move(tag));
}

}  // namespace talvo
