// Where layouts are kept, and how one is made from another.
//
// A layout is looked for in the program directory's "_Reports", where an installation keeps its own; then in its
// "Reports"; then, for a program that runs where it was built, in the source tree.
#pragma once

#include "base/decimal.h"

#include <QJsonObject>

namespace talvo {

/// The folders where layouts are looked for, in that order.
QStringList layoutFolders(const QString& programDirectory);

/// `name` with its ".frx", unless it has an extension.
QString layoutFileName(const QString& name);
bool layoutExists(const QString& programDirectory, const QString& name);

/// The layout, whole: what it extends is merged in. Throws `Error` when it is missing or is no layout of ours.
QJsonObject readLayout(const QString& programDirectory, const QString& name);
/// One file as it stands.
QJsonObject readLayoutFile(const QString& path);

/// `layout` with `changes`, by the rules of "extends". For what is chosen at run time, such as a label sheet.
QJsonObject amendLayout(QJsonObject layout, const QJsonObject& changes);

/// The installation's own copy of the layout in "_Reports", for the user to edit; made from the standard one first
/// when there is none.
QString ownLayoutCopy(const QString& programDirectory, const QString& name);

/// Gives the layout this left margin for every later run on this installation. The change is kept in "_Reports", so
/// it outlasts a new version of the layout.
void setLayoutMargin(const QString& programDirectory, const QString& name, const Decimal& inches);

}  // namespace talvo
