// The markup of the statements' pages: tags' attributes, style rules and their values, each read as the rich text
// reads it. What is not known throws `Unknown`, and the page is laid out by the rich text instead.
#pragma once

#include "output/typeset/page_tree.h"

#include <vector>

namespace talvo::typeset {

/// Thrown where the page holds what the typesetter does not know, or needs what it does not do.
struct Unknown {};

/// A tag's attributes, by their names in small letters.
class Attributes {
public:
    bool contains(const char* name) const { return find(name) != nullptr; }
    QString value(const char* name) const
    {
        const QString* found = find(name);
        return found ? *found : QString();
    }
    void insert(const QString& name, const QString& value) { items_.emplace_back(name, value); }
    const std::vector<std::pair<QString, QString>>& items() const { return items_; }

private:
    const QString* find(const char* name) const
    {
        for (const auto& [key, value] : items_)
            if (key == QLatin1StringView(name)) return &value;
        return nullptr;
    }
    std::vector<std::pair<QString, QString>> items_;
};

/// The attributes of a tag's text after its name. The pages repeat a few dozen tags thousands of times: each is read
/// once.
const Attributes& attributesOf(QStringView text);

struct Declaration {
    QString property;
    QString value;  ///< In small letters.
};

std::vector<Declaration> parsedDeclarations(QStringView text);
/// Those of a STYLE attribute, read once for each text.
const std::vector<Declaration>& declarationsOf(const QString& text);

/// A rule of the style sheet, for an element or for the elements of one class.
struct Rule {
    QString element;
    QString className;  ///< Empty for a rule of every element of its name.
    std::vector<Declaration> declarations;
};

std::vector<Rule> rulesOf(QStringView sheet);

/// Pixels of a length such as "3px" or "0".
double pixelsOf(const QString& value);
Length lengthOf(const QString& value);
QColor colorOf(const QString& value);
Qt::Alignment alignOf(const QString& value);

}  // namespace talvo::typeset
