/*
 * Takes a bought list of names through duplicate checks into the mailing list, then trims, counts
 * and exports that list. The fixture starts with one listed company under key 7, one major, one
 * customer and seven bought names, which explains most of the expected counts and keys. Questions
 * are answered from a queue that a test must fill before the call. The export tests compare
 * snapshots of the data folder, so they also notice changes to files that nobody asked for. The
 * last test covers the text rules by which names and addresses are brought to a common form.
 */
#include "books/mailing/mail.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/mail.h"
#include "support/files.h"
#include "support/mailing_list.h"
#include "support/test_books.h"

#include <QFile>

#include <sys/stat.h>

#include <map>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Each bought name but the first fails a different check, so one run over the list shows all of
// them. Adding or reordering names changes the counts and code sequences expected below.
class MailTest : public BooksTest {
protected:
    MailTest()
    {
        addMailingList(*this);
        createTable(session.dataDirectory(), mail::majors);
        addRow(mail::majors, {{mail::name, "EXXON"}, {mail::city, "HOUSTON"}, {mail::address, "1 MAJOR WAY"}});
        addOwner("10001", {{cust::name, "BIG CUSTOMER"}, {cust::add1, "5 ELM"}, {cust::city, "ENID"}});
        addBoughtList(*this, {
                                 {"ZETA ENERGY", "1 OAK", "OKC", "73101"},           // stays
                                 {"ZETA ENERGY", "9 PINE", "OKC", "73101"},          // the same name again
                                 {"OMEGA OIL", "1 OAK", "OKC", "73102"},             // the same address again
                                 {"NOZIP CO", "2 ASH", "OKC", ""},                   // no ZIP
                                 {"NEWCO", "5 ELM", "ENID", "73701"},                // a customer's address
                                 {"ACME OIL COMPANY", "200 ELM", "TULSA", "74101"},  // on the list already
                                 {"EXXON", "1 MAJOR WAY", "HOUSTON", "77001"},       // a major
                             });
        // Built last, and held by pointer for that reason: the tables and rows are in place before
        // the object first sees the session.
        mails = std::make_unique<b_Mail>(session);
    }

    std::vector<int> codesOf(const std::vector<CheckedName>& checked)
    {
        std::vector<int> codes;
        for (const CheckedName& name : checked) codes.push_back(name.code);
        return codes;
    }

    std::unique_ptr<b_Mail> mails;
};

TEST_F(MailTest, NewNamesAreMarkedByTheFirstDuplicateFoundAndTheRestAddedWithFollowingKeys)
{
    // The question comes up inside the call, so the answer has to be waiting.
    dialogs.willAnswer({Answer::Yes});
    const auto checked = mails->checkNewNames({dataPath() + "/BOUGHT.DBF", "BOUGHT 2021", 3});
    // One code per bought name, in list order. The kept name gets the 3 passed in; a repeated
    // name, a repeated address and a missing ZIP all share the code for duplicates within the
    // list.
    EXPECT_THAT(codesOf(checked), ElementsAre(3, duplicate::self, duplicate::self, duplicate::self,
                                              duplicate::customerAddress, duplicate::mailName, duplicate::majorName));
    // 7 names less 6 marked leaves 1 to add.
    EXPECT_TRUE(dialogs.takeShown().front().contains("Total New names before checking for Duplicates:          7\n"
                                                     "Total Deleted from the New Records:          6\n"
                                                     "Total to be added to Mail.Dbf:          1"));
    const auto listed = rows(mail::table);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1][mail::name], "ZETA ENERGY");
    // The company on the list has key 7, so the new one follows with 8.
    EXPECT_EQ(listed[1][mail::m_id], 8);
    EXPECT_EQ(listed[1][mail::source], "BOUGHT 2021");
    EXPECT_EQ(listed[1][mail::datelstprn], QDate(1901, 1, 1));
    // A company added by hand takes the next key, not one of the appended ones.
    EXPECT_EQ(getKey(session, "MAIL"), 9);
}

// The last hit of each check stays in view: the row that was compared, and the new name that it found.
TEST_F(MailTest, TheCheckShowsWhatItComparesAndTheLastNameItFound)
{
    // Each text replaces the earlier one of its line, so the map ends up as the display stands
    // when the check is over.
    std::map<CheckLine, QString> lines;
    dialogs.willAnswer({Answer::No});
    mails->checkNewNames({.list = dataPath() + "/BOUGHT.DBF",
                          .source = "BOUGHT",
                          .code = 3,
                          .show = [&](CheckLine line, const QString& text) { lines[line] = text; }});
    using enum CheckLine;
    // The name check reads MAIL last; the new name is shown as it was bought.
    EXPECT_EQ(lines[namchk_name], " _NAMECHK() - ACMEOIL");
    // The compared row appears in the form used for matching, without blanks, whereas the bought
    // name below keeps its own spelling.
    EXPECT_EQ(lines[namchk_address], "100MAIN");
    EXPECT_EQ(lines[namchk_csz], "TULSA 74101");
    EXPECT_EQ(lines[namchk_name1], "ACME OIL COMPANY");
    EXPECT_EQ(lines[namchk_address1], "200 ELM");
    EXPECT_EQ(lines[namchk_csz1], "TULSA 74101");
    // The address check found the customer's address; it shows the customer beside the new name's city.
    EXPECT_EQ(lines[addchk_name], "ACME OIL COMPANY");
    EXPECT_EQ(lines[addchk_name1], "BIG CUSTOMER");
    EXPECT_EQ(lines[addchk_address1], "5 ELM");
    EXPECT_EQ(lines[addchk_csz1], "ENID 73701");
    EXPECT_EQ(lines.size(), size_t(checkLines));
}

TEST_F(MailTest, NoLeavesTheListAsItWas)
{
    dialogs.willAnswer({Answer::No});
    mails->checkNewNames({dataPath() + "/BOUGHT.DBF", "BOUGHT", 3});
    // The check has still run and marked the names, but only the row of the fixture remains on the
    // list.
    EXPECT_EQ(rows(mail::table).size(), 1u);
}

TEST_F(MailTest, TheTrimDeletesTheNearlySameCompanyOfOneCityOnly)
{
    // Nearly the name of company 7, at the same address in the same city: this is the row to go.
    // The next one differs from it in city and ZIP only and has to survive.
    addRow(mail::table, {{mail::m_id, 8},
                         {mail::name, "ACME OIL CO"},
                         {mail::address, "100 MAIN"},
                         {mail::city, "TULSA"},
                         {mail::zip, "74101"},
                         {mail::code, 3}});
    addRow(mail::table, {{mail::m_id, 9},
                         {mail::name, "ACME OIL CO"},
                         {mail::address, "100 MAIN"},
                         {mail::city, "ENID"},
                         {mail::zip, "73701"},
                         {mail::code, 3}});
    dialogs.willAnswer({Answer::Yes});
    EXPECT_EQ(mails->mailTrim(), 1);
    // One name left under each code shows which of the pair went: had the older company been
    // deleted, code 1 would be missing and code 3 would count two.
    EXPECT_THAT(mails->countCodes(), ElementsAre(Pair(1, 1), Pair(3, 1)));
}

TEST_F(MailTest, TheExportWritesTheTickedCodesTwice)
{
    addRow(mail::table, {{mail::m_id, 8}, {mail::name, "BETA GAS"}, {mail::city, "ADA"}, {mail::code, 3}});
    addRow(mail::table, {{mail::m_id, 9}, {mail::name, "GAMMA"}, {mail::city, "ADA"}, {mail::code, 5}});
    std::array<bool, 12> codes{};
    // Nothing ticked means nothing written, not an empty file.
    EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 0);
    EXPECT_FALSE(QFile::exists(dataPath() + "/LETTERS.txt"));
    // Position 0 stands for code 1 and position 2 for code 3, so GAMMA with code 5 stays out.
    codes[0] = codes[2] = true;
    EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 2);
    QFile text(dataPath() + "/LETTERS.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("7,\"ACME OIL COMPANY\",\"100 MAIN\""));
    EXPECT_TRUE(lines[1].startsWith("8,\"BETA GAS\""));
    // The table written beside the text holds the same two names.
    EXPECT_EQ(Directory(dataPath()).open("LETTERS.dbf").count(), 2);
}

TEST_F(MailTest, TheExportRefusesEveryNameOfTheBooksAndWritesNothingForIt)
{
    std::array<bool, 12> codes{};
    codes[0] = true;
    // Tables beside a text of their name, as an earlier export leaves them: the mailing list itself, and one of
    // other columns.
    Directory(dataPath()).create("OWNTAB.DBF", Schema({Field("what", FieldType::Character, 10)}));
    // The text is in small letters and the table in capitals, so the two only belong together if
    // case is ignored.
    putFile(dataPath() + "/owntab.txt", "an earlier export");
    putFile(dataPath() + "/MAIL.txt", "an earlier export");
    // Taken after the decoys are in place, so that they count as part of the books.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    // Names come in either case and with or without an extension. MAIL and owntab have both a
    // table and a text, so that pair alone must not pass for an earlier export.
    for (const char* name : {"TRAN", "tran", "DOI", "Cust.dbf", "PAYTRAN", "MAIL", "owntab", "BAKUPDIR"}) {
        SCOPED_TRACE(name);
        try {
            mails->codesToTextFile(codes, name);
            // Records the failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << "written";
        } catch (const Error& refused) {
            EXPECT_THAT(refused.message().toStdString(), testing::AllOf(testing::HasSubstr("is a file of the books"),
                                                                        testing::EndsWith("Nothing was written.")));
        }
        // Compared after each name, so that a stray write is reported under the name that caused
        // it.
        EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
    }
    // A name of the user's own is written beside them, and nothing else is touched.
    EXPECT_EQ(mails->codesToTextFile(codes, "Letters"), 1);
    EXPECT_THAT(changedFiles(dataPath(), before), testing::UnorderedElementsAre("Letters.txt", "Letters.dbf"));
}

TEST_F(MailTest, AnEarlierExportOfTheSameNameIsReplacedWithoutAQuestion)
{
    addRow(mail::table, {{mail::m_id, 8}, {mail::name, "BETA GAS"}, {mail::city, "ADA"}, {mail::code, 3}});
    std::array<bool, 12> codes{};
    codes[0] = codes[2] = true;
    // Taken before the earlier export is put there, so the export files must be removed again
    // before the final comparison.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    putFile(dataPath() + "/letters.txt", "an earlier export");
    // Two names, then one: the second run has to replace the content, as appending would leave
    // three lines.
    EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 2);
    codes[2] = false;
    EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 1);

    std::map<QString, QByteArray> after = folderContents(dataPath());
    // The existing file is reused under its own spelling; otherwise a case-sensitive folder would
    // end up with two texts of one name.
    EXPECT_EQ(fileContent(dataPath() + "/letters.txt").count('\n'), 1) << "the earlier file, in its own case";
    EXPECT_FALSE(QFile::exists(dataPath() + "/LETTERS.txt"));
    EXPECT_EQ(Directory(dataPath()).open("LETTERS.dbf").count(), 1);
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
    after.erase("letters.txt");
    after.erase("LETTERS.dbf");
    EXPECT_EQ(after, before) << "the files of the books";
}

TEST_F(MailTest, AnExportOverAFileThatTheUserMayNotWriteLeavesBothEarlierFilesAsTheyWere)
{
    std::array<bool, 12> codes{};
    codes[0] = true;
    // Starts well above key 7, and each round uses the next number.
    int added = 20;
    for (const char* readOnly : {"LETTERS.txt", "LETTERS.dbf"}) {
        SCOPED_TRACE(readOnly);
        EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 1);
        const QByteArray path = QFile::encodeName(dataPath() + '/' + readOnly);
        ASSERT_EQ(::chmod(path.constData(), 0444), 0);
        // With one more name to export, the new content differs from the earlier files, so even a
        // half-finished export would show up as a change.
        addRow(mail::table, {{mail::m_id, added}, {mail::name, "ZETA"}, {mail::city, "ADA"}, {mail::code, 1}});
        const std::map<QString, QByteArray> before = folderContents(dataPath());
        try {
            mails->codesToTextFile(codes, "LETTERS");
            ADD_FAILURE() << "written";
        } catch (const Error& refused) {
            EXPECT_THAT(refused.message().toStdString(),
                        testing::HasSubstr(std::string(readOnly) + " is read-only for this user"));
        }
        // Neither file may have changed, also not the writable one. Both must therefore be checked
        // before the first is written, whichever of them is read-only.
        EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
        // Given back its rights, the file is replaced again.
        ASSERT_EQ(::chmod(path.constData(), 0644), 0);
        EXPECT_EQ(mails->codesToTextFile(codes, "LETTERS"), 2);
        EXPECT_EQ(Directory(dataPath()).open("LETTERS.dbf").count(), 2);
        // Moves the added name out of the ticked code, so that the next round again begins with
        // one exported name. The key is compared before it is raised.
        change(mail::table, {{mail::code, 9}}, mail::m_id == added++);
    }
}

TEST_F(MailTest, BoughtListsBecomeTheNewNames)
{
    EXPECT_EQ(mails->convertRigData(dataPath() + "/BOUGHT.DBF", false), 7);
    // Without the flag a second conversion adds to the first, 7 + 7 = 14; with it the list starts
    // again at 7. Duplicates are not looked for at this stage.
    EXPECT_EQ(mails->convertRigData(dataPath() + "/BOUGHT.DBF", false), 7);
    EXPECT_EQ(Directory(dataPath()).open("NEWLIST").count(), 14);
    EXPECT_EQ(mails->convertRigData(dataPath() + "/BOUGHT.DBF", true), 7);
    EXPECT_EQ(Directory(dataPath()).open("NEWLIST").count(), 7);

    QFile pi(dataPath() + "/pi.txt");
    ASSERT_TRUE(pi.open(QIODevice::WriteOnly));
    // The comma inside the first quoted name must not split the field. The count of 2 further down
    // also shows that this conversion replaces the seven names from before.
    pi.write("\"DELTA, INC\",\"4 OAK\",\"\",\"OKC\",\"OK\",\"73101\"\r\n\"EPSILON\",\"5 "
             "OAK\",\"\",\"ADA\",\"OK\",\"74820\"\r\n");
    pi.close();
    EXPECT_EQ(mails->convertPiData(pi.fileName()), 2);
    const Table newlist = Directory(dataPath()).open("NEWLIST");
    ASSERT_EQ(newlist.count(), 2);
    EXPECT_EQ(newlist.read(1)[mail::name], "DELTA, INC");
    EXPECT_EQ(newlist.read(2)[mail::zip], "74820");
}

TEST(MailCleaning, NamesAddressesAndCitiesTakeTheirShortForms)
{
    EXPECT_EQ(strip("SMITH & JONES (OIL) CO., INC."), "SMITHJONESOILCOINC");
    // Words are also replaced inside other words: BRANDON loses its AND, as WESTERN loses three
    // letters further down. Duplicates are found by comparing shortened forms, so a changed rule
    // changes which names count as the same.
    EXPECT_EQ(strip("BRANDON COMPANY"), "BRON");
    EXPECT_EQ(fixName("acme,  oil. co."), "ACME OIL CO");
    EXPECT_EQ(fixCity("FT.WORTH"), "FT WORTH");
    EXPECT_EQ(fixCity("FORT WORTH"), "FT WORTH");
    EXPECT_EQ(fixCity("OKLA CITY OK"), "OKLAHOMA CITY");
    EXPECT_EQ(fixAddress("100 MAIN STREET SUITE 5"), "100 MAIN #5");
    EXPECT_EQ(fixAddress("RR 2 BOX 14"), "RT 2 BOX 14");
    EXPECT_EQ(fixAddress("P.O. BOX 9"), "BOX 9");
    EXPECT_EQ(fixAddress("12 WESTERN AVENUE"), "12 WERN AVE");
}

}  // namespace
}  // namespace talvo
