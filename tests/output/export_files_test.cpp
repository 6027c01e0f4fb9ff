// Each kind of export file is read back by a program that has nothing of ours: Gnumeric's ssconvert for the sheets
// and interchange files, dbfread for the tables.
#include "output/export/export_kinds.h"
#include "support/programs.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace talvo {
namespace {

namespace row {
// The sizes given here return in the expected texts. 5, 30 and 12 are field widths in the tables
// and in the SDF lines, and the 2 decimals of balance make 1234.5 come out as 1234.50 in the text
// files. The columns without a number get 8, 1, 11 and 10 from their type.
constexpr Column<QString> number{"number", 5};
constexpr Column<QString> name{"name", 30};
constexpr Column<Decimal> balance{"balance", 12, 2};
constexpr Column<QDate> since{"since"};
constexpr Column<bool> active{"active"};
constexpr Column<int> visits{"visits"};
constexpr Column<QString> note{"note", memo};
}  // namespace row

class ExportFiles : public testing::Test {
protected:
    ExportFiles()
    {
        // Each value is one that a careless writer would spoil: leading zeros, quotes and a
        // semicolon inside a name, and a line break inside the memo.
        rows_.append()
            .set(row::number, "00042")
            .set(row::name, "O'BRIEN; SONS \"OK\"")
            .set(row::balance, 1234.5_d)
            .set(row::since, QDate(2021, 7, 15))
            .set(row::active, true)
            .set(row::visits, 3)
            .set(row::note, "Pays late, \nbut pays");
        // since, active and note stay unset, so that the tests see how a missing value reads back:
        // an empty date and memo, but F or False for the logical.
        rows_.append().set(row::number, "00043").set(row::name, "Café").set(row::balance, -7.25_d).set(row::visits, -1);
    }

    QString write(ExportKind kind)
    {
        const QString path = folder_.filePath("out." + exportType(kind).extension);
        writeExport(path, rows_, kind, ',');
        return path;
    }

    // Latin-1 turns each byte into one character, so the é must be the single byte E9 to match. A
    // file that cannot be opened gives an empty text, which then fails the comparison.
    QString readText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QString readBack(const QString& path) { return sheetAsCsv(path); }

    // The order in this schema is the order of the columns in every expected text below.
    Cursor rows_{Schema{row::number, row::name, row::balance, row::since, row::active, row::visits, row::note}};
    QTemporaryDir folder_;
};

TEST_F(ExportFiles, EverySheetAndInterchangeFileReadsBackWithItsRowsAndValues)
{
    // The expectations for the other formats are derived from this text. For Dif, replacing
    // "\n0004" with "\n4" turns 00042 into 42, and the line break in the pattern keeps the change
    // to the start of a row.
    const QString sheet = "NUMBER,NAME,BALANCE,SINCE,ACTIVE,VISITS,NOTE\n"
                          "00042,\"O'BRIEN; SONS \"\"OK\"\"\",1234.5,2021/07/15,T,3,\"Pays late, \nbut pays\"\n"
                          "00043,Café,-7.25,,F,-1,\n";
    for (const ExportKind kind : {ExportKind::Excel5, ExportKind::Excel2, ExportKind::Lotus2, ExportKind::Lotus1A,
                                  ExportKind::Symphony110, ExportKind::Symphony101}) {
        EXPECT_EQ(readBack(write(kind)).toStdString(), sheet.toStdString()) << exportType(kind).entry.toStdString();
    }
    // The formats that are read line by line have no line breaks in a cell.
    const QString oneLine = QString(sheet).replace("Pays late, \nbut pays", "Pays late,  but pays");
    for (const ExportKind kind : {ExportKind::Multiplan, ExportKind::Sylk})
        EXPECT_EQ(readBack(write(kind)).toStdString(), oneLine.toStdString()) << exportType(kind).entry.toStdString();
    // A reader of this one takes a text of digits for a number.
    EXPECT_EQ(readBack(write(ExportKind::Dif)).toStdString(), QString(oneLine).replace("\n0004", "\n4").toStdString());
}

TEST_F(ExportFiles, BothTableLayoutsReadBackWithTheirMemosAndTheThirdIsTheSecond)
{
    const QString rows = "00042|O'BRIEN; SONS \"OK\"|1234.5|2021-07-15|True|3|Pays late, \nbut pays\n"
                         "00043|Café|-7.25|None|False|-1|None\n";
    const QString fields = "[('NUMBER', 'C', 5), ('NAME', 'C', 30), ('BALANCE', 'N', 12), ('SINCE', 'D', 8), "
                           "('ACTIVE', 'L', 1), ('VISITS', 'N', 11), ('NOTE', 'M', 10)]\n";
    // Returns the text as a string of its own, so a later write may replace the file before the
    // two results are compared.
    const auto read = [&](ExportKind kind) { return tableAsText(write(kind)).toStdString(); };
    EXPECT_EQ(read(ExportKind::Table2x), ("0xf5 " + fields + rows).toStdString());
    EXPECT_EQ(read(ExportKind::TableOlder), ("0x83 " + fields + rows).toStdString());
    EXPECT_EQ(read(ExportKind::DBase4), read(ExportKind::TableOlder));
}

TEST_F(ExportFiles, TextFilesHaveNoHeadingsAndSdfKeepsEveryWidth)
{
    // The memo's own break stays a bare \n while a row ends in \r\n. An unset memo is written as
    // an empty pair of quotes, an unset date as nothing.
    EXPECT_EQ(readText(write(ExportKind::Delimited)).toStdString(),
              "\"00042\",\"O'BRIEN; SONS \"\"OK\"\"\",1234.50,20210715,T,3,\"Pays late, \nbut pays\"\r\n"
              "\"00043\",\"Caf\u00E9\",-7.25,,F,-1,\"\"\r\n");
    // Splitting at \r\n leaves an empty piece after the last row, which must be skipped for the
    // count of 2 to hold.
    const QStringList lines = readText(write(ExportKind::Sdf)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The name fills 18 of its 30 places and 1234.50 fills 7 of 12 from the right, which makes the
    // 17 spaces between them. With 8 for the date, 1 for the logical and 11 for visits, a line has
    // 67 characters, and the memo is not in it.
    EXPECT_EQ(lines[0].toStdString(), "00042O'BRIEN; SONS \"OK\"                 1234.5020210715T          3");
    EXPECT_EQ(lines[1].size(), lines[0].size());
}

TEST_F(ExportFiles, ALinkOrAnotherNameAtTheTargetIsReplacedAndWhatItReachesIsKept)
{
    // The user's files, reached from the export's target by a link or a second name, as one laid there after the
    // target was judged would reach them.
    const QString kept = folder_.filePath("kept.txt");
    // Writes the kept file anew before each round, so that damage from one round cannot show up in
    // the next.
    const auto keep = [&] {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("the user's own");
    };
    for (const ExportKind kind : {ExportKind::Table2x, ExportKind::TableOlder, ExportKind::Delimited, ExportKind::Sdf,
                                  ExportKind::Excel5, ExportKind::Lotus2, ExportKind::Sylk}) {
        const QString path = folder_.filePath("out." + exportType(kind).extension);
        const QString memo = folder_.filePath(kind == ExportKind::Table2x ? "out.FPT" : "out.DBT");
        for (const bool hard : {false, true}) {
            keep();
            // Clears the last round's export, since neither kind of link can be made over a name
            // that exists. Removing a symbolic link leaves its target alone.
            QFile::remove(path);
            QFile::remove(memo);
            ASSERT_TRUE(hard ? ::link(QFile::encodeName(kept), QFile::encodeName(path)) == 0 : QFile::link(kept, path));
            if (kind == ExportKind::Table2x || kind == ExportKind::TableOlder) ASSERT_TRUE(QFile::link(kept, memo));
            writeExport(path, rows_, kind, ',');
            // For a hard link this is the check that counts, because such a name is never reported
            // as a symbolic link below.
            EXPECT_EQ(readText(kept), "the user's own") << exportType(kind).entry.toStdString() << hard;
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_FALSE(QFileInfo::exists(folder_.filePath(stagingName(QFileInfo(path).fileName()))));
            const bool text = kind == ExportKind::Delimited || kind == ExportKind::Sdf;
            const QString written = exportType(kind).extension == "DBF" ? tableAsText(path)
                                    : text                              ? readText(path)
                                                                        : readBack(path);
            // The row number proves that the target now holds the export and not the kept text.
            EXPECT_THAT(written.toStdString(), testing::HasSubstr("00043")) << exportType(kind).entry.toStdString();
        }
    }
}

}  // namespace
}  // namespace talvo
