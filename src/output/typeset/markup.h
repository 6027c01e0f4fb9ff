// The markup of the statements' pages: tags' attributes, style rules and their values, each read as the rich text
// reads it. What is not known throws `Unknown`, and the page is laid out by the rich text instead.
#pragma once

#include "output/typeset/page_tree.h"

#include <memory>
#include <vector>

namespace talvo::typeset {

/// Thrown where the page holds what the typesetter does not know, or needs what it does not do.
struct Unknown {};

/// The elements that pages may hold; any other is `Other`.
enum class ElementName : unsigned char { None, Html, Body, B, I, Font, Br, Img, Div, Table, Tr, Td, Th, Style, Other };

/// A tag's or a selector's element, its name compared in any case.
ElementName elementNamed(QStringView name);

/// A value read once, or why it cannot be.
template <typename T>
struct Read {
    std::optional<T> value;
    const T& operator*() const
    {
        if (!value) throw Unknown();
        return *value;
    }
};

struct Declaration;

/// A tag's attributes, by their names in small letters, and their values read as the tags use them.
class Attributes {
public:
    enum Name : unsigned char {
        Align,
        Alt,
        Bgcolor,
        Border,
        Cellpadding,
        Cellspacing,
        Class,
        Color,
        Colspan,
        Height,
        Rowspan,
        Src,
        Style,
        Valign,
        Width,
        Count
    };
    using Names = unsigned;
    static constexpr Names of(std::initializer_list<Name> names)
    {
        Names all = 0;
        for (const Name name : names) all |= 1u << name;
        return all;
    }

    explicit Attributes(QStringView text);

    bool contains(Name name) const { return present_ & (1u << name); }
    const QString& value(Name name) const { return values_[name]; }
    /// Throws where an attribute is not among `known`.
    void only(Names known) const
    {
        if (others_ || (present_ & ~known)) throw Unknown();
    }

    // The values as the tags read them.
    const QString& className() const { return className_; }  ///< In small letters.
    bool valignTop() const { return valignTop_; }
    const Read<Qt::Alignment>& align() const { return align_; }
    const Read<double>& pixels(Name name) const { return pixels_[name == Border ? 0 : name == Cellpadding ? 1 : 2]; }
    const Read<Length>& width() const { return width_; }
    const Read<int>& number(Name name) const
    {
        return numbers_[name == Colspan ? 0 : name == Rowspan ? 1 : name == Width ? 2 : 3];
    }
    const Read<QColor>& color(Name name) const { return colors_[name == Color ? 0 : 1]; }
    /// Those of its STYLE.
    const std::vector<Declaration>& declarations() const
    {
        if (!declarations_) throw Unknown();
        return *declarations_;
    }

private:
    QString values_[Count];
    Names present_ = 0;
    bool others_ = false;
    QString className_;
    bool valignTop_ = false;
    Read<Qt::Alignment> align_;
    Read<double> pixels_[3];  ///< BORDER, CELLPADDING, CELLSPACING.
    Read<Length> width_;
    Read<int> numbers_[4];  ///< COLSPAN, ROWSPAN, WIDTH, HEIGHT as whole numbers.
    Read<QColor> colors_[2];
    std::shared_ptr<const std::vector<Declaration>> declarations_;
};

/// The attributes of a tag's text after its name. The pages repeat a few dozen tags thousands of times: each is read
/// once.
const Attributes& attributesOf(QStringView text);

struct Declaration {
    enum Property : unsigned char {
        FontSize,
        FontFamily,
        FontWeight,
        TextAlign,
        BorderCollapse,
        Width,
        Border,
        PaddingTop,
        PaddingRight,
        PaddingBottom,
        PaddingLeft,
        PaddingOfNoSide,  ///< A padding- of a side not known.
        Padding,          ///< Any other that begins so.
        Other
    };

    QString property;
    QString value;  ///< In small letters.

    // Read once from the two above.
    Property what = Other;
    Read<double> pixels;  ///< The value as pixels.
    enum { NoSize, SizeInPixels, SizeInPoints } sizeKind = NoSize;
    double points = 0;
    QString family;  ///< Without its quotes.
    Read<Qt::Alignment> align;
    enum { NotABorder, Solid, NoBorder } border = NotABorder;
    Read<double> borderWidth;

    Declaration(QString property, QString value);
};

std::vector<Declaration> parsedDeclarations(QStringView text);
/// Those of a STYLE attribute, read once for each text.
std::shared_ptr<const std::vector<Declaration>> declarationsOf(QStringView text);

/// A rule of the style sheet, for an element or for the elements of one class.
struct Rule {
    QString element;
    QString className;  ///< Empty for a rule of every element of its name.
    std::vector<Declaration> declarations;
    ElementName name = ElementName::Other;
};

std::vector<Rule> rulesOf(QStringView sheet);
/// Those of a style sheet, read once for each text.
std::shared_ptr<const std::vector<Rule>> knownRulesOf(QStringView sheet);

/// Pixels of a length such as "3px" or "0".
double pixelsOf(const QString& value);
Length lengthOf(const QString& value);
QColor colorOf(const QString& value);
Qt::Alignment alignOf(const QString& value);

}  // namespace talvo::typeset
