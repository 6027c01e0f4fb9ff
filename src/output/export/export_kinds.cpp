#include "output/export/export_kinds.h"

#include "output/export/export_files.h"
#include "xbase/table_export.h"

namespace talvo {

const std::vector<ExportType>& exportTypes()
{
    using enum ExportKind;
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
    return exportTypes().at(static_cast<size_t>(kind));
}

void writeExport(const QString& path, const Cursor& rows, ExportKind kind, QChar delimiter)
{
    using enum ExportKind;
    switch (kind) {
    case Table2x: return writeTableFile(path, rows.schema(), {rows.begin(), rows.end()}, TableLayout::TwoX);
    case TableOlder:
    case DBase4: return writeTableFile(path, rows.schema(), {rows.begin(), rows.end()}, TableLayout::Older);
    case Delimited: return writeDelimited(path, rows, delimiter);
    case Sdf: return writeSdf(path, rows);
    case Excel5: return writeExcel5(path, sheetOf(rows));
    case Excel2: return writeExcel2(path, sheetOf(rows));
    case Lotus2: return writeLotus(path, sheetOf(rows), LotusVersion::Release2);
    case Lotus1A: return writeLotus(path, sheetOf(rows), LotusVersion::Release1A);
    case Symphony110: return writeLotus(path, sheetOf(rows), LotusVersion::Symphony110);
    case Symphony101: return writeLotus(path, sheetOf(rows), LotusVersion::Symphony101);
    case Multiplan: return writeMultiplan(path, sheetOf(rows));
    case Dif: return writeDif(path, sheetOf(rows));
    case Sylk: return writeSylk(path, sheetOf(rows));
    }
}

}  // namespace talvo
