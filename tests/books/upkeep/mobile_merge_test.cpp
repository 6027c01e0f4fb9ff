#include "books/upkeep/mobile_merge.h"

#include "catalogue/bank.h"
#include "catalogue/tran.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

constexpr Column<int> sync{"sync", 1};

class MobileMergeTest : public BooksTest {
protected:
    MobileMergeTest()
    {
        for (const TableDef* table : {&tran::table, &bank::table})
            mobile_.create(table->fileName(), table->schema().with({Field("sync", FieldType::Numeric, 1)}));
        // The master has postings 1 to 3 already, and hands out 4 next.
        for (int id = 1; id <= 3; ++id) addRow(tran::table, {{tran::tran_id, id}, {tran::inv_id, id}});
        while (getKey(session, "TRAN") < 3) {
        }
    }

    void addMobile(const TableDef& table, const Values& values)
    {
        Table rows = mobile_.open(table.fileName());
        Record row = rows.blank();
        rows.append(setValues(row, values));
    }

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

    QTemporaryDir folder_;
    Directory mobile_{folder_.path()};
};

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
    addMobile(bank::table, {{sync, 3}, {bank::b_id, 2}, {bank::b_fk_tran, 1}});

    MobileMerge merge(workplace, dataPath(), folder_.path());
    merge.syncTran();
    EXPECT_THAT(postings(), ElementsAre("4 4 5 A", "5 4 0 A", "6 6 7 B", "7 6 0 B"));
    std::vector<int> links;
    for (const Record& row : rows(bank::table)) links.push_back(row[bank::b_fk_tran]);
    EXPECT_THAT(links, ElementsAre(6, 1));
    EXPECT_EQ(getKey(session, "TRAN"), 8);

    MobileMerge again(workplace, dataPath(), folder_.path());
    again.syncTran();
    EXPECT_EQ(postings().size(), 4);
    EXPECT_EQ(rows(bank::table).size(), 2);
}

}  // namespace
}  // namespace talvo
