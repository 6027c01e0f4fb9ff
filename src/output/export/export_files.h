// The export's file kinds, each made in a file of its own: the bytes of a whole file of that kind.
#pragma once

#include "output/export/cells.h"

namespace talvo {

/// The worksheet files of the 1-2-3 and Symphony families, told apart by the version in their first record.
enum class LotusVersion { Release1A, Release2, Symphony101, Symphony110 };

QByteArray lotusFile(const Sheet& sheet, LotusVersion version);
/// The worksheet of Excel 2.0, which 3.0 and 4.0 read as well.
QByteArray excel2File(const Sheet& sheet);
/// A workbook of one sheet in the layout of Excel 5.0, inside a compound document.
QByteArray excel5File(const Sheet& sheet);
QByteArray difFile(const Sheet& sheet);
QByteArray sylkFile(const Sheet& sheet);
/// Multiplan's own symbolic link form, which it loads as a sheet.
QByteArray multiplanFile(const Sheet& sheet);

/// Each field at its full width, without separators or headings.
QByteArray sdfFile(const Cursor& rows);
/// Texts in double quotes; no headings.
QByteArray delimitedFile(const Cursor& rows, QChar delimiter);

/// The bytes of one stream named `name` inside a compound document.
std::string compoundDocument(const QString& name, const std::string& stream);

}  // namespace talvo
