/*
 * Runs outside programs for the tests and hands back their output as text; the sheet and table
 * readers both go through outputOf.
 */
#include "support/programs.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {

QString sourcePath(const QString& relative)
{
    return TALVO_SOURCE_DIR "/" + relative;
}

// A failure, or a run of over 120 seconds, is recorded with EXPECT_TRUE, so the test goes on and
// gets whatever was printed.
QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(120'000);
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// ssconvert picks the format from the ".csv" ending.
QString sheetAsCsv(const QString& path)
{
    const QTemporaryDir folder;
    const QString csv = folder.filePath("sheet.csv");
    outputOf("ssconvert", {path, csv});
    QFile file(csv);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Strict decoding makes the script fail on a byte outside the table's encoding, which outputOf
// then reports.
QString tableAsText(const QString& path)
{
    return outputOf("/usr/bin/python3", {"-X", "utf8", "-c", R"(
import dbfread, sys
table = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
print(hex(table.header.dbversion), [(f.name, f.type, f.length) for f in table.fields])
for r in table:
    print('|'.join(v.decode('cp1252') if isinstance(v, bytes) else str(v) for v in r.values()))
)",
                                         path});
}

}  // namespace talvo
