// The writers of the export's file kinds, each in a file of its own. Each replaces whatever is at `path`.
#pragma once

#include "output/export/cells.h"

namespace talvo {

/// The worksheet files of the 1-2-3 and Symphony families, told apart by the version in their first record.
enum class LotusVersion { Release1A, Release2, Symphony101, Symphony110 };

void writeLotus(const QString& path, const Sheet& sheet, LotusVersion version);
/// The worksheet of Excel 2.0, which 3.0 and 4.0 read as well.
void writeExcel2(const QString& path, const Sheet& sheet);
/// A workbook of one sheet in the layout of Excel 5.0, inside a compound document.
void writeExcel5(const QString& path, const Sheet& sheet);
void writeDif(const QString& path, const Sheet& sheet);
void writeSylk(const QString& path, const Sheet& sheet);
/// Multiplan's own symbolic link form, which it loads as a sheet.
void writeMultiplan(const QString& path, const Sheet& sheet);

/// Each field at its full width, without separators or headings.
void writeSdf(const QString& path, const Cursor& rows);
/// Texts in double quotes; no headings.
void writeDelimited(const QString& path, const Cursor& rows, QChar delimiter);

/// The bytes of one stream named `name` inside a compound document.
std::string compoundDocument(const QString& name, const std::string& stream);

}  // namespace talvo
