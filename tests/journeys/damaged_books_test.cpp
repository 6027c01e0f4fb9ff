// The sample books, damaged as bad luck or someone else's program would: the month stops with a message that names
// the file and what is wrong, and nothing is changed.
#include "books/mods/m_doi.h"
#include "books/mods/m_index_pack.h"
#include "books/mods/m_jib.h"
#include "books/statements/opstmthtml.h"
#include "catalogue/catalogue.h"
#include "catalogue/doi.h"
#include "catalogue/revtotal.h"
#include "support/test_books.h"
#include "tools/history/sample_history.h"
#include "xbase/bytes.h"
#include <iostream>
#include <random>

#include <QCryptographicHash>
#include <QDir>

namespace talvo {
namespace {

/// A file's bytes, changed in place behind the program's back.
class RawFile {
public:
    explicit RawFile(const QString& path) : file_(path)
    {
        EXPECT_TRUE(file_.open(QIODevice::ReadWrite)) << path.toStdString();
    }

    QByteArray read(qint64 offset, qint64 size)
    {
        file_.seek(offset);
        return file_.read(size);
    }
    void write(qint64 offset, const QByteArray& bytes)
    {
        file_.seek(offset);
        file_.write(bytes);
        // Other handles read these files while this one may still be open, so the bytes must not
        // wait in its buffer.
        file_.flush();
    }

    /// Where column `name` of row `recno` lies, and how wide it is.
    std::pair<qint64, int> cell(int recno, const QString& name)
    {
        // The DBF header holds its own length at byte 8 and the row length at byte 10, both as
        // 16-bit little-endian numbers. Column descriptors of 32 bytes each follow from byte 32,
        // up to a carriage return.
        const QByteArray header = read(0, 32);
        const int headerSize = qFromLittleEndian<quint16>(header.constData() + 8);
        const int rowSize = qFromLittleEndian<quint16>(header.constData() + 10);
        // Byte 0 of a row is its deletion mark, so the first column starts at 1. With a header of
        // 296 bytes and rows of 50, that column of row 3 lies at 296 + 2 * 50 + 1 = 397.
        int offset = 1;
        for (qint64 at = 32; read(at, 1) != "\r"; at += 32) {
            const QByteArray column = read(at, 32);
            // Unsigned, or a width above 127 could come out negative and throw off the offset of
            // each later column.
            const int width = static_cast<unsigned char>(column[16]);
            if (QString::fromLatin1(column.constData()).compare(name, Qt::CaseInsensitive) == 0)
                return {headerSize + qint64{recno - 1} * rowSize + offset, width};
            offset += width;
        }
        ADD_FAILURE() << "no column " << name.toStdString();
        return {};
    }
    void setCell(int recno, const QString& name, const QByteArray& bytes)
    {
        // Pads on the left, as numbers are stored: "ABC" in a column of 9 becomes six blanks and
        // ABC. Longer bytes are not cut, so `bytes` must fit the column or they run into the next
        // one.
        const auto [offset, width] = cell(recno, name);
        write(offset, bytes.rightJustified(width, ' '));
    }

private:
    QFile file_;
};

// Sample books to be damaged through `RawFile`, and a run of June's month that must refuse them. A
// test does its damage before this session opens the table, then names the words that the message
// must hold.
class DamagedBooks : public BooksTest {
protected:
    DamagedBooks() : BooksTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
    }

    QString file(const QString& name) const { return dataPath() + '/' + name; }

    /// The record number of the first row that meets `condition`, read by another workstation.
    int recnoOf(const TableDef& definition, const Condition& condition)
    {
        // The other workstation is gone once this returns, so the test's own session has not
        // opened the table when the damage is done. Callers take a result above 0 as found.
        return otherWorkstation()->session.locate(definition, condition).value_or(Record()).recno();
    }

    /// Every file of the books but the lock file, by a digest of its bytes.
    std::map<QString, QString> snapshot() const
    {
        std::map<QString, QString> digests;
        for (const QFileInfo& info : QDir(dataPath()).entryInfoList(QDir::Files)) {
            if (info.fileName() == "TALVO.LCK") continue;
            QFile read(info.filePath());
            read.open(QIODevice::ReadOnly);
            // Eight hex digits, 32 bits of the digest, are enough to tell a changed file and keep
            // the map short.
            digests[info.fileName()] =
                QCryptographicHash::hash(read.readAll(), QCryptographicHash::Sha256).toHex().left(8);
        }
        return digests;
    }

    /// Runs June's statements, which must stop with a message that holds every one of `words`.
    void expectTheMonthStops(const QStringList& words)
    {
        const RunParameters june{.mcompnum = "01",
                                 .begdate = {2021, 6, 1},
                                 .enddate = {2021, 6, 30},
                                 .donetout = true,
                                 .subtneg = true,
                                 .opmonth = "06/2021"};
        // Taken again once the rebuilding is over. A month that stops earlier is compared with the
        // books as they were at the start, a later stop with the books as the rebuilding left
        // them.
        auto before = snapshot();
        bool rebuilding = true;
        try {
            // As the run form does, the sanity check first.
            const SanityResult sanity = JIB(session).sanity(
                {.comp = "01", .begDate = june.begdate, .endDate = june.enddate, .typReport = statementType::both});
            // A failed check returns a page instead of throwing. Thrown here, it goes through the
            // same test of its words as a failure further on.
            if (!sanity.isOk()) throw Error(sanity.page.join('\n'));
            const JibValues values = DOI(session).calcJibValues({.comp = "01", .date = today});
            // The session lets go of its tables before the second snapshot, and from there on no
            // file may change, CUST.DBF and DOI.DBF included.
            session.closeTables();
            before = snapshot();
            rebuilding = false;
            opstmthtml(session, ReportType::Statements, june, values);
            ADD_FAILURE() << "the month ran to its end";
        } catch (const Error& failure) {
            RecordProperty("message", failure.message().toStdString());
            for (const QString& word : words)
                EXPECT_TRUE(failure.message().contains(word))
                    << failure.message().toStdString() << "\nlacks " << word.toStdString();
        }
        // The failure may have left tables open. They are closed before the last snapshot, and so
        // that the next run in the same test opens the files afresh.
        session.closeTables();
        QStringList changed;
        // A file that was not there before counts as changed too.
        for (const auto& [name, digest] : snapshot())
            if (before.contains(name) ? before.at(name) != digest : true) changed << name;
        // The owners' and interests' balances are caches that the month rebuilds before it reads anything else.
        if (rebuilding) changed.removeIf([](const QString& name) { return name == "CUST.DBF" || name == "DOI.DBF"; });
        EXPECT_TRUE(changed.empty()) << changed.join(' ').toStdString();
    }
};

TEST_F(DamagedBooks, AValueThatIsNoValueStopsTheMonthNamingTheFileTheRowAndTheColumn)
{
    struct Case {
        const char* column;
        QByteArray bytes;
    };
    // Letters, zero bytes, two decimal points, the asterisks that xBase stores for a number too
    // wide for its column, a 31st of June, a letter O in place of a zero, and a letter in `cd`.
    const std::vector<Case> cases{{"gltranamt", "ABC"},
                                  {"gltranamt", QByteArray(3, '\0')},
                                  {"gltranamt", "1.2.3"},
                                  {"gltranamt", "*********"},
                                  {"trandt", "20210631"},
                                  {"trandt", "2021O615"},
                                  {"cd", "X"}};
    // The row has to be one that the run reads, so it belongs to company 01 and is dated within
    // June 2021.
    const int recno = recnoOf(tran::table, tran::comp == "01" && tran::glnum == "74100" &&
                                               tran::trandt == QDate(2021, 6, 15) && tran::lease == "TOLL-1");
    // Row 0 would put the cell before the first row, and the damage would land in the header.
    ASSERT_GT(recno, 0);
    for (const Case& damage : cases) {
        SCOPED_TRACE(damage.column + (" " + damage.bytes.toStdString()));
        RawFile tran(file("TRAN.DBF"));
        const auto [offset, width] = tran.cell(recno, damage.column);
        // Put back after each case, so that the next one meets a single fault. The expectations
        // inside the run are not fatal, so a failed one still reaches the restoring write.
        const QByteArray sound = tran.read(offset, width);
        tran.setCell(recno, damage.column, damage.bytes);
        expectTheMonthStops({"TRAN.DBF", QString("row %1").arg(recno), QString(damage.column).toUpper()});
        tran.write(offset, sound);
    }
}

TEST_F(DamagedBooks, AColumnStoredUnderAnotherTypeIsRefused)
{
    RawFile tran(file("TRAN.DBF"));
    for (qint64 at = 32; tran.read(at, 1) != "\r"; at += 32) {
        // The type letter follows the 11 bytes of the name in the descriptor. Only the header
        // changes; the rows keep their sound numbers.
        if (tran.read(at, 10).startsWith("GLTRANAMT")) tran.write(at + 11, "C");
    }
    expectTheMonthStops({"TRAN.DBF", "GLTRANAMT", "as text", "numeric"});
}

TEST_F(DamagedBooks, AHeaderLengthThatTheColumnsDoNotExplainIsRefused)
{
    RawFile doi(file("DOI.DBF"));
    const int length = qFromLittleEndian<quint16>(doi.read(8, 2).constData());
    QByteArray shorter(2, '\0');
    // One byte less than the columns account for, which would shift the start of each row by one.
    // The message must give both lengths, the stored and the expected one.
    qToLittleEndian<quint16>(length - 1, shorter.data());
    doi.write(8, shorter);
    expectTheMonthStops({"DOI.DBF", QString::number(length - 1), QString::number(length)});
}

TEST_F(DamagedBooks, ARowThatBeginsWithNeitherABlankNorADeletionMarkIsRefused)
{
    const int recno = recnoOf(doi::table, doi::comp == "01");
    RawFile doi(file("DOI.DBF"));
    // The first descriptor starts at byte 32 with the column's name, so the test does not depend
    // on which column comes first.
    const QString firstColumn = QString::fromLatin1(doi.read(32, 11).constData());
    // One byte before the first column is the deletion mark, where a DBF holds a blank or an
    // asterisk.
    doi.write(doi.cell(recno, firstColumn).first - 1, "X");
    expectTheMonthStops({"DOI.DBF", QString("row %1").arg(recno)});
}

TEST_F(DamagedBooks, AChangedIndexKeyStopsTheMonthAndToolsIndexSaysWhatItFoundAndMendsIt)
{
    {
        // The block closes this handle before the index is rebuilt.
        RawFile doi(file("DOI.CDX"));
        const qint64 at = doi.read(0, 1 << 20).indexOf("TOLL-2");
        ASSERT_GT(at, 0);
        // The last character of the key, so TOLL-2 becomes TOLL-j. That one change counts twice in
        // the report below: an entry that matches no row, and a row that has no entry.
        doi.write(at + 5, "j");
    }
    expectTheMonthStops({"DOI.CDX", "Tools, Index"});

    IndexPack rebuild(session);
    ASSERT_TRUE(rebuild.index("DOI.DBF"));
    ASSERT_EQ(rebuild.damageFound().size(), 1);
    EXPECT_THAT(
        rebuild.damageFound()[0].toStdString(),
        testing::MatchesRegex("Tag [A-Z]+ of .*/DOI.DBF: 1 of its [0-9]+ entries do not match their rows, and 1 "
                              "rows have no entry\\."));
    rebuild.reportOutcome("Index");
    EXPECT_THAT(dialogs.takeShown().join('|').toStdString(), testing::HasSubstr("did not match its table"));
    // A second rebuild finds nothing, which shows that the first one mended the index on disk and
    // did not merely report it.
    IndexPack again(session);
    again.index("DOI.DBF");
    EXPECT_TRUE(again.damageFound().empty());

    const JibValues values = DOI(session).calcJibValues({.comp = "01", .date = today});
    // With the index mended, the month that stopped above runs to its end.
    EXPECT_NO_THROW(opstmthtml(
        session, ReportType::Statements,
        {.mcompnum = "01", .begdate = {2021, 6, 1}, .enddate = {2021, 6, 30}, .opmonth = "06/2021"}, values));
}

TEST_F(DamagedBooks, AKeyThatLeadsTheSearchesOfTheCompanyAstrayStopsTheMonthNamingTheIndex)
{
    // The first key of the company's owners, and of its interests. With it changed, the search for each owner misses,
    // and so does the search for the company's interests, which gave a failure page that sent the user to add every
    // owner, and a month without statements.
    const std::pair<QString, QByteArray> keys[] = {{"CUST.CDX", "0110001"}, {"DOI.CDX", "0110001BRANDT-1"}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name.toStdString());
        RawFile index(file(name));
        const qint64 at = index.read(0, 1 << 20).indexOf(key);
        ASSERT_GT(at, 0);
        // The second character of the key, so company 01 becomes 0q or 0!. One sorts after the
        // digit 1 and the other before it, so the key is out of order in either direction.
        for (const char* changed : {"q", "!"}) {
            index.write(at + 1, changed);
            expectTheMonthStops({name + "' is damaged", "Tools, Index"});
        }
        // The sound key is restored before the next index is damaged, so that the message can only
        // name that one.
        index.write(at + 1, "1");
    }
}

TEST_F(DamagedBooks, AnIndexOlderThanItsTableIsFoundWhenTheTableOpens)
{
    // The index as it was before the row is added. Written back later, it is sound in itself but
    // has no entry for the new row.
    const QByteArray older = [&] {
        QFile index(file("TRAN.CDX"));
        index.open(QIODevice::ReadOnly);
        return index.readAll();
    }();
    otherWorkstation()
        ->session.table(tran::table)
        .append(Record(tran::table.schema()).set(tran::tran_id, 99999).set(tran::comp, "01").set(tran::glnum, "74100"));
    QFile index(file("TRAN.CDX"));
    // Truncated first, since the index may have grown with the new row and its tail would
    // otherwise stay behind the older bytes.
    ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
    index.write(older);
    // Closed so that the older bytes are in the file before this session opens the table.
    index.close();
    // Seeks are refused; a query that would take the index reads the table in record order instead.
    EXPECT_THAT([&] { session.table(tran::table).checkIndex(); },
                testing::ThrowsMessage<TableError>(
                    testing::AllOf(testing::HasSubstr("TRAN.CDX' is damaged"), testing::HasSubstr("Tools, Index"))));
    EXPECT_TRUE(session.locate(tran::table, tran::tran_id == 99999));
}

}  // namespace
}  // namespace talvo
