/*
 * Checks which faults checkPayee reports on a payee's address, tax ID, name and amounts, and how
 * SanityErrors keeps the file that lists them. The tests of the checks go through faultsOf, which
 * adds a payee, checks it and returns the faults read back from the file. The settings of the run
 * are shared with the fixture, so a test that needs the e-file checks sets them before the call.
 * The last test leaves payees aside and follows the file itself through writing, an empty run, an
 * exception and a refusal.
 */
#include "books/year_end/payee_checks.h"

#include "books/year_end/error_list.h"
#include "forms_1099_test.h"

#include <QFile>

#include <sys/stat.h>

namespace talvo {
namespace {

class PayeeChecksTest : public Forms1099Test {
protected:
    /// The lines that checking one payee writes.
    QStringList faultsOf(const TableDef& table, const Values& values, Boxes year = {.rents = 700})
    {
        // The counter is static, so no two calls in the process use the same number, and a test
        // can add many payees to one company. The first is "00001".
        static int next = 0;
        const QString number = QString::number(++next).rightJustified(5, '0');
        addPayee(table, number, values);
        const bool owner = &table == &cust::table;
        // The fields of cust are used on vendor rows too; the tests rely on both tables having
        // them under the same names.
        const Cursor rows = session.select(table, cust::number == number);
        const Payee1099 payee{.kind = owner ? PayeeKind::Owner : PayeeKind::Vendor,
                              .number = number,
                              .record = rows[0],
                              .year = year,
                              .printFlag = rows[0][cust::prt1099]};
        SanityErrors errors(session, SanityErrors::forms1099);
        checkPayee(run, payee, errors);
        // The list of an earlier check stays until this one ends.
        QFile file(errors.path());
        if (errors.count() == 0 || !file.open(QIODevice::ReadOnly)) return {};
        // The first two lines are the title and its underline. The file can be read while the list
        // is still open, because written lines reach it at once.
        QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(2);
        // The company, the number and the name are cut off: 23 characters of prefix and 25 of
        // name. Where the explanation follows on lines of its own, nothing is left of the
        // company's line, hence the "" in the expected lists. Lines that do not begin with
        // "Company " are only trimmed.
        for (QString& line : lines)
            line = line.startsWith("Company ") ? line.mid(QString("Company 01 Owner 00001 ").size() + 25).trimmed()
                                               : line.trimmed();
        return lines;
    }
};

TEST_F(PayeeChecksTest, AddressesOnTheAddressThatTheFormsUse)
{
    struct Case {
        Values values;
        QStringList faults;
    };
    // The values replace the defaults of addPayee, which alone make a complete address. A Zip Code
    // that is too short counts as missing, one of full length with a letter as invalid, and a
    // hyphen with no extension after it is accepted. A foreign address needs neither state nor Zip
    // Code. With useadd1099 the second address is checked, so the good Zip Code of the first does
    // not help.
    const std::vector<Case> cases{
        {{{cust::zip, "75201-"}}, {}},
        {{{cust::zip, "75201-12A4"}}, {"-- Invalid values in Zip Code Ext."}},
        {{{cust::zip, "7520"}}, {"-- Missing Zip Code."}},
        {{{cust::zip, "7520X"}}, {"-- Invalid values in Zip Code."}},
        {{{cust::city, ""}, {cust::st, ""}}, {"-- Missing City Name.", "-- Missing State Name."}},
        {{{cust::add1, QString(33, 'A')}}, {""}},  // The explanation follows on its own line.
        {{{cust::foreign1, true}, {cust::st, ""}, {cust::zip, ""}}, {}},
        {{{cust::useadd1099, true},
          {cust::add12, "Box 4"},
          {cust::city2, "Austin"},
          {cust::st2, "TX"},
          {cust::zip, ""}},
         {"-- Missing Secondary Zip Code."}},
    };
    for (const TableDef* table : {&cust::table, &vendor::table}) {
        for (const Case& each : cases) {
            QStringList faults = faultsOf(*table, each.values);
            // A vendor's street lines are too narrow to overflow the box.
            if (!each.faults.isEmpty() && each.faults[0].isEmpty() && table == &vendor::table) {
                EXPECT_EQ(faults, QStringList());
            } else if (!each.faults.isEmpty() && each.faults[0].isEmpty()) {
                // The size is asserted first, since the next line reads the second element.
                ASSERT_EQ(faults.size(), 2);
                EXPECT_EQ(faults[1], "Address 1 exceeds 32 characters.  Address may not fit in Box.");
            } else {
                // The case has no name, so its position in the table is printed; this works
                // because the loop holds a reference into the vector.
                EXPECT_EQ(faults, each.faults)
                    << (table == &cust::table ? "owner " : "vendor ") << &each - cases.data();
            }
        }
    }
}

TEST_F(PayeeChecksTest, TaxIdsAndNames)
{
    // Nine digits without hyphens pass; with hyphens, their places decide which of the two
    // messages a wrong number gets.
    EXPECT_EQ(faultsOf(cust::table, {{cust::fedid, "123456789"}}), QStringList());
    EXPECT_EQ(faultsOf(cust::table, {{cust::fedid, "123-45-678"}}), QStringList{"-- Invalid S.S. Number."});
    EXPECT_EQ(faultsOf(cust::table, {{cust::fedid, "12-345678"}}), QStringList{"-- Invalid Federal ID Number."});
    // Letters, blanks or another number of digits, by where the hyphens stand.
    const std::vector<std::pair<QString, QString>> malformed{{"ABC-DE-FGHI", "-- Invalid S.S. Number."},
                                                             {"123 45 6789", "-- Invalid S.S. Number."},
                                                             {"1234567890", "-- Invalid S.S. Number."},
                                                             {"9X-12345Z7", "-- Invalid Federal ID Number."},
                                                             {"12-34567890", "-- Invalid Federal ID Number."}};
    for (const auto& [fedid, fault] : malformed)
        EXPECT_EQ(faultsOf(cust::table, {{cust::fedid, fedid}}), QStringList{fault}) << fedid.toStdString();
    // A blank in front of the number is no fault.
    EXPECT_EQ(faultsOf(vendor::table, {{cust::fedid, " 75-1234567"}}), QStringList());
    // Zeros alone count as no number at all, whatever their count or hyphens, so they are reported
    // as missing and not as invalid.
    for (const char* missing : {"", "000-00-0000", "00-0000000", "000000000", "000000000000"})
        EXPECT_EQ(faultsOf(cust::table, {{cust::fedid, missing}}), QStringList{"-- Missing S.S. or Fed ID Number."})
            << missing;

    // From here on the payees are checked for an e-file. The last name "Payee" from the defaults
    // is not enough without a first name, but asname can stand in for it.
    run.efile = true;
    EXPECT_EQ(faultsOf(vendor::table, {{cust::fname, ""}}), QStringList{"-- Missing First Name or Association."});
    EXPECT_EQ(faultsOf(vendor::table, {{cust::fname, ""}, {cust::asname, "Acme"}}), QStringList());
}

TEST_F(PayeeChecksTest, ExemptPayeesWithAmountsAndStateTaxWithoutAnId)
{
    // Two faults of three lines: the company's line, cut to "", then the explanation and the
    // remedy. The royalties of 100 and the 5 withheld are reported separately.
    EXPECT_EQ(faultsOf(cust::table, {{cust::prt1099, "N"}, {cust::bwhdamt, 5}}, {.royalties = 100}),
              (QStringList{"", "Owner is marked EXEMPT, but has Gross Revenue YTD Amount.",
                           "Correct Exempt Status or Gross Revenue YTD Amount in File Maintenance.", "",
                           "Owner is marked EXEMPT, but has Federal Backup W/H Amount.",
                           "Correct Exempt Status or Federal Backup W/H Amount in File Maintenance."}));
    // Attorney proceeds have no box on the 1099-NEC, so the payee's mark for it saves none of them.
    EXPECT_EQ(faultsOf(vendor::table, {{cust::prt1099, "N"}}, {.attorney = 50}),
              (QStringList{"", "Vendor is marked EXEMPT, but has Attorney Proceeds.",
                           "Correct Exempt Status or Attorney Proceeds Amount in File Maintenance."}));
    EXPECT_EQ(faultsOf(vendor::table, {{cust::prt1099, "N"}, {cust::prt1099nec, "N"}}, {.attorney = 50}).size(), 3);
    // The payee is still marked for the 1099-MISC, which takes the attorney proceeds, so the other
    // mark does not matter here.
    EXPECT_EQ(faultsOf(vendor::table, {{cust::prt1099nec, "N"}}, {.attorney = 50}), QStringList());
    // This fault has its text on the company's line and one line of explanation below it.
    EXPECT_EQ(faultsOf(vendor::table, {{cust::taxwhdamt, 3}}),
              (QStringList{"-- Missing State ID Number", "Vendor has State Tax W/H Amount. Add State ID Number from "
                                                         "the screen."}));
}

TEST_F(PayeeChecksTest, EachKindOfListReplacesTheEarlierWholeLeavesNoneWithoutFaultsAndRefusesAReadOnlyOneFirst)
{
    for (const char* kind : {SanityErrors::forms1099, SanityErrors::formsW2}) {
        SCOPED_TRACE(kind);
        // The kind is turned into a QString so that the text is compared and not the addresses of
        // two character arrays.
        const QString path = dataPath() + (QString(kind) == SanityErrors::forms1099 ? "/Err1099.txt" : "/ErrW2.txt");
        // The mode is set after the file is closed, because a list already made read-only could
        // not be opened for writing. An assertion that fails in here leaves the lambda, not the
        // test.
        const auto earlier = [&](mode_t mode) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("the earlier list\r\n");
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
        // "none" tells a file that cannot be opened from one that is empty.
        const auto content = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
        };

        earlier(0640);
        {
            // The inner block ends the list's life, so the content checked after it is that of a
            // finished list.
            SanityErrors errors(session, kind);
            errors.write("Missing Zip Code.");
            // The first fault already replaces the earlier text, while the list is still open.
            EXPECT_EQ(content(), "Sanity Check Errors\r\n-------------------\r\nMissing Zip Code.\r\n");
            errors.write("Missing City.");
        }
        EXPECT_EQ(content(), "Sanity Check Errors\r\n-------------------\r\nMissing Zip Code.\r\nMissing City.\r\n");
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        // The mask leaves the permission bits and drops the file type. The new list must keep the
        // 0640 of the one it replaced.
        EXPECT_EQ(status.st_mode & 0777, 0640);

        // A run that finds nothing leaves no earlier list; one cut short leaves it as it was.
        {
            SanityErrors errors(session, kind);
        }
        EXPECT_FALSE(QFile::exists(path));
        earlier(0644);
        // Nothing is written here either, as in the block above, yet the file must stay: the end
        // of a list through an exception has to be told from a normal one.
        EXPECT_THROW(
            {
                SanityErrors errors(session, kind);
                throw Error("the run stopped");
            },
            Error);
        EXPECT_EQ(content(), "the earlier list\r\n");

        // The user's own list, which he made read-only, refuses the run before it begins.
        earlier(0444);
        // Caught by hand because the message is checked too. The refusal must come from the
        // constructor, before a single fault is written.
        try {
            SanityErrors errors(session, kind);
            ADD_FAILURE() << "a list made over the read-only one";
        } catch (const Error& refused) {
            EXPECT_THAT(refused.message().toStdString(), testing::HasSubstr("is read-only for this user"));
        }
        EXPECT_EQ(content(), "the earlier list\r\n");
        // Made writable again and removed, so that nothing of this round is left in the data
        // folder.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QFile::remove(path);
    }
}

}  // namespace
}  // namespace talvo
