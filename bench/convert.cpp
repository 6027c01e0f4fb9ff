// The conversion of a large directory of the earlier edition: a million postings through the conversion, Expand and
// the first index rebuild, from the copied directory on (the wizard's own copy and zip are not timed).
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/upkeep/conversion/conversion.h"
#include "catalogue/catalogue.h"
#include "support/earlier_edition.h"
#include "support/test_books.h"
#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

namespace talvo {
namespace {

// Counts ledger rows, not documents: fillPostings makes half as many documents, 500,000, and
// writes two rows for each.
constexpr int postings = 1'000'000;

// The remainder keeps the dates within 900 days: day 0 is 01/01/2019, day 899 is 06/18/2021, and
// day 900 starts again at 01/01/2019.
QString dateText(int day)
{
    return QDate(2019, 1, 1).addDays(day % 900).toString("MM/dd/yyyy");
}

/// Postings in pairs: payables, receivables, checks and payroll, a fifth of them in the year-to-date history.
void fillPostings(const QString& path)
{
    const Directory directory(path);
    Table current = directory.open("TRAN.DBF", Access::Exclusive);
    Table history = directory.open("YTDTRAN.DBF", Access::Exclusive);
    Table bank = directory.open("BANK.DBF", Access::Exclusive);
    Table open = directory.open("APDET.DBF", Access::Exclusive);
    // One transaction spans the four tables and the whole loop, so a million postings take one
    // commit instead of one for each document.
    Transaction writing(directory);
    // Each row holds typ, the account debited, the account credited, doctype, and a text that is
    // only tested for being empty: where it is filled, the document gets a check number.
    static const char* kinds[][5] = {{"V", "71000", "21000", "0", ""},
                                     {"C", "11300", "40000", "0", ""},
                                     {"G", "60000", "11100", "3", "chk"},
                                     {"E", "21040", "11100", "9", "chk"}};
    // A document's contents follow from its number by division and remainders, so the books come
    // out the same whenever they are made. Document 7, for example, is of kind E in company 02,
    // dated 01/01/2019, numbered 100007, for 17.25 with check 7, and goes into the current ledger.
    for (int document = 0; document < postings / 2; ++document) {
        const auto& kind = kinds[document % 4];
        const QString company = document % 7 == 0 ? "02" : "01";
        const QString date = dateText(document / 40);
        const QString number = QString::number(100000 + document);
        const QString amount = QString::number(10 + document % 900) + ".25";
        const QString check = QString(kind[4]).isEmpty() ? QString() : QString::number(document % 999999);
        Table& into = document % 5 == 0 ? history : current;
        // Side 0 is the debit and side 1 the credit. Both carry the same positive amount and cd
        // tells them apart, so each document balances.
        for (int side = 0; side < 2; ++side) {
            Record row = into.blank();
            row.setValue("glnum", QString(side ? kind[2] : kind[1]) + company);
            row.setValue("reference", QString("R%1").arg(document % 3000));
            row.setValue("typ", kind[0]);
            row.setValue("docnum", number);
            row.setValue("trandt", date);
            row.setValue("doctype", Decimal(QString(kind[3]).toInt()));
            row.setValue("cd", side ? "C" : "D");
            row.setValue("gltranamt", Decimal::parse(amount.toStdString()).value());
            row.setValue("chknum", check);
            row.setValue("lease", QString("U%1").arg(document % 500));
            into.append(row);
        }
        // The kinds with a check number have remainders 2 and 3 by four, so the even documents
        // among them are all of kind G: 125,000 bank rows, and none for kind E.
        if (!check.isEmpty() && document % 2 == 0) {
            Record row = bank.blank();
            row.setValue("glnum", "11100" + company);
            row.setValue("chknum", check);
            row.setValue("trandt", date);
            row.setValue("reference", QString("R%1").arg(document % 3000));
            bank.append(row);
        }
        // Together the two conditions pick every hundredth document, which gives 5,000 open
        // payables that share the number, amount and date of their postings.
        if (kind[0] == QString("V") && document % 25 == 0) {
            Record row = open.blank();
            row.setValue("apven", QString("R%1").arg(document % 3000));
            row.setValue("apinv", number);
            row.setValue("apglnum", "71000" + company);
            row.setValue("aptyp", Decimal(0));
            row.setValue("apamt", Decimal::parse(amount.toStdString()).value());
            row.setValue("apdat", date);
            row.setValue("aptrandt", date);
            row.setValue("apdue", date);
            row.setValue("apleas", QString("U%1").arg(document % 500));
            open.append(row);
        }
    }
    writing.commit();
}

QString earlierLargeBooks()
{
    // The kept folder is recognised by its name alone, so a change to this data or to fillPostings
    // takes effect only once books-earlier has been removed. The work runs in the child process of
    // madeOnce, and whatever skipDiskSyncs sets in memory ends with that process.
    return madeOnce("books-earlier", [](const QString& path) {
        skipDiskSyncs();
        EarlierBooks books(path);
        books.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}, {"payupd", "03/31/2021"}});
        books.add("GLMHED", {{"compnum", "02"}, {"fiscalyear", "12/31/2021"}, {"payupd", "03/31/2021"}});
        books.add("INSTALL", {{"fedtaxgl", "21040"}});
        // U0 to U499 are the values that fillPostings writes as lease, by its remainder of 500.
        for (int unit = 0; unit < 500; ++unit)
            books.add("UNIT", {{"comp", "01"}, {"number", QString("U%1").arg(unit)}, {"name", "Well"}});
        fillPostings(path);
    });
}

void convertEarlierBooks(benchmark::State& state)
{
    const QString earlier = earlierLargeBooks();
    const QTemporaryDir program;
    createMissingTables(Directory(program.path()), Home::ProgramDirectory);
    const QTemporaryDir root;
    const QString books = root.filePath("Books");
    QDir().mkpath(books);
    // Each call converts a fresh copy, because the kept books must stay in their earlier form for
    // the next call.
    for (const QFileInfo& file : QDir(earlier).entryInfoList(QDir::Files)) {
        if (!QFile::copy(file.filePath(), books + "/" + file.fileName()))
            throw Error(file.filePath() + " could not be copied.");
        File::open(books + "/" + file.fileName()).sync();
    }
    Workstation desk(books, program.path(), 1);
    desk.workplace.today = QDate(2021, 5, 14);
    for (auto _ : state) {
        // Owners' state withholding was not used as Oklahoma's non-resident tax.
        desk.dialogs.willAnswer({Answer::No});
        Conversion conversion(desk.session);
        // The same folder is given twice, so the books are converted where they lie. The set-up
        // above serves a single pass of the loop: a second one would start from books already
        // converted.
        if (!conversion.run(books, books)) throw Error(conversion.failure());
    }
}

const Benchmark convert{{.name = "convert", .limit = 8, .repetitions = 3}, convertEarlierBooks};

}  // namespace
}  // namespace talvo
