// Hands bytes to a CUPS printer untouched, for dot-matrix printers that take control codes and use their own font.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

/// An empty `printer` is the default one. Throws `Error` unless the job was queued.
void printRaw(const QString& printer, const QByteArray& bytes);

}  // namespace talvo
