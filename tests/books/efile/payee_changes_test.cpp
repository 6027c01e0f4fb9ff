/*
 * Writes a dialog's entries into a saved batch file and checks what the file then holds. Each test
 * makes a batch in a temporary folder, opens a `PayeeEditor` on a payee by its index and hands
 * `writePayee` a map from element name to typed text. It then reads the file again through
 * `payee`, so the checks see what reached the disk and not what the editor has in memory. The
 * editing tests start from `shown`, which leaves them to alter just the entries they are about.
 */
#include "books/efile/batch_file.h"
#include "books/efile/batch_summary.h"
#include "books/efile/payee_changes.h"
#include "support/efile_batches.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct PayeeChanges : testing::Test {
    QTemporaryDir folder;
    // The numbers of an added payee come from this moment: 12:00:05 is second 12 * 3600 + 5 =
    // 43205 of day 21.
    const QDateTime now{QDate(2021, 12, 21), QTime(12, 0, 5)};

    /// The entries that a dialog shows for the payee, as it would write them back unchanged.
    static QHash<QString, QString> shown(const PayeeEditor& editor, PayeeForm form)
    {
        // The keys are element names, which is also how `writePayee` is given its entries, so the
        // map can go straight back.
        QHash<QString, QString> entries;
        for (const PayeeField& field : payeeFields(form)) entries[field.element] = shownValue(editor, field);
        return entries;
    }

    static pugi::xml_node payee(pugi::xml_document& data, const QString& path, int index)
    {
        // The node returned is a handle into `data`, which the caller must keep alive; loading
        // `data` again makes earlier nodes invalid. `index` counts from zero.
        static pugi::xml_document envelope;
        loadXmlFile(envelope, path);
        loadBatchData(data, envelope);
        return xml::find(data, "Payee", index);
    }
};

TEST_F(PayeeChanges, AnAddedPayeeKeepsOnlyWhatHoldsForTheBatch)
{
    // This payee is the one open when the new one is added, so its suffix, foreign address and
    // amounts are what could wrongly be carried over.
    TestPayee model{.suffix = "Jr", .foreign = true, .rents = "900.00", .stateTax = "45.00"};
    const QString path =
        writeBatch(folder.filePath("Vendors.1099"),
                   {.form = TestBatch::Form::Misc, .payees = {model, {}}, .serviceNum = "20", .payerState = "OK"});
    PayeeEditor editor(path, 0, false);
    QHash<QString, QString> entries;
    entries["FirstName"] = "Cy";
    entries["LastName"] = "Fox";
    entries["TIN"] = "44-1234567";
    entries["USState"] = "OK";
    entries["USZipCode"] = "74103-";
    entries["Rents"] = "12.5";
    entries["StateNameOne"] = "OK";
    writePayee(editor, PayeeForm::Misc, PayeeAction::Add, entries, now);

    pugi::xml_document data;
    const pugi::xml_node added = payee(data, path, 2);
    // Day 21 followed by second 43205.
    EXPECT_EQ(xml::attribute(added, "PayeeId"), "2143205");
    EXPECT_EQ(xml::attribute(added, "KvoId"), "2143205");
    // The Julian day number of 21 December 2021 is 2459570; the second of the day follows the
    // hyphen.
    EXPECT_EQ(xml::text(xml::find(added, "AcctNumber")), "2459570-43205");
    EXPECT_EQ(xml::text(xml::find(added, "TIN")), "441234567");
    EXPECT_EQ(xml::text(xml::find(added, "Rents")), "12.50");
    EXPECT_EQ(xml::text(xml::find(added, "USZipCode")), "74103");
    EXPECT_EQ(xml::text(xml::find(added, "StateNameOne")), "OK") << "the state of the batch stays";
    EXPECT_EQ(xml::text(xml::find(added, "Form1099MISCAgencies")), "OK") << "so does its agency";
    for (const char* own :
         {"NameSuffix", "ForeignAddress", "ForeignPostalCode", "CountryCode", "StateTaxWithhOne", "StateIncomeOne"})
        EXPECT_FALSE(xml::find(added, own)) << own;

    // Of the three payees the first alone is foreign, so a count of 2 would mean that the added
    // one had kept the model's address.
    pugi::xml_document sent;
    loadXmlFile(sent, path);
    prepareSentCopy(sent, "u", "p", "3");
    EXPECT_EQ(xml::text(xml::find(sent, "ForeignAddressCount")), "1");
}

TEST_F(PayeeChanges, ClearingTheStateTaxClearsTheStateIncome)
{
    const QString path =
        writeBatch(folder.filePath("Vendors.1099"),
                   {.form = TestBatch::Form::Misc, .payees = {{.rents = "900.00", .stateTax = "45.00"}, {}}});
    {
        PayeeEditor editor(path, 0, false);
        QHash<QString, QString> entries = shown(editor, PayeeForm::Misc);
        EXPECT_EQ(entries["StateTaxWithhOne"], "45.00");
        entries["Royalties"] = "100";
        writePayee(editor, PayeeForm::Misc, PayeeAction::Edit, entries, now);
    }
    pugi::xml_document data;
    // The state income is worked out from the amounts: rents of 900.00 and the new royalties of
    // 100 give 1000.00.
    EXPECT_EQ(xml::text(xml::find(payee(data, path, 0), "StateIncomeOne")), "1000.00");

    PayeeEditor editor(path, 0, false);
    QHash<QString, QString> entries = shown(editor, PayeeForm::Misc);
    // A typed zero takes the element out of the batch, and the state income, which the entries
    // still hold as 1000.00, must go with it.
    entries["StateTaxWithhOne"] = "0";
    writePayee(editor, PayeeForm::Misc, PayeeAction::Edit, entries, now);
    const pugi::xml_node edited = payee(data, path, 0);
    EXPECT_FALSE(xml::find(edited, "StateTaxWithhOne"));
    EXPECT_FALSE(xml::find(edited, "StateIncomeOne"));
    EXPECT_EQ(xml::text(xml::find(edited, "Rents")), "900.00");
    EXPECT_EQ(xml::attribute(edited, "KvoId"), "V0001") << "an edited payee keeps its place and numbers";
}

TEST_F(PayeeChanges, AForeignPayeeKeepsItsStateFieldsAsTheyWere)
{
    const QString path = writeBatch(folder.filePath("Owners.1099"), {.payees = {{.foreign = true}}});
    PayeeEditor editor(path, 0, false);
    ASSERT_TRUE(hasForeignAddress(editor));
    QHash<QString, QString> entries = shown(editor, PayeeForm::Nec);
    EXPECT_EQ(entries["ForeignPostalCode"], "T2P 1J9");
    entries["ForeignStateOrProvince"] = "AB";
    // The province shows that the edit was written, so the absence of this state is the rule for
    // foreign payees and not a lost save.
    entries["USState"] = "TX";
    writePayee(editor, PayeeForm::Nec, PayeeAction::Edit, entries, now);
    pugi::xml_document data;
    const pugi::xml_node edited = payee(data, path, 0);
    EXPECT_EQ(xml::text(xml::find(edited, "ForeignStateOrProvince")), "AB");
    EXPECT_FALSE(xml::find(edited, "USState"));
    // Writing leaves a backup whose name has a tilde for its last character.
    EXPECT_TRUE(QFile::exists(folder.filePath("Owners.109~")));
}

// Whatever is pasted into a field of the dialog goes to the batch as one line: its control characters as blanks, the
// code page's letters as they are; the numbers and the zip code lose theirs with their blanks.
TEST_F(PayeeChanges, ControlCharactersTypedIntoAnyFieldGoAsBlanks)
{
    struct Case {
        const char* element;
        QString typed;
        QString written;
    };
    // One control character gives one blank, so CR LF becomes two. 0x81 has no letter in
    // Windows-1252, while the S with caron and the euro sign do. The TIN loses its hyphen but
    // keeps the blank.
    const Case cases[] = {
        {"FirstName", QString("C") + QChar(0x7F) + "Y", "C Y"},
        {"LastName", QString::fromUtf16(u"\u0160O\u0081X\u20AC"), QString::fromUtf16(u"\u0160O X\u20AC")},
        {"Addr1", "1 OAK\tST\r\nB", "1 OAK ST  B"},
        {"TIN", QString("44-12") + QChar(0x8F) + "34567", "4412 34567"},
        {"USZipCode", QString("741") + QChar(0x9D) + "03\r\n", "74103"},
        {"USZipExt", QString("12\t34"), "1234"},
        {"TypeOfTIN", QString("e") + QChar(0x90), "E"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.element);
        // Writing the same name again gives every case an unedited payee.
        const QString path =
            writeBatch(folder.filePath("Vendors.1099"), {.form = TestBatch::Form::Misc, .payees = {{}}});
        {
            PayeeEditor editor(path, 0, false);
            QHash<QString, QString> entries = shown(editor, PayeeForm::Misc);
            entries[test.element] = test.typed;
            writePayee(editor, PayeeForm::Misc, PayeeAction::Edit, entries, now);
        }
        pugi::xml_document data;
        EXPECT_EQ(xml::text(xml::find(payee(data, path, 0), test.element)), test.written);
    }
}

}  // namespace
}  // namespace talvo
