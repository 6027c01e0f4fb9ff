#include "output/typeset/markup.h"

#include <QHash>

namespace talvo::typeset {

namespace {

Attributes parsedAttributes(QStringView text)
{
    Attributes attributes;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && text[i].isSpace()) ++i;
    };
    while (true) {
        skipSpace();
        if (i >= text.size()) break;
        const qsizetype nameStart = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != u'=') ++i;
        const QString name = text.mid(nameStart, i - nameStart).toString().toLower();
        if (name.isEmpty() || name.contains(u'"') || name.contains(u'\'')) throw Unknown();
        skipSpace();
        QString value;
        if (i < text.size() && text[i] == u'=') {
            ++i;
            skipSpace();
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                const qsizetype end = text.indexOf(quote, i);
                if (end < 0) throw Unknown();
                value = text.mid(i, end - i).toString();
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < text.size() && !text[i].isSpace()) ++i;
                value = text.mid(start, i - start).toString();
            }
        }
        if (std::any_of(attributes.items().begin(), attributes.items().end(),
                        [&](const auto& item) { return item.first == name; }))
            throw Unknown();
        attributes.insert(name, value);
    }
    return attributes;
}

}  // namespace

const Attributes& attributesOf(QStringView text)
{
    thread_local QHash<QString, Attributes> known;
    const QString key = text.toString();
    auto found = known.constFind(key);
    if (found != known.cend()) return *found;
    if (known.size() > 10'000) known.clear();
    return *known.insert(key, parsedAttributes(text));
}

std::vector<Declaration> parsedDeclarations(QStringView text)
{
    std::vector<Declaration> declarations;
    for (QStringView part : text.split(u';')) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0) throw Unknown();
        declarations.push_back(
            {part.left(colon).trimmed().toString().toLower(), part.mid(colon + 1).trimmed().toString().toLower()});
    }
    return declarations;
}

const std::vector<Declaration>& declarationsOf(const QString& text)
{
    thread_local QHash<QString, std::vector<Declaration>> known;
    auto found = known.constFind(text);
    if (found != known.cend()) return *found;
    if (known.size() > 10'000) known.clear();
    return *known.insert(text, parsedDeclarations(text));
}

std::vector<Rule> rulesOf(QStringView sheet)
{
    std::vector<Rule> rules;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = sheet.indexOf(u'{', at);
        if (open < 0) break;
        const qsizetype close = sheet.indexOf(u'}', open);
        if (close < 0) throw Unknown();
        const QString selector = sheet.mid(at, open - at).trimmed().toString().toLower();
        const qsizetype dot = selector.indexOf(u'.');
        Rule rule{dot < 0 ? selector : selector.left(dot), dot < 0 ? QString() : selector.mid(dot + 1),
                  parsedDeclarations(sheet.mid(open + 1, close - open - 1))};
        for (const QChar c : selector)
            if (!c.isLetterOrNumber() && c != u'.' && c != u'_') throw Unknown();
        rules.push_back(std::move(rule));
        at = close + 1;
    }
    if (!sheet.mid(at).trimmed().isEmpty()) throw Unknown();
    return rules;
}

double pixelsOf(const QString& value)
{
    QString number = value;
    if (number.endsWith(u"px")) number.chop(2);
    bool ok = false;
    const double pixels = number.toDouble(&ok);
    if (!ok || pixels < 0) throw Unknown();
    return pixels;
}

Length lengthOf(const QString& value)
{
    bool ok = false;
    if (value.endsWith(u'%')) {
        const double percent = value.chopped(1).toDouble(&ok);
        if (!ok) throw Unknown();
        return {Length::Percent, percent};
    }
    const double pixels = value.toDouble(&ok);
    if (!ok) throw Unknown();
    return {Length::Pixels, pixels};
}

QColor colorOf(const QString& value)
{
    const QColor color = QColor::fromString(value);
    if (!color.isValid()) throw Unknown();
    return color;
}

Qt::Alignment alignOf(const QString& value)
{
    const QString align = value.toLower();
    if (align == u"left") return Qt::AlignLeft;
    if (align == u"right") return Qt::AlignRight;
    if (align == u"center") return Qt::AlignHCenter;
    throw Unknown();
}

}  // namespace talvo::typeset
