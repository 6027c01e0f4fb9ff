/*
 * Ages a set of books, brings them up to date through checkOnStartUp or Expand, and compares the
 * stored layouts, marks and values with what is expected. Between the two steps a test may hold a
 * table open, retype a column or plant awkward values. The directory opens a table with whatever
 * layout the file has, while session.table() throws when a column's stored type is not the
 * declared one, so the checks on layout go through the directory. The last test swaps in a disk
 * that stops working and repeats the expansion with ever later failures until a run gets through.
 */
#include "books/financials/trial_balance.h"
#include "books/mods/m_expand.h"
#include "books/upkeep/data_check.h"
#include "catalogue/catalogue.h"
#include "catalogue/install.h"
#include "catalogue/jibrec.h"
#include "catalogue/revstub.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "catalogue/whdinfo.h"
#include "catalogue/wwwdata.h"
#include "support/older_books.h"
#include "support/test_books.h"
#include "xbase/files/file.h"

#include <cerrno>

namespace talvo {
namespace {

using testing::IsEmpty;

class ExpandTest : public BooksTest {
protected:
    explicit ExpandTest(Kind kind = Kind::Starter) : BooksTest(kind) {}

    // Closes the session's tables first, because the files beneath them are about to be rewritten.
    // The call needs its namespace, since this method hides the free function of the same name.
    void makeOlder(OlderLevel level)
    {
        session.closeTables();
        talvo::makeOlder(dataPath(), programPath(), level);
    }
    // Opens the table anew on each call, so a test sees the row and the layout as they are on disk
    // after the latest start-up check.
    Record settings() { return session.dataDirectory().open("install").read(1); }
    Schema schemaOf(const QString& table) { return session.dataDirectory().open(table).schema(); }

    /// Every column that the catalogue declares is there, of its type and at least as wide.
    void expectCurrentLayout()
    {
        for (const TableDef* definition : allTables()) {
            const Directory& home = session.directoryOf(*definition);
            // A table that these books do not have is passed over, so this check does not prove
            // that a missing table was created.
            if (!home.exists(definition->fileName())) continue;
            const Schema schema = home.open(definition->fileName()).schema();
            const Schema declared = definition->schema();
            for (const Field& wanted : declared.fields()) {
                const Field* field = schema.find(wanted.qname());
                // A failed ASSERT leaves this helper only; the test that called it goes on.
                ASSERT_TRUE(field) << definition->name << "." << wanted.name;
                EXPECT_EQ(field->type, wanted.type) << definition->name << "." << wanted.name;
                EXPECT_GE(field->width, wanted.width) << definition->name << "." << wanted.name;
            }
        }
    }
    void appendPosting(const QString& description, const Decimal& amount)
    {
        Table ledger = session.dataDirectory().open("tran");
        Record row = ledger.blank();
        // Ids start at 900000 so that a test can pick out its own postings again. The count is
        // taken before the append: with 40 rows in the ledger, the new one gets 900040.
        row.set(tran::tran_id, 900000 + ledger.count()).set(tran::comp, "01").set(tran::glnum, "10000");
        row.set(tran::cd, "D").set(tran::gltranamt, amount).set(tran::desc, description);
        row.set(tran::trandt, today);
        ledger.append(row);
    }
};

class SampleExpandTest : public ExpandTest {
protected:
    SampleExpandTest() : ExpandTest(Kind::Sample) {}

    // Sums the 2021 report into one closing balance for each account, so that the figures before
    // and after an expansion can be compared as two maps. The tables are closed first, so the
    // report starts from the files as they now stand.
    std::map<QString, Decimal> trialBalance()
    {
        session.closeTables();
        const ParamObject year{.comp = "01", .date = today, .begDate = {2021, 1, 1}, .endDate = {2021, 12, 31}};
        std::map<QString, Decimal> balances;
        // try_emplace sets the opening balance at an account's first line and leaves the running
        // sum alone at later ones. An opening balance of 100 with lines of 20 and -5 gives 120,
        // then 115; adding the opening balance on each line would count it twice.
        for (const Record& line : getReport_TrialBalance(session, year, false))
            balances.try_emplace(line[view::glnumber], line[view::begbal]).first->second += line[tran::gltranamt];
        return balances;
    }
};

TEST_F(SampleExpandTest, BooksOfLevel35AreExpandedAtTheirFirstStartOnceAndKeepTheirFigures)
{
    const std::map<QString, Decimal> before = trialBalance();
    makeOlder(OlderLevel::Level35);
    // The zero amounts keep the trial balance comparable with the one taken before. Of the three
    // texts, just the six-digit number followed by "AP" is to be padded to ten digits; five
    // digits, or no text after the number, leave the description alone.
    appendPosting("CK#123456 AP 00123", 0);
    appendPosting("CK#12345 AP 00123", 0);
    appendPosting("CK#123456", 0);
    {
        Table install = session.dataDirectory().open("install");
        Record row = install.read(1);
        // These 21 letters fill the older column, so the seven N that are expected later can come
        // from the widening alone.
        install.update(row.set(install::opsetup, "YNYNYNYNYNYNYNYNYNYNY"));
    }

    checkOnStartUp(session);
    const QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith("We have included the 2021 1099 Sanity Checker"));
    EXPECT_TRUE(shown[1].startsWith("We have included the new 2022 Payroll Tax Table"));
    EXPECT_TRUE(shown[2].startsWith("This routine checks the Current Data Directory"));
    EXPECT_TRUE(shown[3].startsWith("Finished Expanding Data files in directory"));

    QStringList descriptions;
    session.dataDirectory().open("tran").scan([&](const Record& row) {
        // Picks out the three postings appended above by their ids, in the order in which the scan
        // meets them.
        if (row[tran::tran_id] >= 900000) descriptions << row[tran::desc];
    });
    EXPECT_EQ(descriptions, QStringList({"CK#0000123456 AP 00123", "CK#12345 AP 00123", "CK#123456"}));
    EXPECT_EQ(settings()[install::opsetup], "YNYNYNYNYNYNYNYNYNYNYNNNNNNN");
    EXPECT_EQ(settings()[install::betaexp], 91);
    EXPECT_EQ(settings()[install::enhyear], 2021);
    expectCurrentLayout();
    session.dataDirectory().open("tran").checkIndex();
    EXPECT_EQ(trialBalance(), before);

    // The level mark is now 91, so a second start must find nothing to do and show no message.
    checkOnStartUp(session);
    EXPECT_THAT(dialogs.takeShown(), IsEmpty());
}

TEST_F(ExpandTest, ATableHeldElsewhereIsDoneAtTheNextStartAndTheBooksAreMarkedOnlyThen)
{
    makeOlder(OlderLevel::Previous);
    auto other = otherWorkstation();
    // Keeping the ledger open on a second workstation denies the expansion the exclusive use that
    // it needs to restructure this table.
    other->session.table(tran::table);

    dialogs.willAnswer({Answer::No});  // to the index rebuild's question about the ledger in use
    checkOnStartUp(session);
    EXPECT_TRUE(dialogs.takeShown().filter("tran.dbf", Qt::CaseInsensitive).size() > 0);
    // One blocked table must not stop the others: the vendors already have their new column, while
    // the ledger still lacks its own. The mark stays at 90, which is what makes the next start try
    // again; at 91 the ledger would be left behind.
    EXPECT_TRUE(schemaOf("vendor").find(vendor::useadd1099));
    EXPECT_FALSE(schemaOf("tran").find(tran::glnumppay));
    EXPECT_EQ(settings()[install::betaexp], 90);

    // Destroying the workstation releases the ledger, so the next start can finish it and raise
    // the mark.
    other.reset();
    checkOnStartUp(session);
    EXPECT_TRUE(schemaOf("tran").find(tran::glnumppay));
    EXPECT_EQ(settings()[install::betaexp], 91);
    expectCurrentLayout();
}

TEST_F(ExpandTest, TheLedgersCopyForTheStatementRunCatchesUpAndKeepsItsRows)
{
    session.closeTables();
    {
        Table copy = session.dataDirectory().open(jibrec::table.fileName());
        // Appended before the books are aged, so the row has to survive both the change to the
        // older layout and the way back. The copy has the ledger's columns, which is why the
        // fields of tran address it.
        copy.append(copy.blank().set(tran::tran_id, 7).set(tran::desc, "Kept"));
    }
    makeOlder(OlderLevel::Level35);

    EXPECT_TRUE(Expand(session).run(true));
    const Table caughtUp = session.dataDirectory().open(jibrec::table.fileName());
    EXPECT_EQ(caughtUp.schema().at(tran::desc).width, 37);
    EXPECT_TRUE(caughtUp.schema().find(tran::glnumppay));
    EXPECT_EQ(caughtUp.read(1)[tran::desc], "Kept");
}

TEST_F(ExpandTest, RetiredCommentsMoveIntoTheNextColumnUnlessBothHoldText)
{
    addVendor("A");
    makeOlder(OlderLevel::Level35);
    {
        Table vendors = session.dataDirectory().open("vendor");
        Record row = vendors.read(1);
        vendors.update(row.setValue("comment1", "Pays in March"));
    }
    EXPECT_TRUE(Expand(session).run(true));
    const Table vendors = session.dataDirectory().open("vendor");
    EXPECT_FALSE(vendors.schema().find("comment1"));
    // The second comment was blank, so the text of the retired column could move there and the
    // column could go.
    EXPECT_EQ(vendors.read(1)[vendor::comment2], "Pays in March");
    // The id keeps its padding within the name: "A" is followed by four blanks.
    EXPECT_EQ(vendors.read(1)[vendor::notes], "VENDOR_01_A    _NOTE.txt");

    // A later copy of old books: both columns hold text, and nothing may be lost.
    session.closeTables();
    Table again = session.dataDirectory().open("vendor", Access::Exclusive);
    std::vector<Field> fields = again.schema().fields();
    fields.emplace_back("comment1", FieldType::Character, 254);
    // Puts the retired column back with room for text, while comment2 still holds what the first
    // run moved there. With both filled, a move would overwrite one of them, so the column has to
    // stay.
    again.restructure(Schema(fields));
    Record row = again.read(1);
    again.update(row.setValue("comment1", "Old note"));
    again = {session.dataDirectory().open("vendor")};
    EXPECT_TRUE(Expand(session).run(true));
    const Table kept = session.dataDirectory().open("vendor");
    EXPECT_EQ(kept.read(1).value("comment1").text(), "Old note");
    EXPECT_EQ(kept.read(1)[vendor::comment2], "Pays in March");
}

/// The settings marks of several versions, and what the start-up check makes of them.
TEST_F(ExpandTest, LaterLevelsAreLeftAloneAndOldOptionsGrow)
{
    struct Case {
        int level;
        int year;
        QString options;  // 21 wide
        bool expands;
        int levelAfter;
        QString optionsAfter;
    };
    // Level 91 is the current one and 95 a later one, and neither may be touched. Levels 90 and 64
    // expand and end at 91. An empty text for the options means that they are not compared through
    // optionsAfter.
    const Case cases[] = {
        {91, 2022, {}, false, 91, {}},
        {95, 2021, {}, false, 95, {}},
        {90, 2022, "YYYYYYYYYYYYYYYYYYYY ", true, 91, "YYYYYYYYYYYYYYYYYYYYNNNNNNN"},
        {64, 2020, {}, true, 91, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.level);
        // Each case has books and a workstation of its own, since the marks left by one expansion
        // would decide whether the next case expands.
        TemporaryBooks books(Kind::Starter);
        Workstation desk(books.dataPath(), books.programPath(), 1);
        talvo::makeOlder(books.dataPath(), books.programPath(),
                         test.options.isEmpty() ? OlderLevel::Previous : OlderLevel::Level35);
        Table install = desk.session.dataDirectory().open("install", Access::Exclusive);
        // The layout must have both columns before the row is read, because the row takes its
        // columns from the table and is given values for them below.
        install.restructure(install.schema().with({install::hasexp12, install::enhyear}));
        Record row = install.read(1);
        row.set(install::betaexp, test.level).set(install::enhyear, test.year).set(install::hasexp12, true);
        if (!test.options.isEmpty()) row.set(install::opsetup, test.options);
        if (test.level == 64) row.set(install::opsetup, "YYYYYYYYYYYYYYYYYYYYYYYYYYYY");
        install.update(row);
        // Replaces the exclusive handle with an ordinary one before the start-up check opens the
        // settings.
        install = desk.session.dataDirectory().open("install");
        const int width = install.schema().at(install::opsetup).width;

        checkOnStartUp(desk.session);
        // Whether any message appeared stands for whether the expansion ran.
        EXPECT_EQ(!desk.dialogs.takeShown().isEmpty(), test.expands);
        const Record after = desk.session.dataDirectory().open("install").read(1);
        EXPECT_EQ(after[install::betaexp], test.levelAfter);
        // The year is raised to 2021 but not lowered: 2020 becomes 2021, while 2022 stays.
        EXPECT_EQ(after[install::enhyear], std::max(test.year, 2021));
        if (!test.optionsAfter.isEmpty()) EXPECT_EQ(after[install::opsetup], test.optionsAfter);
        // The row went in with Y throughout; from level 64 the last three options are set to N,
        // although the column needed no widening.
        if (test.level == 64) EXPECT_EQ(after[install::opsetup], "YYYYYYYYYYYYYYYYYYYYYYYYYNNN");
        if (!test.expands) EXPECT_EQ(after.schema().at(install::opsetup).width, width);
    }
}

/// Each widening of the statement options appends its defaults after the letters that there are, cut to the width it
/// widens to, from the width that the column had.
TEST_F(ExpandTest, NarrowStatementOptionsGainEachWideningsDefaultsInTurn)
{
    struct Case {
        int width;
        QString options;
        QString after;
    };
    const QString fourteen = "YNYNYNYNYNYNYN";
    // The steps lead from 14 to 18, 19, 21 and 28 letters, adding NYYY, N, NN and seven N. A full
    // column of 20 enters at the step to 21, where just one of its two N fits, and then gains
    // seven, which makes 28. With 18 letters in a column of 20, both N fit, and one blank is left
    // at the end.
    const Case cases[] = {
        {14, fourteen, fourteen + "NYYY" + "N" + "NN" + "NNNNNNN"},
        {14, "YNYNYNYNYNYN  ", "YNYNYNYNYNYN" + QString("NYYY") + "N" + "NN" + "NNNNNNN  "},
        // A blank option keeps its place.
        {14, " NYNYNYNYNYNY ", " NYNYNYNYNYNY" + QString("NYYY") + "N" + "NN" + "NNNNNNN "},
        {18, fourteen + "YNNY", fourteen + "YNNY" + "N" + "NN" + "NNNNNNN"},
        {19, fourteen + "YNNYY", fourteen + "YNNYY" + "NN" + "NNNNNNN"},
        {20, fourteen + "YNNYYY", fourteen + "YNNYYY" + "N" + "NNNNNNN"},
        {20, fourteen + "YNNY  ", fourteen + "YNNY" + "NN" + "NNNNNNN "},
        {21, fourteen + "YNNYYYY", fourteen + "YNNYYYY" + "NNNNNNN"},
        {21, fourteen + "YNNYYY ", fourteen + "YNNYYY" + "NNNNNNN "},
        {22, fourteen + "YNNYYYYY", fourteen + "YNNYYYYY" + "NNNNNN"},
        // Already as wide as it is: left as it is.
        {28, fourteen + "YNNYYYYYNYNYNY", fourteen + "YNNYYYYYNYNYNY"},
        {28, fourteen + "YNNY", fourteen + "YNNY" + QString(10, ' ')},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.options.toStdString());
        TemporaryBooks books(Kind::Starter);
        Workstation desk(books.dataPath(), books.programPath(), 1);
        talvo::makeOlder(books.dataPath(), books.programPath(), OlderLevel::Previous);
        {
            Table install = desk.session.dataDirectory().open("install", Access::Exclusive);
            std::vector<Field> fields = install.schema().fields();
            // Changes the width of this one column and keeps the others, so the width alone
            // decides at which step the widening begins.
            for (Field& field : fields)
                if (field.qname() == install::opsetup.qname()) field.width = test.width;
            install.restructure(Schema(fields));
            // Read after the restructuring, so that the row has the column at its new width.
            Record row = install.read(1);
            install.update(row.set(install::opsetup, test.options));
        }
        checkOnStartUp(desk.session);
        const Record after = desk.session.dataDirectory().open("install").read(1);
        EXPECT_EQ(after.schema().at(install::opsetup).width, 28);
        // Pads the value to the full column, so that the blanks at the end of an expected text
        // count in the comparison.
        EXPECT_EQ(after[install::opsetup].leftJustified(28), test.after);
    }
}

/// Another program's rewrite of a table: the bytes of `column` stay as they are, and the header says that they are of
/// `type`.
void storeAs(const QString& path, const QString& column, char type)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // In a DBF file the column descriptors follow the 32-byte header, 32 bytes each, and a
    // carriage return ends the list. Without the check for that byte, an unknown column name would
    // send the loop into the data.
    for (qint64 at = 32; file.seek(at); at += 32) {
        const QByteArray descriptor = file.read(32);
        ASSERT_NE(descriptor[0], '\r') << "no column " << column.toStdString();
        // The name is padded with zero bytes, and the conversion stops at the first of them.
        if (QString::fromLatin1(descriptor.constData()).compare(column, Qt::CaseInsensitive) != 0) continue;
        // Reading the descriptor moved the position past it, so the type, at byte 11, needs a seek
        // back.
        file.seek(at + 11);
        file.write(QByteArray(1, type));
        return;
    }
}

TEST_F(ExpandTest, AColumnStoredAsTextGetsItsTypeBackWhenEveryValueConvertsAndIsNamedWhenOneDoesNot)
{
    appendPosting("Opening", 123.45_d);
    change(tran::table, {{tran::due_date, today}});
    addRow(whdinfo::table, {{whdinfo::samount, -17.5_d}, {whdinfo::swhddate, today}});
    session.closeTables();
    const Directory& books = session.dataDirectory();
    // The posting was appended last, so the row count is also its record number.
    const int recno = books.open("tran").count();
    struct Stored {
        const char* table;
        const char* column;
        char type;
    };
    // A step that changes the ledger anyway, and a table that no step changes.
    const Stored columns[] = {{"TRAN.DBF", "gltranamt", 'C'},
                              {"TRAN.DBF", "due_date", 'C'},
                              {"TRAN.DBF", "isconvert", 'C'},
                              {"WHDINFO.DBF", "samount", 'C'},
                              {"WHDINFO.DBF", "swhddate", 'C'}};
    for (const Stored& column : columns) storeAs(dataPath() + '/' + column.table, column.column, column.type);
    // Shows that the damage matters: opened through the session, the ledger is refused until
    // Expand has given the columns their types back.
    EXPECT_THROW(session.table(tran::table), TableError);
    session.closeTables();

    // A value that is no number, or would lose a digit, keeps the column as it is, and Expand says so.
    for (const char* held : {"ABC", "1.234"}) {
        SCOPED_TRACE(held);
        {
            Table ledger = books.open("tran");
            Record row = ledger.read(recno);
            ledger.update(row.setValue("gltranamt", held));
        }
        EXPECT_FALSE(Expand(session).run());
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(
            shown.toStdString(),
            testing::AllOf(testing::HasSubstr("TRAN.DBF' stores the column GLTRANAMT as text"),
                           testing::HasSubstr(QString("row %1 holds \"%2\"").arg(recno).arg(held).toStdString()),
                           testing::HasSubstr("could not be finished"),
                           testing::Not(testing::HasSubstr("Finished Expanding"))));
        EXPECT_EQ(schemaOf("tran").at(tran::gltranamt).type, FieldType::Character);
        // The refusal concerns the ledger alone; the other table has its numeric column back
        // although the run as a whole reports failure.
        EXPECT_EQ(schemaOf("whdinfo").at(whdinfo::samount).type, FieldType::Numeric);
        session.closeTables();
    }

    {
        Table ledger = books.open("tran");
        Record row = ledger.read(recno);
        // Blanks before the number must not count as a value that fails to convert.
        ledger.update(row.setValue("gltranamt", "  123.45"));
    }
    EXPECT_TRUE(Expand(session).run());
    EXPECT_TRUE(dialogs.takeShown().last().startsWith("Finished Expanding Data files in directory"));
    expectCurrentLayout();
    const Record posting = session.table(tran::table).read(recno);
    // The remaining checks read through session.table(), which threw before, so they prove both
    // the types and the values.
    EXPECT_EQ(posting[tran::gltranamt], 123.45_d);
    EXPECT_EQ(posting[tran::due_date], today);
    EXPECT_FALSE(posting[tran::isconvert]);
    const Record held = session.table(whdinfo::table).read(1);
    EXPECT_EQ(held[whdinfo::samount], -17.5_d);
    EXPECT_EQ(held[whdinfo::swhddate], today);
}

TEST_F(ExpandTest, AColumnOfTextStoredAsANumberTakesTheCharactersStoredWhileAValueThatDoesNotConvertStopsTheTable)
{
    appendPosting("Opening", 123.45_d);
    appendPosting("Check 101", 40_d);
    session.closeTables();
    const Directory& books = session.dataDirectory();
    // The two postings are the last rows: with 12 rows in the ledger, "Opening" is row 11 and the
    // check is row 12.
    const int first = books.open("tran").count() - 1;
    {
        Table ledger = books.open("tran");
        Record row = ledger.read(first + 1);
        ledger.update(row.set(tran::cd, "C").set(tran::chknum, "0000000101"));
    }
    storeAs(dataPath() + "/TRAN.DBF", "gltranamt", 'C');
    const QString kept = programPath() + "/kept";
    QDir().mkpath(kept);
    // Table and index are kept as a pair, so that the copy put back later has the index that
    // belongs to it. The amount is already stored as text here, and so it is in the copy.
    for (const char* file : {"/TRAN.DBF", "/TRAN.CDX"}) ASSERT_TRUE(QFile::copy(dataPath() + file, kept + file));
    // The side and the check number as text in number columns, the date as its stored digits in a text one.
    const auto storeOthers = [&] {
        // Called after the rows have been edited, so that those edits still meet the side, the
        // check number and the date in their proper types.
        for (const auto& [column, type] : {std::pair{"cd", 'N'}, std::pair{"chknum", 'N'}, std::pair{"trandt", 'C'}})
            storeAs(dataPath() + "/TRAN.DBF", column, type);
    };

    {
        Table ledger = books.open("tran");
        Record row = ledger.read(first);
        ledger.update(row.setValue("gltranamt", "ABC"));
    }
    storeOthers();
    EXPECT_FALSE(Expand(session).run());
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                testing::HasSubstr(QString("TRAN.DBF' stores the column GLTRANAMT as text, where the program needs "
                                           "numeric, and row %1 holds \"ABC\"")
                                       .arg(first)
                                       .toStdString()));
    // One value that does not convert holds back the whole table: the side could have been turned
    // back into text, yet it is still numeric.
    EXPECT_EQ(schemaOf("tran").at(tran::cd).type, FieldType::Numeric);
    session.closeTables();

    for (const char* file : {"/TRAN.DBF", "/TRAN.CDX"}) {
        // QFile::copy does not overwrite, so the old file has to go first.
        QFile::remove(dataPath() + file);
        ASSERT_TRUE(QFile::copy(kept + file, dataPath() + file));
    }
    storeOthers();
    // The text after << is evaluated only when the assertion fails, so on success the messages are
    // still there for the next line to take.
    ASSERT_TRUE(Expand(session).run()) << dialogs.takeShown().join('\n').toStdString();
    EXPECT_TRUE(dialogs.takeShown().last().startsWith("Finished Expanding Data files in directory"));
    expectCurrentLayout();
    const Record opening = session.table(tran::table).read(first);
    const Record check = session.table(tran::table).read(first + 1);
    EXPECT_EQ(opening[tran::cd], "D");
    EXPECT_EQ(opening[tran::gltranamt], 123.45_d);
    // A blank check number stays empty and does not turn into "0".
    EXPECT_EQ(opening[tran::chknum], "");
    EXPECT_EQ(check[tran::cd], "C");
    // The stored characters are taken over as they are; going through the number 101 would lose
    // the leading zeros.
    EXPECT_EQ(check[tran::chknum], "0000000101");
    EXPECT_EQ(check[tran::gltranamt], 40_d);
    EXPECT_EQ(check[tran::trandt], today);
}

TEST_F(ExpandTest, AColumnOfTextStoredAsADateOrALogicalTakesTheDateAsTypedAndTheFlagAsStored)
{
    // The stub lines keep their dates as text, as the program types them; the stored digits of a date column are
    // not that text. A flag keeps its letter, and bytes that hold no date are kept as they are.
    session.closeTables();
    // Eight characters and one are the widths that DBF gives to dates and logicals, so changing
    // the type byte later leaves columns of a valid size.
    const Schema stored = revstub::table.schema().with(
        {Field("strandate", FieldType::Character, 8, 0), Field("swhold", FieldType::Character, 1, 0)});
    session.dataDirectory().write("REVSTUB.DBF", stored, [&](const Table::Visitor& add) {
        for (const auto& [date, flag] :
             {std::pair{"20210715", "Y"}, std::pair{"20211231", "N"}, std::pair{"", " "}, std::pair{"2021zz15", "?"}}) {
            Record row(stored);
            row.setValue(QString("strandate"), date).setValue(QString("swhold"), flag);
            add(row);
        }
    });
    // The rows are written as text first and the header is changed afterwards, which lets bytes
    // such as "2021zz15" get into a date column.
    for (const auto& [column, type] : {std::pair{"strandate", 'D'}, std::pair{"swhold", 'L'}})
        storeAs(dataPath() + "/REVSTUB.DBF", column, type);

    ASSERT_TRUE(Expand(session).run()) << dialogs.takeShown().join('\n').toStdString();
    expectCurrentLayout();
    std::vector<std::pair<QString, QString>> stubs;
    session.table(revstub::table).scan([&](const Record& row) {
        stubs.emplace_back(row[revstub::strandate], row[revstub::swhold]);
    });
    // "20210715" becomes "07/15/2021", wider than the eight characters it was stored in. The blank
    // date stays empty, and "2021zz15" and "?" come through unchanged.
    EXPECT_EQ(stubs, (std::vector<std::pair<QString, QString>>{
                         {"07/15/2021", "Y"}, {"12/31/2021", "N"}, {"", ""}, {"2021zz15", "?"}}));
}

/// A disk that stops taking anything from its `limit`th change on, as when the program is killed.
class DyingDisk : public Disk {
public:
    // Registers this object as the disk in use, and the destructor withdraws it. The registration
    // is by address, so the object cannot be copied and must outlive the work that it is to
    // interrupt.
    explicit DyingDisk(int limit) : limit_(limit) { use(this); }
    DyingDisk(const DyingDisk&) = delete;
    ~DyingDisk() override { use(nullptr); }

    bool died() const { return changes_ >= limit_; }

    // Once the limit is reached, each of these changes returns -1 without touching the file, as a
    // failed system call would, with errno set by alive().
    int create(const QString& path) override { return alive() ? Disk::create(path) : -1; }
    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        return alive() ? Disk::write(path, descriptor, offset, bytes) : -1;
    }
    int truncate(const QString& path, int descriptor, Offset size) override
    {
        return alive() ? Disk::truncate(path, descriptor, size) : -1;
    }
    int rename(const QString& from, const QString& to) override { return alive() ? Disk::rename(from, to) : -1; }
    int remove(const QString& path) override { return alive() ? Disk::remove(path) : -1; }

private:
    bool alive()
    {
        // Counts before it compares: with a limit of 3, two changes succeed and the third fails.
        // Failed changes count too, so the disk does not come back to life.
        if (++changes_ < limit_) return true;
        errno = EIO;
        return false;
    }

    int limit_;
    int changes_ = 0;
};

std::map<QString, std::pair<Schema, int>> layouts(const QString& path)
{
    std::map<QString, std::pair<Schema, int>> tables;
    const Directory books(path);
    for (const QFileInfo& file : QDir(path).entryInfoList({"*.DBF", "*.dbf"})) {
        const Table table = books.open(file.fileName());
        // The name is put in upper case, so that a file rewritten under another case is still the
        // same table when two snapshots are compared.
        tables[file.baseName().toUpper()] = {table.schema(), table.count()};
    }
    return tables;
}

/// The settings are changed by two steps, so they have a layout between the two as well.
bool isBetween(const Schema& schema, const Schema& old, const Schema& expanded)
{
    const auto has = [](const Schema& in, const Field& field) {
        const Field* there = in.find(field.qname());
        return there && there->type == field.type && there->width == field.width;
    };
    // Each column must match, in type and width, either the old or the expanded layout, so a
    // mixture of both passes and a width found in neither does not.
    return std::ranges::all_of(schema.fields(),
                               [&](const Field& field) { return has(old, field) || has(expanded, field); });
}

void copyFolder(const QString& from, const QString& to)
{
    QDir{}.mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files)) {
        // Removed first because QFile::copy refuses to replace a file. Files that exist only in
        // the target folder stay there.
        QFile::remove(to + "/" + file.fileName());
        QFile::copy(file.filePath(), to + "/" + file.fileName());
    }
}

TEST_F(ExpandTest, KilledAtAnyMomentEveryTableIsWholeInItsOldOrItsNewLayout)
{
    addVendor("A");
    addUnit("WELL1");
    appendPosting("Opening", 100);
    makeOlder(OlderLevel::Level35);
    const QString pristine = programPath() + "/older";
    copyFolder(dataPath(), pristine);
    const auto old = layouts(dataPath());
    // An undisturbed run supplies the layouts and row counts that the interrupted ones are
    // measured against.
    EXPECT_TRUE(Expand(session).run(true));
    const auto expanded = layouts(dataPath());

    // The limit grows by about half each time: 1, 2, 4, 7, 11, 17. Early changes are thus tried
    // closely and later ones more sparsely, and the loop ends with the first run that needs fewer
    // changes than the limit.
    for (int limit = 1;; limit += limit / 2 + 1) {
        SCOPED_TRACE(limit);
        session.closeTables();
        copyFolder(pristine, dataPath());
        bool died = false;
        {
            Workstation doomed(dataPath(), programPath(), 2);
            doomed.dialogs.willAnswer({Answer::Abort});
            // Declared after the workstation, so it is destroyed first, and the workstation then
            // closes with the ordinary disk back in place.
            const DyingDisk disk(limit);
            // An interrupted run may end with an exception or simply return; either is accepted,
            // because the files it leaves are what is judged.
            try {
                Expand(doomed.session).run(true);
            } catch (const Error&) {
            }
            died = disk.died();
        }
        Workstation next(dataPath(), programPath(), 3);
        for (const auto& [name, layout] : layouts(dataPath())) {
            const auto& [schema, count] = layout;
            ASSERT_TRUE(expanded.contains(name)) << name.toStdString();
            const auto& [newSchema, newCount] = expanded.at(name);
            const bool isOld = old.contains(name) && schema == old.at(name).first;
            // Only the settings may be caught between two layouts. A table that is new with the
            // expansion has no old layout and must match the new one.
            EXPECT_TRUE(isOld || schema == newSchema ||
                        (name == "INSTALL" && isBetween(schema, old.at(name).first, newSchema)))
                << name.toStdString();
            // The number of rows must be that of before or after, so a table that was half copied
            // shows up even when its layout is right.
            EXPECT_TRUE((old.contains(name) && count == old.at(name).second) || count == newCount)
                << name.toStdString();
        }
        // Leaves after the checks, so the run that completed has been checked as well.
        if (!died) break;
        next.dialogs.willAnswer({Answer::Abort});
        // The next workstation must be able to finish what the interrupted run left, and end with
        // as many tables as an undisturbed run.
        EXPECT_TRUE(Expand(next.session).run(true));
        EXPECT_EQ(layouts(dataPath()).size(), expanded.size());
    }
}

}  // namespace
}  // namespace talvo
