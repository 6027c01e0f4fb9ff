// Other xBase programs read our files, and we read theirs.
#include "fixture.h"

#include "base/text.h"
#include "support/printers.h"
#include "support/programs.h"

namespace talvo {
namespace {

// Runs Python, Perl and command-line xBase tools on tables written here and compares what they
// print with what our own reads give. Two tests start from `changedAtRandom`, whose table has seen
// updates, negated ids and deletion marks, so that the tools meet files with a past. The last goes
// the other way: Perl makes a table, our code reads and appends to it, and a tool must find the
// new record.
class OtherPrograms : public TableTest {
protected:
    Table changedAtRandom(int rows)
    {
        Table table = items(rows);
        Transaction changing(directory);
        for (int count = 0; count < rows; ++count) {
            // Record numbers start at 1. The draw may repeat, so some records change several times
            // and others not at all.
            Record row = table.read(1 + static_cast<int>(random() % rows));
            if (count % 5 == 0) row.set(item::id, -row[item::id]);
            // The mark is set or cleared at each change, so a later draw can bring a deleted
            // record back. With 300 rows, 15 of the changes delete.
            table.update(scramble(row, random).setDeleted(count % 20 == 0));
        }
        changing.commit();
        return table;
    }
};

TEST_F(OtherPrograms, DbfreadSeesOurRowsAndMemos)
{
    Table table = changedAtRandom(300);
    table.append(
        item::row(301, "Café € O'Neil").set(item::stamp, QDateTime({2021, 3, 31}, {14, 5, 9})).set(item::amount, 0));

    QString ours;
    table.scan([&](const Record& row) {
        // dbfread leaves deleted records out when it iterates, so they are left out here too.
        if (row.isDeleted()) return;
        ours += QStringList{QString::number(row[item::id]),
                            row[item::name],
                            row[item::amount].toString(2),
                            row[item::day].toString(Qt::ISODate),
                            row[item::paid] ? "T" : "F",
                            row[item::stamp].toString(Qt::ISODate),
                            row[item::note]}
                    .join('|') +
                '\n';
    });
    // Each field is printed as the scan above writes it: two decimals, T or F, and nothing for an
    // empty date or memo. `-X utf8` keeps the output independent of the locale.
    const QString theirs = outputOf("/usr/bin/python3", {"-X", "utf8", "-c", R"(
import dbfread, sys
iso = lambda moment: moment.isoformat() if moment else ''
for r in dbfread.DBF(sys.argv[1]):
    print(r['ID'], r['NAME'], '%.2f' % r['AMOUNT'], iso(r['DAY']), 'FT'[bool(r['PAID'])], iso(r['STAMP']),
          r['NOTE'] or '', sep='|'))",
                                                         table.path()});
    EXPECT_EQ(theirs, ours);
}

TEST_F(OtherPrograms, IndexDumpWalksOurTagsInOurOrder)
{
    const Table table = changedAtRandom(4000);
    for (const Tag& tag : table.tags()) {
        const QString dump = outputOf("perl", {"-MXBase::Index", "-e", R"(
            my $index = XBase::Index->new($ARGV[0], tag => $ARGV[1], type => 'C') or die XBase::Index->errstr;
            $index->prepare_select;
            while (my ($key, $recno) = $index->fetch) { print "$recno\n" })",
                                               file("ITEM.CDX"), tag.name.toUpper()});
        // The output ends in a newline; without `SkipEmptyParts` the empty last piece would become
        // record 0.
        std::vector<int> theirs;
        for (const QString& line : dump.split('\n', Qt::SkipEmptyParts)) theirs.push_back(line.toInt());
        EXPECT_EQ(theirs, table.recnos(tag.name, {}, {})) << tag.name.toStdString();
    }

    QString ours;
    table.scan("name", {}, {}, [&](const Record& row) {
        ours += trimRight(row[item::comp] + row[item::name]) + ' ' + QString::number(row.recno()) + '\n';
    });
    EXPECT_TRUE(outputOf("index_dump", {"--type=char", "--tag=NAME", file("ITEM.CDX")}) == ours);
}

TEST_F(OtherPrograms, WeReadAndExtendATableOfAnOlderVersion)
{
    // XBase counts records from 0, so its record 0 is the one read below as 1.
    outputOf("perl", {"-MXBase", "-e", R"(
        my $table = XBase->create(name => $ARGV[0], field_names => [qw(NAME AMOUNT DAY)], field_types => [qw(C F D)],
                                  field_lengths => [30, 12, 8], field_decimals => [undef, 2, undef]) or die;
        $table->set_record(0, 'Smith', -12.5, '20210331');
        $table->close)",
                      file("old.dbf")});
    Table table = directory.open("OLD");
    table.append(item::row(0, "Jones"));

    const Record row = table.read(1);
    EXPECT_EQ(row[item::name], "Smith");
    EXPECT_EQ(row[item::amount], -12.5_d);
    EXPECT_EQ(row[item::day], QDate(2021, 3, 31));
    EXPECT_TRUE(outputOf("dbf_dump", {file("old.dbf")}).contains("Jones"));
}

}  // namespace
}  // namespace talvo
