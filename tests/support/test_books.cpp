/*
 * Builds the folders, books and workstation that tests of the accounting run on. The bases of
 * `BooksTest` are made in order: `TemporaryBooks` writes the tables, the `Workstation` opens its
 * session on them, and `MasterFiles` works on that session's data directory.
 */
#include "support/test_books.h"

#include "catalogue/catalogue.h"
#include "tools/books/make_books.h"

#include <QDir>

namespace talvo {

// Members are built in the order of their declaration, so the dialogs, progress and clock exist
// before the workplace that is given them, and the session comes last.
Workstation::Workstation(const QString& dataDirectory, const QString& programDirectory, int number)
    : clock({BooksTest::today, {10, 0}}), workplace{dialogs,
                                                    progress,
                                                    clock,
                                                    dataDirectory,
                                                    programDirectory,
                                                    BooksTest::today,
                                                    QString("DESK%1").arg(number),
                                                    number},
      session(workplace)
{
}

TemporaryBooks::TemporaryBooks(Kind kind)
{
    skipDiskSyncs();
    QDir{}.mkpath(dataPath());
    if (kind == Kind::None) return;

    createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
    if (kind == Kind::Sample)
        makeSampleMasters(dataPath(), BooksTest::today);
    else
        makeStarterBooks(dataPath(), BooksTest::today);
}

BooksTest::BooksTest(Kind kind)
    : TemporaryBooks(kind), Workstation(dataPath(), programPath(), 1), MasterFiles(session.dataDirectory())
{
}

std::unique_ptr<Workstation> BooksTest::otherWorkstation()
{
    // Counted up before use: the fixture itself is number 1, so the first other workstation is
    // DESK2.
    return std::make_unique<Workstation>(dataPath(), programPath(), ++workstations_);
}

void BooksTest::change(const TableDef& definition, const Values& values, const Condition& condition)
{
    session.update(definition, condition, [&](Record& row) { setValues(row, values); });
}

std::vector<Record> BooksTest::rows(const TableDef& definition)
{
    std::vector<Record> all;
    session.table(definition).scan([&](const Record& row) { all.push_back(row); });
    return all;
}

}  // namespace talvo
