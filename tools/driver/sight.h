// What a person sees on the screen, and how they would name it.
#pragma once

#include <QStringList>

#include <vector>

class QAbstractItemView;
class QWidget;

namespace talvo::sight {

/// Without access-key marks, surrounding blanks, and a closing ":" or "...".
QString plain(QString caption);

/// The dialog on top, else the form in front, else the main window. Null when nothing is on screen.
QWidget* frontWindow();

/// The visible widgets of `window` that go by `name`: by their label, caption, accessible name or tip.
std::vector<QWidget*> named(QWidget& window, const QString& name);
/// The widget of a field that takes the keys.
QWidget& editorOf(QWidget& field);
/// The name that `widget` goes by; empty when it has none.
QString nameOf(const QWidget& widget);
QString textOf(QWidget& field);

std::vector<QAbstractItemView*> gridsOf(QWidget& window);
/// Of the columns in view, with their numbers in the model.
std::vector<std::pair<QString, int>> columnsOf(const QAbstractItemView& grid);
/// A ticked cell reads "[x]" and an unticked one "[ ]".
QString cellText(const QAbstractItemView& grid, int row, int column);
QStringList rowTexts(const QAbstractItemView& grid, int row);

/// The text of `window` if it is a message box or an error form; else null.
QString messageOf(const QWidget* window);
/// One line for each label, field, button and grid row of `window`.
QString describe(QWidget& window);
/// The labels, buttons, captions and column headings of `window` that are too narrow for their text.
QStringList clipped(QWidget& window);

}  // namespace talvo::sight
