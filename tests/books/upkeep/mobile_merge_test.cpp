/*
 * Merges marked rows of a mobile copy into the master books and checks both sides afterwards. The
 * first fixture builds bare posting and bank tables by hand to check how keys and links are
 * renumbered. The second copies real master rows to the mobile folder, then lets the two drift
 * apart through key code changes and marked edits. A merge must either go through or be refused
 * with one message and leave both sides byte for byte as they were. The order of steps carries the
 * meaning: whatever the master does after the copy is made is unknown to the copy until its key
 * change record is brought up to date.
 */
#include "books/upkeep/mobile_merge.h"

#include "books/upkeep/key_code_change.h"
#include "catalogue/bank.h"
#include "catalogue/keychg.h"
#include "catalogue/nextkey.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The mark is a field of the mobile tables alone, so it is declared here and not taken from the
// catalogue. Postings and bank rows hold it as a number: the tests give 3 to new rows and 1 to
// changed ones. Vendor rows hold it as a logical, which is why they are marked through
// Column<bool>("sync") instead.
constexpr Column<int> sync{"sync", 1};

// Master and mobile copy whose posting keys overlap: both use 2 and 3, for different postings. A
// merge that kept the mobile keys would collide with the master's.
class MobileMergeTest : public BooksTest {
protected:
    MobileMergeTest()
    {
        // The mobile tables take the master's schema with the mark added, so the same columns can
        // be used on both sides.
        for (const TableDef* table : {&tran::table, &bank::table})
            mobile_.create(table->fileName(), table->schema().with({Field("sync", FieldType::Numeric, 1)}));
        // The master has postings 1 to 3 already, and hands out 4 next.
        for (int id = 1; id <= 3; ++id) addRow(tran::table, {{tran::tran_id, id}, {tran::inv_id, id}});
        // Each call hands out one number, so the loop needs no body: it ends when 3 has been
        // given. Without it the counter would lag behind the rows put in by hand, and the merge
        // would be given keys already in use.
        while (getKey(session, "TRAN") < 3) {
        }
    }

    // The blank row comes from the opened mobile table, so it has the mark's field; a row made
    // from the catalogue's schema would not.
    void addMobile(const TableDef& table, const Values& values)
    {
        Table rows = mobile_.open(table.fileName());
        Record row = rows.blank();
        rows.append(setValues(row, values));
    }

    // The postings that a merge added, as key, invoice, offset and document number. Keys up to 3
    // are the fixture's own and are left out.
    std::vector<QString> postings()
    {
        std::vector<QString> shown;
        for (const Record& row : session.select(tran::table, tran::tran_id > 3, {tran::tran_id}))
            shown.push_back(QString("%1 %2 %3 %4")
                                .arg(row[tran::tran_id])
                                .arg(row[tran::inv_id])
                                .arg(row[tran::offset_id])
                                .arg(row[tran::docnum]));
        return shown;
    }

    // Declared before the directory, which is built from its path; members are destroyed in
    // reverse, so the directory goes before its folder is removed.
    QTemporaryDir folder_;
    Directory mobile_{folder_.path()};
};

// Every reference to a mobile key has to move with that key: the invoice number, the offset to
// another posting and the bank row's link. The offset is the hard one, as it names a row that
// comes later in the table and whose new key may not be given yet.
TEST_F(MobileMergeTest, NewInvoicesTakeFreshKeysAndTheirLinksFollowThem)
{
    // Two new invoices of two rows each, numbered on the mobile copy from 2 on, and an offset that points forward.
    addMobile(tran::table,
              {{sync, 3}, {tran::tran_id, 2}, {tran::inv_id, 2}, {tran::offset_id, 3}, {tran::docnum, "A"}});
    addMobile(tran::table, {{sync, 3}, {tran::tran_id, 3}, {tran::inv_id, 2}, {tran::docnum, "A"}});
    addMobile(tran::table,
              {{sync, 3}, {tran::tran_id, 4}, {tran::inv_id, 4}, {tran::offset_id, 5}, {tran::docnum, "B"}});
    addMobile(tran::table, {{sync, 3}, {tran::tran_id, 5}, {tran::inv_id, 4}, {tran::docnum, "B"}});
    // A payment of a new posting, and one of a posting that the master had.
    addMobile(bank::table, {{sync, 3}, {bank::b_id, 1}, {bank::b_fk_tran, 4}});
    // Posting 1 is not among the mobile copy's new rows, so this link must stay 1 and not be
    // mapped or cleared.
    addMobile(bank::table, {{sync, 3}, {bank::b_id, 2}, {bank::b_fk_tran, 1}});

    MobileMerge merge(workplace, dataPath(), folder_.path());
    merge.syncTran();
    // Mobile keys 2, 3, 4 and 5 become 4, 5, 6 and 7. The first row's invoice 2 thus becomes 4 and
    // its offset 3 becomes 5; the third's invoice 4 becomes 6 and its offset 5 becomes 7. An
    // offset of 0 means none and stays 0.
    EXPECT_THAT(postings(), ElementsAre("4 4 5 A", "5 4 0 A", "6 6 7 B", "7 6 0 B"));
    std::vector<int> links;
    for (const Record& row : rows(bank::table)) links.push_back(row[bank::b_fk_tran]);
    // The payment of mobile posting 4 now points at 6. The bank rows came over although syncTran
    // alone was called.
    EXPECT_THAT(links, ElementsAre(6, 1));
    // Four postings used up 4 to 7, so the next key is 8 and none was skipped. The check itself
    // consumes 8.
    EXPECT_EQ(getKey(session, "TRAN"), 8);

    // A second merge from the same folder, through a new object, must find nothing left to bring
    // over; otherwise each repeat would double the invoices and payments.
    MobileMerge again(workplace, dataPath(), folder_.path());
    again.syncTran();
    EXPECT_EQ(postings().size(), 4);
    EXPECT_EQ(rows(bank::table).size(), 2);
}

/// Master books with a vendor and his postings, and a mobile copy made from them, which holds the sync marks.
class MobileCopyTest : public BooksTest {
public:
    MobileCopyTest()
    {
        addAccount("64100");
        addVendor("00100");
        // A second vendor that has no postings, for the tests that move a posting to him or
        // renumber him.
        addVendor("00200");
        for (int id = 1; id <= 2; ++id) addRow(tran::table, inMaster(posting(id, "00100", 100)));
        addRow(bank::table, {{bank::b_id, 1},
                             {bank::comp, "01"},
                             {bank::typ, source::vendor},
                             {bank::reference, "00100"},
                             {bank::glnum, "64100"},
                             {bank::b_fk_tran, 1}});
        // Brings the counters up to the keys given by hand above, so that the next posting gets 3
        // and the next bank row 2.
        while (getKey(session, "TRAN") < 2) {
        }
        while (getKey(session, "BANK") < 1) {
        }
        // Comes last, since it copies the rows that the master holds at this moment.
        copyToMobile();
    }

    // A posting that is an invoice of its own, as its invoice number equals its key. The mark must
    // stay the first value, because inMaster drops the first. The time is the same for each
    // posting, so a difference in time never sets a mobile row apart from the master's.
    static Values posting(int id, const QString& vendor, int amount, int mark = 0)
    {
        return {{sync, mark},           {tran::tran_id, id},         {tran::inv_id, id},
                {tran::comp, "01"},     {tran::typ, source::vendor}, {tran::reference, vendor},
                {tran::glnum, "64100"}, {tran::gltranamt, amount},   {tran::mtime, QDateTime(today, QTime(10, 0))}};
    }

    /// Only the mobile copy's rows have the mark.
    static Values inMaster(Values values)
    {
        values.erase(values.begin());
        return values;
    }

    /// The copy of the vendors, postings and bank rows, with nothing marked, and the record of key code changes.
    void copyToMobile()
    {
        // Old tables are removed first, so that a test can call this again for a fresh copy in the
        // same folder.
        for (const TableDef* table : {&vendor::table, &tran::table, &bank::table, &keychg::table})
            if (mobile_.exists(table->fileName())) mobile_.remove(table->fileName());
        for (const TableDef* table : {&vendor::table, &tran::table, &bank::table}) {
            const bool isVendor = table == &vendor::table;
            mobile_.create(table->fileName(), table->schema().with({isVendor ? Field("sync", FieldType::Logical, 1)
                                                                             : Field("sync", FieldType::Numeric, 1)}));
            // The master's row has no mark to assign, so the mark keeps its blank value.
            Table copy = mobile_.open(table->fileName());
            for (const Record& row : rows(*table)) copy.append(copy.blank().assign(row));
        }
        // The record has no mark of its own. Copying it along with the rows is what tells a merge
        // that this copy has already had those changes.
        mobile_.create(keychg::table.fileName(), keychg::table.schema());
        copyChangesToMobile();
    }
    /// The master's record of key code changes of the `kind`, or of all.
    void copyChangesToMobile(const QString& kind = {})
    {
        // Rows are added to what the copy holds, so calls for different kinds build up the record.
        // A second call for the same kind would enter its changes twice.
        Table copy = mobile_.open(keychg::table.fileName());
        for (const Record& row : rows(keychg::table))
            if (kind.isEmpty() || row[keychg::kind] == kind) copy.append(copy.blank().assign(row));
    }

    void addMobile(const TableDef& table, const Values& values)
    {
        Table rows = mobile_.open(table.fileName());
        Record row = rows.blank();
        rows.append(setValues(row, values));
    }
    /// Changes the mobile copy's rows of `table` that `which` picks, and marks them changed.
    void changeMobile(const TableDef& table, const std::function<bool(const Record&)>& which, const Values& values)
    {
        // The rows are collected first and updated after the scan, so the table is not written
        // while it is being read.
        Table rows = mobile_.open(table.fileName());
        std::vector<Record> found;
        rows.scan([&](const Record& row) {
            if (which(row)) found.push_back(row);
        });
        for (Record& row : found) {
            // The vendor table is told by its address, so callers must pass the catalogue's own
            // object and not a copy of it.
            setValues(row, values).setValue("sync", &table == &vendor::table ? Value(true) : Value(1));
            rows.update(row, Conflict::Never);
        }
    }

    /// Gives the mobile copy's rows the numbers that a key code change gave in the master.
    void renumberMobile(const Column<QString>& column, const QString& from, const QString& to)
    {
        // Leaves the marks alone, unlike changeMobile: a renumbered row does not become one to
        // merge. Stored numbers are trimmed before they are compared with `from`.
        for (const TableDef* table : {&vendor::table, &tran::table, &bank::table}) {
            Table rows = mobile_.open(table->fileName());
            // The column is tried on all three tables, and one without it is skipped.
            if (!rows.schema().find(column)) continue;
            std::vector<Record> found;
            rows.scan([&](const Record& row) {
                if (row[column].trimmed() == from) found.push_back(row);
            });
            for (Record& row : found) {
                row.set(column, to);
                rows.update(row, Conflict::Never);
            }
        }
    }

    /// Each posting of the vendor: its key and amount.
    std::vector<QString> postingsOf(const QString& vendor)
    {
        std::vector<QString> shown;
        for (const Record& row : session.select(tran::table, tran::reference == vendor, {tran::tran_id}))
            shown.push_back(QString("%1 %2 %3")
                                .arg(row[tran::tran_id])
                                .arg(row[tran::glnum].trimmed(), row[tran::gltranamt].toString()));
        return shown;
    }
    /// Everything of the master books that a merge could write to, and the marks of the mobile copy.
    std::vector<std::string> everything()
    {
        // Rows are taken as raw bytes, so a change in any field shows. The key counters are
        // included, so a refused merge that had used up a key would be noticed too.
        std::vector<std::string> all;
        for (const TableDef* table : {&vendor::table, &tran::table, &bank::table, &nextkey::table})
            for (const Record& row : rows(*table)) all.push_back(table->name + (" " + std::string(row.bytes())));
        // The marks are part of these bytes: a refused merge that cleared one would lose that row
        // for the next attempt.
        for (const TableDef* table : {&vendor::table, &tran::table, &bank::table})
            mobile_.open(table->fileName()).scan([&](const Record& row) {
                all.push_back("mobile " + std::string(row.bytes()));
            });
        return all;
    }

    /// What the user has been told since the last call.
    std::vector<std::string> shown()
    {
        // Taking the messages empties the list. Tests therefore take them once after a key code
        // change, so that its own messages are not counted as the merge's.
        std::vector<std::string> texts;
        for (const QString& text : dialogs.takeShown()) texts.push_back(text.toStdString());
        return texts;
    }

    QTemporaryDir folder_;
    Directory mobile_{folder_.path()};
};

// Walks one stale copy through both refusals to a full merge. Posting rows here name an old
// account and an old vendor at once, and the account is reported first; the vendor comes up only
// when the account has been put right.
TEST_F(MobileCopyTest, ACopyMadeBeforeAKeyCodeChangeIsRefusedUntilItHasHadItThenItsPostingsTakeTheNewNumbers)
{
    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Vendor, "01", "00100", "00150"}));
    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "64100", "64900"}));
    dialogs.takeShown();
    // On the mobile copy: a changed posting, a new one to the vendor, a new vendor and a payment to him.
    changeMobile(tran::table, [](const Record& row) { return row[tran::tran_id] == 2; }, {{tran::gltranamt, 120}});
    changeMobile(vendor::table, [](const Record& row) { return row[vendor::number].trimmed() == "00100"; },
                 {{vendor::name, "Changed on the road"}});
    addMobile(tran::table, posting(7, "00100", 50, 3));
    addMobile(vendor::table, {{vendor::comp, "01"}, {vendor::number, "00300"}, {Column<bool>("sync"), true}});
    // This vendor is unknown to the master, but the copy brings him as a marked row, so he must
    // not be a reason to refuse.
    addMobile(tran::table, posting(8, "00300", 30, 3));
    const std::vector<std::string> before = everything();

    // Vendors first, then postings; the expected messages below stand in the same order.
    for (const bool vendors : {true, false}) {
        MobileMerge merge(workplace, dataPath(), folder_.path());
        EXPECT_FALSE(vendors ? merge.syncMaint() : merge.syncTran());
        EXPECT_EQ(everything(), before);
    }
    EXPECT_THAT(shown(),
                ElementsAre("The mobile copy's VENDOR.DBF names vendor 00100 of company 01, which the master books "
                            "gave the number 00150 on 07/15/2021.  Give the mobile copy the same key code change, "
                            "then merge again.  Nothing has been merged.",
                            "The mobile copy's TRAN.DBF names G/L account 64100 of company 01, which the master books "
                            "gave the number 64900 on 07/15/2021.  Give the mobile copy the same key code change, "
                            "then merge again.  Nothing has been merged."));

    // Once it has had the account's change, the vendor's is the one that stops it.
    renumberMobile(tran::glnum, "64100", "64900");
    // Vendor rows keep their account in a column of their own, so it takes a second call.
    renumberMobile(vendor::gl, "64100", "64900");
    copyChangesToMobile("G");
    // The renumbering changed the mobile rows, so the earlier snapshot no longer serves for
    // comparison.
    const std::vector<std::string> renumbered = everything();
    {
        MobileMerge merge(workplace, dataPath(), folder_.path());
        EXPECT_FALSE(merge.syncTran());
    }
    EXPECT_THAT(shown(), ElementsAre(HasSubstr("TRAN.DBF names vendor 00100 of company 01, which the "
                                               "master books gave the number 00150")));
    EXPECT_EQ(everything(), renumbered);

    renumberMobile(tran::reference, "00100", "00150");
    renumberMobile(vendor::number, "00100", "00150");
    copyChangesToMobile("V");
    // The vendors are merged before the postings that name them.
    MobileMerge merge(workplace, dataPath(), folder_.path());
    EXPECT_TRUE(merge.syncMaint());
    EXPECT_TRUE(merge.syncTran());
    EXPECT_THAT(shown(), IsEmpty());
    // Posting 2 keeps its key and takes the mobile amount of 120. The new mobile postings 7 and 8
    // get the master's next keys, 3 and 4.
    EXPECT_THAT(postingsOf("00150"), ElementsAre("1 64900 100.00", "2 64900 120.00", "3 64900 50.00"));
    EXPECT_THAT(postingsOf("00100"), IsEmpty());
    EXPECT_THAT(postingsOf("00300"), ElementsAre("4 64900 30.00"));
    EXPECT_EQ(session.count(vendor::table, vendor::number == "00300"), 1);
}

TEST_F(MobileCopyTest, AnOldNumberGivenToAnotherVendorIsHisOnlyInACopyThatHadTheChange)
{
    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Vendor, "01", "00100", "00150"}));
    // The old number exists in the master again, so looking up whether vendor 00100 is there would
    // find one, but the wrong one. The record of changes has to decide.
    addVendor("00100", {{vendor::name, "Another"}});
    dialogs.takeShown();
    // The copy made before the change means the first vendor by the number.
    changeMobile(vendor::table, [](const Record& row) { return row[vendor::number].trimmed() == "00100"; },
                 {{vendor::name, "Changed on the road"}});
    addMobile(tran::table, posting(7, "00100", 50, 3));
    const std::vector<std::string> before = everything();
    {
        MobileMerge merge(workplace, dataPath(), folder_.path());
        EXPECT_FALSE(merge.syncMaint());
        EXPECT_FALSE(merge.syncTran());
    }
    EXPECT_EQ(everything(), before);
    EXPECT_THAT(shown(), ElementsAre(HasSubstr("VENDOR.DBF names vendor 00100 of company 01, which the "
                                               "master books gave the number 00150"),
                                     HasSubstr("TRAN.DBF names vendor 00100 of company 01, which the "
                                               "master books gave the number 00150")));

    // A copy made after it means the other.
    copyToMobile();
    // The same posting as before, but this copy holds the change in its record, so 00100 now means
    // the second vendor and the merge goes through.
    addMobile(tran::table, posting(7, "00100", 50, 3));
    MobileMerge merge(workplace, dataPath(), folder_.path());
    EXPECT_TRUE(merge.syncTran());
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_THAT(postingsOf("00100"), ElementsAre("3 64100 50.00"));
    EXPECT_THAT(postingsOf("00150"), ElementsAre("1 64100 100.00", "2 64100 100.00"));
}

// The copy has not had the change, yet the merge is not refused: the one marked row names 00200,
// which was never renumbered, and the unmarked row that still names 00100 does not count.
TEST_F(MobileCopyTest, ARowThatTookANewNumberInTheMasterCountsAsChangedThere)
{
    ASSERT_TRUE(changeKeyCode(session, {CodeKind::Vendor, "01", "00100", "00150"}));
    dialogs.takeShown();
    // The mobile user moved a posting to the other vendor; it still has the time of the master's row.
    changeMobile(tran::table, [](const Record& row) { return row[tran::tran_id] == 2; }, {{tran::reference, "00200"}});
    // Queued before the merge, which asks while it runs. No keeps the master's row, so posting 2
    // stays with 00150.
    dialogs.willAnswer({Answer::No});
    MobileMerge merge(workplace, dataPath(), folder_.path());
    // Declining to overwrite a row is an answer and not a refusal, so the merge still reports
    // success.
    EXPECT_TRUE(merge.syncTran());
    EXPECT_THAT(shown(), ElementsAre("We have a clash.  Do you want to overwrite master?"));
    EXPECT_THAT(postingsOf("00150"), ElementsAre("1 64100 100.00", "2 64100 100.00"));
}

TEST_F(MobileCopyTest, AMasterThatTheMasterBooksLackStopsTheMergeUnlessTheCopyBringsIt)
{
    struct Case {
        const char* what;
        // Handed the fixture by reference, since the lambdas capture nothing. The fixture's
        // members are public for this: a derived test could not reach protected ones through a
        // reference to the base.
        std::function<void(MobileCopyTest&)> change;
        bool (MobileMerge::*merge)();
        const char* refusal;  ///< Empty where the merge goes through.
    };
    // The mobile copy is made anew for each case but the master is not, so what one case does to
    // the master remains for those after it. The last case renumbers 00200, which the earlier ones
    // leave alone.
    const std::vector<Case> cases{
        {"a vendor that neither has",
         [](MobileCopyTest& test) { test.addMobile(tran::table, posting(7, "00999", 5, 3)); }, &MobileMerge::syncTran,
         "The mobile copy's TRAN.DBF names vendor 00999 of company 01, which the master books do not have.  Add it to "
         "the master books, or give the mobile copy the key code changes that the master books have had, then merge "
         "again.  Nothing has been merged."},
        {"a vendor that the copy brings",
         [](MobileCopyTest& test) {
             test.addMobile(vendor::table,
                            {{vendor::comp, "01"}, {vendor::number, "00999"}, {Column<bool>("sync"), true}});
             test.addMobile(tran::table, posting(7, "00999", 5, 3));
         },
         &MobileMerge::syncTran, ""},
        {"an account that the master has not",
         [](MobileCopyTest& test) {
             // Edits an existing posting, so that rows marked as changed are checked as well as
             // new ones.
             test.changeMobile(tran::table, [](const Record& row) { return row[tran::tran_id] == 2; },
                               {{tran::glnum, "64999"}});
         },
         &MobileMerge::syncTran, "TRAN.DBF names G/L account 64999 of company 01, which the master books do not have"},
        {"a bank row's vendor",
         [](MobileCopyTest& test) {
             test.addMobile(bank::table, {{sync, 3},
                                          {bank::comp, "01"},
                                          {bank::typ, source::vendor},
                                          {bank::reference, "00998"},
                                          {bank::glnum, "64100"}});
         },
         &MobileMerge::syncBank, "BANK.DBF names vendor 00998 of company 01, which the master books do not have"},
        {"a vendor renumbered before the books kept a record of it",
         [](MobileCopyTest& test) {
             ASSERT_TRUE(changeKeyCode(test.session, {CodeKind::Vendor, "01", "00100", "00150"}));
             // With its record deleted, the renumbering can no longer be explained, and the
             // message falls back to a vendor that the master does not have. The copy still has an
             // unmarked row for 00100, which does not count as bringing him.
             test.session.update(keychg::table, {}, [](Record& row) { row.setDeleted(true); });
             test.addMobile(tran::table, posting(7, "00100", 5, 3));
         },
         &MobileMerge::syncTran, "TRAN.DBF names vendor 00100 of company 01, which the master books do not have"},
        {"a vendor that the copy added under a number that the master gave another",
         [](MobileCopyTest& test) {
             // The clash is on the new number here: the copy's own new vendor would land on the
             // one who was 00200.
             ASSERT_TRUE(changeKeyCode(test.session, {CodeKind::Vendor, "01", "00200", "00250"}));
             test.addMobile(vendor::table,
                            {{vendor::comp, "01"}, {vendor::number, "00250"}, {Column<bool>("sync"), true}});
         },
         &MobileMerge::syncMaint,
         "The mobile copy's VENDOR.DBF names vendor 00250 of company 01, a number that the master books gave vendor "
         "00200 on 07/15/2021.  Give the mobile copy the same key code change, then merge again.  Nothing has been "
         "merged."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The copy is made before the case's change, so a key code change made there is one that
        // the copy has not had. The snapshot follows the change, so it covers the merge alone.
        copyToMobile();
        test.change(*this);
        dialogs.takeShown();
        const std::vector<std::string> before = everything();
        MobileMerge merge(workplace, dataPath(), folder_.path());
        const bool merged = (merge.*test.merge)();
        // An empty refusal means that the merge should succeed. It must not reach HasSubstr, which
        // would match any message.
        EXPECT_EQ(merged, std::string_view(test.refusal).empty());
        if (!merged) {
            EXPECT_THAT(shown(), ElementsAre(HasSubstr(test.refusal)));
            EXPECT_EQ(everything(), before);
        }
    }
}

}  // namespace
}  // namespace talvo
