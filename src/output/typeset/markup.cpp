/*
 * Turns the text of tags, style attributes and style sheets into typed values. Text that cannot be
 * split into names and values throws `Unknown`, whereas a single value that cannot be converted
 * mostly just leaves its `Read` empty. `attributesOf` builds an `Attributes`, which passes its
 * style on to `declarationsOf`; style sheets go through `rulesOf`, and both end in
 * `parsedDeclarations`. Results are remembered by their text in stores that each thread has for
 * itself, so no locks are needed.
 */
#include "output/typeset/markup.h"

#include "output/typeset/string_keys.h"

#include <algorithm>

namespace talvo::typeset {

using namespace Qt::StringLiterals;

namespace {

/// Tags and texts of pages that are not alike are not all kept.
constexpr qsizetype mostRemembered = 10'000;

// Only `Unknown` is caught. One unreadable value thus does not stop the rest of the tag from being
// read.
template <typename T>
Read<T> readOr(const auto& read)
{
    try {
        return {read()};
    } catch (const Unknown&) {
        return {};
    }
}

/// Whether `name` is `known`, which is in small letters, in any case.
bool isNamed(QStringView name, QLatin1StringView known)
{
    if (name.size() != known.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const char16_t k = char16_t(known[i].unicode());
        if (c != k && !(c >= u'A' && c <= u'Z' && c + (u'a' - u'A') == k)) return false;
    }
    return true;
}

// `name` must already be in small letters. The list has to keep the order of `Attributes::Name`,
// because the index found is cast to it; `Count` means not found.
Attributes::Name attributeNamed(QStringView name)
{
    static constexpr QLatin1StringView names[] = {"align"_L1,       "alt"_L1,         "bgcolor"_L1, "border"_L1,
                                                  "cellpadding"_L1, "cellspacing"_L1, "class"_L1,   "color"_L1,
                                                  "colspan"_L1,     "height"_L1,      "rowspan"_L1, "src"_L1,
                                                  "style"_L1,       "valign"_L1,      "width"_L1};
    for (int i = 0; i < Attributes::Count; ++i)
        if (name == names[i]) return Attributes::Name(i);
    return Attributes::Count;
}

}  // namespace

ElementName elementNamed(QStringView name)
{
    // A name with letters beyond ASCII is compared as Unicode writes it in small letters.
    QString lowered;
    // `name` then points into `lowered`, which therefore has to live until the search is over.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        name = lowered = name.toString().toLower();
    static constexpr std::pair<QLatin1StringView, ElementName> names[] = {
        {"html"_L1, ElementName::Html},  {"body"_L1, ElementName::Body}, {"b"_L1, ElementName::B},
        {"i"_L1, ElementName::I},        {"font"_L1, ElementName::Font}, {"br"_L1, ElementName::Br},
        {"img"_L1, ElementName::Img},    {"div"_L1, ElementName::Div},   {"table"_L1, ElementName::Table},
        {"tr"_L1, ElementName::Tr},      {"td"_L1, ElementName::Td},     {"th"_L1, ElementName::Th},
        {"style"_L1, ElementName::Style}};
    for (const auto& [known, element] : names)
        if (isNamed(name, known)) return element;
    return ElementName::Other;
}

// First splits the text into names and values, then converts the known values once, so that a
// remembered tag costs no more parsing.
Attributes::Attributes(QStringView text)
{
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && text[i].isSpace()) ++i;
    };
    std::vector<QString> names;
    while (true) {
        skipSpace();
        if (i >= text.size()) break;
        const qsizetype nameStart = i;
        while (i < text.size() && !text[i].isSpace() && text[i] != u'=') ++i;
        const QString name = text.mid(nameStart, i - nameStart).toString().toLower();
        // The name is empty where an `=` has nothing before it; a quote in it means that the
        // quoting is out of step.
        if (name.isEmpty() || name.contains(u'"') || name.contains(u'\'')) throw Unknown();
        skipSpace();
        QString value;
        // Space around the `=` is allowed. A name without one still counts as present, with an
        // empty value.
        if (i < text.size() && text[i] == u'=') {
            ++i;
            skipSpace();
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                // Only the same kind of quote ends the value, so the other kind may stand inside
                // it.
                const qsizetype end = text.indexOf(quote, i);
                if (end < 0) throw Unknown();
                value = text.mid(i, end - i).toString();
                i = end + 1;
            } else {
                // An unquoted value ends only at white space, so `width= height=5` gives `width`
                // the value `height=5`.
                const qsizetype start = i;
                while (i < text.size() && !text[i].isSpace()) ++i;
                value = text.mid(start, i - start).toString();
            }
        }
        // A repeated name rejects the whole tag, even one that is not known, which is why all
        // names are collected. They are in small letters by now, so `WIDTH` repeats `width`.
        if (std::find(names.begin(), names.end(), name) != names.end()) throw Unknown();
        names.push_back(name);
        if (const Name known = attributeNamed(name); known == Count) {
            others_ = true;
        } else {
            // The bit tells an attribute with an empty value from one that is absent.
            present_ |= 1u << known;
            values_[known] = std::move(value);
        }
    }
    className_ = values_[Class].toLower();
    valignTop_ = values_[Valign].toLower() == u"top";
    // Absent attributes pass through the same conversions as present ones. Their empty text is
    // refused by each converter, so they too end up as empty reads.
    align_ = readOr<Qt::Alignment>([&] { return alignOf(values_[Align]); });
    const Name pixels[] = {Border, Cellpadding, Cellspacing};
    for (int p = 0; p < 3; ++p) pixels_[p] = readOr<double>([&] { return pixelsOf(values_[pixels[p]]); });
    width_ = readOr<Length>([&] { return lengthOf(values_[Width]); });
    // `Width` is read a second time here, as a whole number: `50` gives both a length and a
    // number, `50%` only a length.
    const Name numbers[] = {Colspan, Rowspan, Width, Height};
    for (int n = 0; n < 4; ++n) {
        bool ok = false;
        const int number = values_[numbers[n]].toInt(&ok);
        if (ok) numbers_[n] = {number};
    }
    colors_[0] = readOr<QColor>([&] { return colorOf(values_[Color]); });
    colors_[1] = readOr<QColor>([&] { return colorOf(values_[Bgcolor]); });
    // The pointer stays null for a style that cannot be split as well as for a missing one; an
    // empty style gives an empty list.
    if (contains(Style))
        declarations_ = readOr<std::shared_ptr<const std::vector<Declaration>>>([&] {
                            return declarationsOf(values_[Style]);
                        }).value.value_or(nullptr);
}

// The reference points into the thread's store and holds only until a later call clears it, so
// copy what must last longer. A text that throws is not remembered.
const Attributes& attributesOf(QStringView text)
{
    thread_local ByText<Attributes> known;
    if (const auto* found = known.find(text)) return *found;
    Attributes read(text);
    if (known.size() > mostRemembered) known.clear();
    return known.insert(text, std::move(read));
}

// Expects both texts in small letters, as `parsedDeclarations` passes them. The parameters hide
// the members of the same name and have been moved from, hence `this->` throughout.
Declaration::Declaration(QString property, QString value) : property(std::move(property)), value(std::move(value))
{
    const QString& name = this->property;
    if (name == u"font-size") {
        what = FontSize;
        if (this->value.endsWith(u"px")) {
            sizeKind = SizeInPixels;
            pixels = readOr<double>([&] { return pixelsOf(this->value); });
        } else if (this->value.endsWith(u"pt")) {
            sizeKind = SizeInPoints;
            points = this->value.chopped(2).toDouble();
        }
    } else if (name == u"font-family") {
        what = FontFamily;
        // Only the double quotes go; a list of families keeps its commas.
        family = QString(this->value).remove(u'"');
    } else if (name == u"font-weight") {
        what = FontWeight;
    } else if (name == u"text-align") {
        what = TextAlign;
        align = readOr<Qt::Alignment>([&] { return alignOf(this->value); });
    } else if (name == u"border-collapse") {
        what = BorderCollapse;
    } else if (name == u"width") {
        what = Width;
    } else if (name == u"border") {
        what = Border;
        // `1px solid black` gives width 1 and `Solid`, `0 none` gives width 0 and `NoBorder`;
        // another style or colour leaves `border` as it was. `value(0)` yields an empty text when
        // there are no parts, which `pixelsOf` refuses.
        const QStringList parts = this->value.split(u' ', Qt::SkipEmptyParts);
        borderWidth = readOr<double>([&] { return pixelsOf(parts.value(0)); });
        if (parts.size() >= 2 && parts[1] == u"solid" &&
            (parts.size() == 2 || (parts.size() == 3 && parts[2] == u"black")))
            border = Solid;
        else if (parts.size() == 2 && parts[1] == u"none")
            border = NoBorder;
    } else if (name.startsWith(u"padding-")) {
        // Skips the 8 characters of `padding-`. This branch must stay ahead of the next one, whose
        // shorter prefix matches these names too.
        const QStringView side = QStringView(name).mid(8);
        what = side == u"top"      ? PaddingTop
               : side == u"right"  ? PaddingRight
               : side == u"bottom" ? PaddingBottom
               : side == u"left"   ? PaddingLeft
                                   : PaddingOfNoSide;
        pixels = readOr<double>([&] { return pixelsOf(this->value); });
    } else if (name.startsWith(u"padding")) {
        what = Padding;
    }
}

// Empty parts are skipped, so a closing `;` does no harm, but one part without a colon rejects the
// whole text. Only the first colon divides: `Font-Size: 12PX;` gives `font-size` and `12px`.
std::vector<Declaration> parsedDeclarations(QStringView text)
{
    std::vector<Declaration> declarations;
    for (QStringView part : text.split(u';')) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0) throw Unknown();
        declarations.emplace_back(part.left(colon).trimmed().toString().toLower(),
                                  part.mid(colon + 1).trimmed().toString().toLower());
    }
    return declarations;
}

// Callers share ownership, so their list outlives a clearing of the store.
std::shared_ptr<const std::vector<Declaration>> declarationsOf(QStringView text)
{
    thread_local ByText<std::shared_ptr<const std::vector<Declaration>>> known;
    if (const auto* found = known.find(text)) return *found;
    auto read = std::make_shared<const std::vector<Declaration>>(parsedDeclarations(text));
    if (known.size() > mostRemembered) known.clear();
    return known.insert(text, std::move(read));
}

// Each pass takes the text up to the next `{` as the selector and the text up to the following `}`
// as its declarations.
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
        // `td.num` is split into element `td` and class `num`; `.num` has an empty element.
        const qsizetype dot = selector.indexOf(u'.');
        Rule rule{dot < 0 ? selector : selector.left(dot), dot < 0 ? QString() : selector.mid(dot + 1),
                  parsedDeclarations(sheet.mid(open + 1, close - open - 1))};
        // Lists, descendants and ids, such as `td, th`, `tr td` or `#x`, contain other characters
        // and reject the whole sheet.
        for (const QChar c : selector)
            if (!c.isLetterOrNumber() && c != u'.' && c != u'_') throw Unknown();
        // `Other` stands both for no element and for an unknown one; `rule.element` tells them
        // apart.
        rule.name = rule.element.isEmpty() ? ElementName::Other : elementNamed(rule.element);
        rules.push_back(std::move(rule));
        at = close + 1;
    }
    // Anything but white space after the last rule is refused, as is a sheet of text without
    // braces.
    if (!sheet.mid(at).trimmed().isEmpty()) throw Unknown();
    return rules;
}

std::shared_ptr<const std::vector<Rule>> knownRulesOf(QStringView sheet)
{
    thread_local ByText<std::shared_ptr<const std::vector<Rule>>> known;
    if (const auto* found = known.find(sheet)) return *found;
    auto read = std::make_shared<const std::vector<Rule>>(rulesOf(sheet));
    if (known.size() > 100) known.clear();
    return known.insert(sheet, std::move(read));
}

// The unit is optional, so `3` and `3px` both give 3, while `3pt` and negative numbers throw.
double pixelsOf(const QString& value)
{
    QString number = value;
    if (number.endsWith(u"px")) number.chop(2);
    bool ok = false;
    const double pixels = number.toDouble(&ok);
    if (!ok || pixels < 0) throw Unknown();
    return pixels;
}

// `50%` gives 50 percent and `50` gives 50 pixels. Unlike `pixelsOf`, this refuses `50px` and lets
// negative numbers through.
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

// Lowers the case itself because attribute values arrive as they were written, unlike those of
// declarations.
Qt::Alignment alignOf(const QString& value)
{
    const QString align = value.toLower();
    if (align == u"left") return Qt::AlignLeft;
    if (align == u"right") return Qt::AlignRight;
    if (align == u"center") return Qt::AlignHCenter;
    throw Unknown();
}

}  // namespace talvo::typeset
