/*
 * Lists the file kinds of the export and writes a cursor's rows as one of them. A path is split
 * into folder and name, and then the kind decides the way: tables go straight from the rows to the
 * table writer, while the other kinds are first built whole in memory and then put in place in one
 * step. The list of kinds is shared, built on first use and not changed afterwards.
 */
#include "output/export/export_kinds.h"

#include "output/export/export_files.h"
#include "xbase/tables/table_export.h"

#include <QFileInfo>

namespace talvo {

const std::vector<ExportType>& exportTypes()
{
    using enum ExportKind;
    // The rows must stand in the order of the enumerators, because exportType uses the kind's
    // value as an index: Excel5 has the value 4 and so finds the fifth row. A row out of place
    // would give another kind's texts and extension.
    static const std::vector<ExportType> types{
        {Table2x, "xBase 2.x Table (DBF)", "DBF", "DBF", "xBase 2.x Table (DBF)"},
        {TableOlder, "xBase Table, Older Layout (DBF)", "DBF", "DBF", "xBase Table, Older Layout (DBF)"},
        {DBase4, "dBASE IV (DBF)", "DBF", "DBF", "dBASE IV (DBF)"},
        {Delimited, "Delimited Text (TXT)", "TXT", "TXT", "Delimited Text"},
        {Excel5, "Microsoft Excel 5.0 (XLS)", "XL5", "XLS", "Microsoft Excel 5.0 (XLS)"},
        {Excel2, "Microsoft Excel 2.0 3.0 4.0 (XLS)", "XLS", "XLS", "Microsoft Excel 2.0 3.0 4.0 (XLS)"},
        {Lotus2, "Lotus 1-2-3 2.x (WK1)", "WK1", "WK1", "Lotus 1-2-3 2.x (WK1)"},
        {Lotus1A, "Lotus 1-2-3 1-A (WKS)", "WKS", "WKS", "Lotus 1-2-3 1-A (WKS)"},
        {Symphony110, "Symphony 1.10 (WR1)", "WR1", "WR1", "Symphony 1.10 (WR1)"},
        {Symphony101, "Symphony 1.01 (WRK)", "WRK", "WRK", "Symphony 1.01 (WRK)"},
        {Multiplan, "Multiplan 4.01 (MOD)", "MOD", "MOD", "Multiplan 4.01 (MOD)"},
        {Dif, "Data Interchange Format (DIF)", "DIF", "DIF", "Data Interchange Format (DIF)"},
        {Sdf, "System Data Format (SDF)", "SDF", "SDF", "System Data Format (SDF)"},
        {Sylk, "Symbolic Link Format (SYLK)", "SYLK", "SYLK", "Symbolic Link Format (SYLK)"},
    };
    return types;
}

const ExportType& exportType(ExportKind kind)
{
    // A value outside the list makes at() throw std::out_of_range.
    return exportTypes().at(static_cast<size_t>(kind));
}

namespace {

// Delimited and SDF text read the rows directly, since they need the fields; the other kinds built
// here start from a sheet of cells. The table kinds give no bytes, and writeExport handles them
// before it comes here.
QByteArray fileOf(const Cursor& rows, ExportKind kind, QChar delimiter)
{
    using enum ExportKind;
    // Without a default, compilers can warn when a new kind has no case.
    switch (kind) {
    case Delimited: return delimitedFile(rows, delimiter);
    case Sdf: return sdfFile(rows);
    case Excel5: return excel5File(sheetOf(rows));
    case Excel2: return excel2File(sheetOf(rows));
    case Lotus2: return lotusFile(sheetOf(rows), LotusVersion::Release2);
    case Lotus1A: return lotusFile(sheetOf(rows), LotusVersion::Release1A);
    case Symphony110: return lotusFile(sheetOf(rows), LotusVersion::Symphony110);
    case Symphony101: return lotusFile(sheetOf(rows), LotusVersion::Symphony101);
    case Multiplan: return multiplanFile(sheetOf(rows));
    case Dif: return difFile(sheetOf(rows));
    case Sylk: return sylkFile(sheetOf(rows));
    case Table2x:
    case TableOlder:
    case DBase4: break;
    }
    return {};
}

}  // namespace

void writeExport(const HeldFolder& folder, const QString& name, const Cursor& rows, ExportKind kind, QChar delimiter)
{
    using enum ExportKind;
    switch (kind) {
    case Table2x: return writeTableFile(folder, name, rows.schema(), {rows.begin(), rows.end()}, TableLayout::TwoX);
    case TableOlder:
    case DBase4: return writeTableFile(folder, name, rows.schema(), {rows.begin(), rows.end()}, TableLayout::Older);
    default: {
        // The bytes are complete before the folder is touched, so an error while building them
        // leaves an existing file as it was.
        const QByteArray bytes = fileOf(rows, kind, delimiter);
        replaceWhole(folder, name, {bytes.constData(), static_cast<size_t>(bytes.size())});
    }
    }
}

void writeExport(const QString& path, const Cursor& rows, ExportKind kind, QChar delimiter)
{
    // A relative path is taken from the current directory.
    const QFileInfo file(path);
    writeExport(HeldFolder::reached(file.absolutePath()), file.fileName(), rows, kind, delimiter);
}

}  // namespace talvo
