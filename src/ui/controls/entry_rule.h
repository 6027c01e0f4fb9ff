// What a one-line box lets through as it is typed or pasted.
#pragma once

#include "base/text.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

#include <functional>

namespace talvo {

/// Line breaks and tabs within what was just pasted become one blank. Those at its end, which come with every cell
/// copied from a spreadsheet, go.
inline void joinPastedLines(QString& text, int& caret)
{
    static const QRegularExpression ending(R"([\r\n\t]+\z)"), within(R"([\r\n\t]+)");
    const QString joined = text.left(caret).remove(ending).replace(within, " ");
    text.replace(0, caret, joined);
    caret = static_cast<int>(joined.size());
}

/// `rule` may reshape the text and move the caret; false refuses the change.
inline void setEntryRule(QLineEdit& box, std::function<bool(QString& text, int& caret)> rule)
{
    struct Rule : QValidator {
        using QValidator::QValidator;
        State validate(QString& text, int& caret) const override
        {
            joinPastedLines(text, caret);
            return allows(text, caret) ? Acceptable : Invalid;
        }
        std::function<bool(QString&, int&)> allows;
    };
    auto* validator = new Rule(&box);
    validator->allows = std::move(rule);
    box.setValidator(validator);
}

/// Shows a stored text as it is, even one that could not be typed.
inline void showUnruled(QLineEdit& box, const QString& text)
{
    const QValidator* rule = box.validator();
    box.setValidator(nullptr);
    box.setText(text);
    box.setCursorPosition(0);
    box.setValidator(rule);
}

/// The books can hold it, in a field of one line.
inline bool isStorable(const QString& text)
{
    return std::ranges::all_of(text, [](QChar character) { return character >= ' ' && inCodePage(character); });
}

/// Letter by letter, so that the text keeps its length and stays in the code page.
inline QString inCapitals(QString text)
{
    for (QChar& character : text) {
        if (inCodePage(character.toUpper())) character = character.toUpper();
    }
    return text;
}

}  // namespace talvo
