/*
 * Drives whole 1099 runs against test books and compares what they leave behind: printed PDF
 * forms, a saved e-file batch, the error list in Err1099.txt and the messages shown. A test fills
 * the books, sets the fields of `run`, queues its answers in `dialogs` and calls `print(run)`.
 * Where the Form 1096 is checked, the same `run` goes through `print` again with `b1096only` and
 * `followUp` set. `run`, `dialogs` and `printers` live as long as the test, so jobs, previews and
 * flags carry over from one print to the next unless they are cleared. The small readers between
 * the tests turn a batch or an error list into short strings that can be compared whole.
 */
#include "books/year_end/error_list.h"
#include "forms_1099_test.h"
#include "support/pdf.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <pugixml.hpp>

namespace talvo {
namespace {

using enum Answer;
using testing::HasSubstr;
using testing::Not;

/// The heading of a payee's lines in the error list: the books' owners and vendors are named by their numbers.
std::string headingOf(const QString& type, const QString& number)
{
    // The name column is the type and number again, padded to 25 characters, as the expected lines
    // name these payees. "Owner 00030" has 11 characters, so 14 blanks follow before whatever the
    // list puts after the heading.
    return QString("Company 01 %1 %2 %3").arg(type, number, padRight(type + " " + number, 25)).toStdString();
}

// Reads a saved batch, which is XML within XML: the text of `BatchData` is itself a whole
// document. The nodes that `payer` and `form` return are handles into `data`, so the `Batch` must
// outlive them.
struct Batch {
    pugi::xml_document envelope;
    pugi::xml_document data;

    // A constructor cannot use the fatal ASSERT macros, so a file that does not open or parse is
    // recorded as a failure and the reading goes on. Lookups then meet null nodes, which pugixml
    // answers with empty text instead of crashing.
    explicit Batch(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(envelope.load_string(file.readAll().constData()));
        // The envelope has to be parsed first, because getting its text also undoes the escaping
        // of the inner document. What comes out is plain XML, ready for the second parse.
        EXPECT_TRUE(data.load_string(envelope.child("Batch").child("BatchData").text().get()));
    }

    QString envelopeValue(const char* name) const { return envelope.child("Batch").child(name).text().get(); }
    // pugixml does not resolve namespaces, so the prefix is simply a part of the element's name
    // and has to be spelled out.
    pugi::xml_node payer() const { return data.child("gwx:DataPacket").child("Payer"); }
    /// The form record of the payee at `index`, from 0.
    pugi::xml_node form(int index, const char* name = "Form1099MISC") const
    {
        // Stepping past the last payee gives a null node, and its children and texts are empty
        // too. An index that is too high therefore reads as an empty form and raises no error.
        pugi::xml_node payee = payer().child("Payee");
        for (int skipped = 0; skipped < index; ++skipped) payee = payee.next_sibling("Payee");
        return payee.child("PayeeForms").child(name);
    }
};

class PrintRunTest : public Forms1099Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test here starts from the same year
    // of books, whatever another test changed.
    PrintRunTest() { addTheYear(); }

    // The names of the files in the wf folder, where a saved batch shows up. A folder that does
    // not exist gives an empty list as well.
    QStringList wf() const { return QDir(dataPath() + "/wf").entryList(QDir::Files); }
};

TEST_F(PrintRunTest, TheFormsAndThe1096OfAMiscRun)
{
    // Two questions are answered. When the check found nothing, the first Yes goes on with the
    // forms; after a failed check it is No that goes on and Yes that aborts. The second answer
    // says whether the Form 1096 follows.
    dialogs.willAnswer({Yes, Yes});
    const Run1099Result first = print(run);
    // A run that made its forms reports `b1096only` as false. Runs that stop or abort are expected
    // to report true, with `make1099backup` false.
    EXPECT_FALSE(first.b1096only);
    EXPECT_TRUE(first.make1099backup);
    ASSERT_EQ(printers.jobs.size(), 1);
    // The text is searched for whole amounts, so one amount can hide in another: "1500.00"
    // contains "500.00". That is why the amount of 500.00 that must be absent is looked for with a
    // blank before it.
    const std::string forms = pdfText(printers.jobs[0]).toStdString();
    for (const char* shown : {"1500.00", "72.00", "1.92", "700.00", "50.00", "Mesa Oil Co"})
        EXPECT_THAT(forms, HasSubstr(shown)) << shown;
    // Other income below its minimum, royalties below theirs, and the owners without forms.
    for (const char* left : {" 500.00", "8.00", "9.99", "5000.00"}) EXPECT_THAT(forms, Not(HasSubstr(left))) << left;
    // Four is three payees and the totals form. The 1096 below and the batch of the next test
    // count the payees alone and say 3.
    EXPECT_THAT(dialogs.takeShown().join("|").toStdString(), HasSubstr("Total 1099-MISC Forms to report = 4."));

    // The same `run` is used again, so the 1096 covers the payees and minimums that the forms were
    // made with.
    run.b1096only = run.followUp = true;
    dialogs.willAnswer({Yes});
    const Run1099Result second = print(run);
    EXPECT_TRUE(second.make1099backup);
    ASSERT_EQ(printers.jobs.size(), 2);
    // The payer's number, the count of forms, the tax withheld and the income: 72.00 + 1.92 =
    // 73.92, and 1500.00 + 700.00 + 50.00 = 2250.00.
    EXPECT_THAT(pdfText(printers.jobs[1]).toStdString(), HasSubstr("75-1234567 3 73.92 2250.00"));
    EXPECT_THAT(dialogs.takeShown().join("|").toStdString(),
                HasSubstr("The 1096 will show a total of 3 Forms 1099-MISC."));
}

TEST_F(PrintRunTest, TheBatchOfAnEFileRunAndNoSecondOneFromThe1096Run)
{
    run.paper = false;
    run.efile = true;
    // The tests that save a batch make this call before they print.
    nameTheSchema();
    dialogs.willAnswer({Yes, Yes});
    const Run1099Result first = print(run);
    ASSERT_FALSE(first.savedBatch.isEmpty());
    // With `paper` off, nothing goes to the printer. The only job of this test comes from the 1096
    // run further down.
    EXPECT_TRUE(printers.jobs.isEmpty());

    const Batch batch(first.savedBatch);
    EXPECT_EQ(batch.envelopeValue("ServiceNum"), "1");
    EXPECT_EQ(batch.envelopeValue("FormType"), "1");
    EXPECT_EQ(batch.envelopeValue("Quantity"), "3");
    EXPECT_EQ(batch.envelopeValue("KvoOid"), "x");
    // The number is filed without its dash: "75-1234567" becomes "751234567".
    EXPECT_EQ(QString(batch.payer().child("TIN").text().get()), "751234567");
    EXPECT_EQ(QString(batch.payer().child("PayerCompany").child("USZipExt").text().get()), "1234");
    const pugi::xml_node owner = batch.form(0);
    // The account number is made of the company, the payee's number and a letter for the kind of
    // payee: "01", "00010" and "-O" for an owner here, "01", "00100" and "-V" for the vendor
    // below.
    EXPECT_EQ(QString(owner.child("AcctNumber").text().get()), "0100010-O");
    EXPECT_EQ(QString(owner.child("ReturnAmountsForm1099MISC").child("Royalties").text().get()), "1500.00");
    EXPECT_EQ(QString(owner.child("ReturnAmountsForm1099MISC").child("FITWithh").text().get()), "72.00");
    // Backup withholding is reported whatever the royalties; those below the minimum are not.
    EXPECT_TRUE(batch.form(1).child("ReturnAmountsForm1099MISC").child("Royalties").empty());
    // Owners come before vendors in the batch, so the vendor is third, after two owners.
    EXPECT_EQ(QString(batch.form(2).child("AcctNumber").text().get()), "0100100-V");
    // `PayeeId` counts from 1, while the index of `form` counts from 0.
    EXPECT_EQ(QString(batch.payer().child("Payee").next_sibling().next_sibling().attribute("PayeeId").value()), "3");

    run.b1096only = run.followUp = true;
    dialogs.willAnswer({Yes});
    const Run1099Result second = print(run);
    EXPECT_TRUE(second.savedBatch.isEmpty());
    // Still the one file of the first run: the 1096 run neither adds a batch nor removes the
    // earlier one.
    EXPECT_EQ(wf().size(), 1);
    EXPECT_EQ(printers.jobs.size(), 1);  // The 1096.

    // Assigning a fresh value puts the fields that are not named back to their defaults. That
    // clears `b1096only` and `followUp`, which would otherwise make this another 1096 run.
    run = {.mcompnum = "01", .efile = true, .mcompid = "75-1234567", .is1099correction = true};
    run.paper = false;
    dialogs.willAnswer({Yes, No});
    const Batch corrected(print(run).savedBatch);
    EXPECT_EQ(corrected.envelopeValue("FormType"), "5");
    // A corrected form opens with this element, ahead of its amounts, and the envelope's form type
    // changes from 1 to 5.
    EXPECT_EQ(QString(corrected.form(0).first_child().name()), "WrongAmountOrFiling");
}

TEST_F(PrintRunTest, AFailedCheckIsListedAndAbortingLeavesNoBatch)
{
    // Only this owner loses the Zip Code, so the error list must hold one heading and one fault,
    // and can be compared as a whole further down.
    change(cust::table, {{cust::zip, ""}}, cust::number == "00030");
    nameTheSchema();
    run.efile = true;
    run.paper = false;
    // The check fails here, so this Yes answers whether to abort, and the run ends before a batch
    // is written.
    dialogs.willAnswer({Yes});
    const Run1099Result result = print(run);
    EXPECT_TRUE(result.b1096only);
    EXPECT_FALSE(result.make1099backup);
    EXPECT_TRUE(wf().isEmpty());
    // The list is shown as a preview and also written to Err1099.txt, even though the run is
    // aborted.
    EXPECT_EQ(printers.previews.size(), 1);
    QFile list(dataPath() + "/Err1099.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The whole file is compared byte for byte, with its CRLF line ends and the name column padded
    // to 25 characters.
    EXPECT_EQ(list.readAll(), "Sanity Check Errors\r\n-------------------\r\n"
                              "Company 01 Owner 00030 Owner 00030               -- Missing Zip Code.\r\n");
}

TEST_F(PrintRunTest, CountingShowsTheFormsWithTheTotalsForm)
{
    run.countOnly = true;
    EXPECT_FALSE(print(run).make1099backup);
    // Three payees and the totals form make 4. When no payee is left, as below, the totals form is
    // not counted either, and the message ends in a blank.
    EXPECT_EQ(dialogs.takeShown().last(), "Total 1099-MISC Form Count is : 4");
    // Both ranges shrink to a single number, which leaves neither an owner nor a vendor with a
    // form.
    run.begown = run.endown = "00020";
    run.begven = run.endven = "00099";
    print(run);
    EXPECT_EQ(dialogs.takeShown().last(), "Total 1099-MISC Form Count is : 0 ");
}

TEST_F(PrintRunTest, ACompanyWithoutAZipCodeStopsTheRun)
{
    // Only the punctuation of an input mask is stored, without a digit. That has to count as a
    // missing Zip Code although the field is not empty.
    change(glmhed::table, {{glmhed::compzip, "(  )- "}});
    const Run1099Result result = print(run);
    // `stopped` marks a run that cannot begin for want of the filer's own data. The message comes
    // without a question, so no answer is queued.
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.b1096only);
    EXPECT_THAT(dialogs.takeShown().join("").toStdString(),
                HasSubstr("is missing a US Zip Code in the Company Heading File."));
}

TEST_F(PrintRunTest, AStateFilingPrintsTheStateFiledForOnOwnerAndVendorForms)
{
    // The company sits in TX while the run files for OK. An OK on the forms must therefore come
    // from the state filed for, not from the company's own address.
    change(glmhed::table, {{glmhed::compstate, "TX"}});
    // The owner's royalty comes from a unit in OK, and the vendor's own record names OK. Only
    // these two payees get a form in this state run.
    addUnit("WELL9", {{unit::st, "OK"}});
    addPayee(cust::table, "00040", {{cust::nonrtaxgwh, 12}});
    addRevenue("00040", "WELL9", ownerType::royalty, 400);
    addPayee(vendor::table, "00200", {{vendor::ytd1099r, 700}, {vendor::taxwhdamt, 35}, {vendor::st, "OK"}});
    run.swhattype = "OK";
    run.msid = "OK-778";
    run.efile = true;
    nameTheSchema();
    dialogs.willAnswer({Yes, No});
    const Run1099Result result = print(run);
    const QStringList pages = pdfPages(printers.jobs[0]);
    // Gives the column of the text in the first line that holds it, or -1 when no line does.
    const auto columnOf = [&](const QString& text) {
        for (const QString& line : pages.join("\n").split('\n'))
            if (line.contains(text)) return line.indexOf(text);
        // The return type of the lambda is deduced, so both returns need the same type. A plain -1
        // would be an int and would not compile beside the result of `indexOf`.
        return qsizetype(-1);
    };
    ASSERT_EQ(pages.join("").count("OK OK-778"), 3);  // Owner, vendor and totals.
    // Greater than 0 means that the text was found and that something stands before it on its
    // line.
    EXPECT_GT(columnOf("OK OK-778"), 0);

    const Batch batch(result.savedBatch);
    // With one owner and one vendor in the batch, index 1 is the vendor.
    const pugi::xml_node vendor = batch.form(1).child("ReturnAmountsForm1099MISC");
    // The state boxes take the vendor's 35 of `taxwhdamt` and his 700 of `ytd1099r`.
    EXPECT_EQ(QString(vendor.child("StateTaxWithhOne").text().get()), "35.00");
    EXPECT_EQ(QString(vendor.child("StateIncomeOne").text().get()), "700.00");
    EXPECT_EQ(QString(batch.form(0).child("StateNameOne").text().get()), "OK");
    EXPECT_EQ(batch.envelopeValue("ServiceNum"), "20");
}

TEST_F(PrintRunTest, NecFormsOfServicesAndWorkingInterestsWithAForeignVendor)
{
    // Services of 650 pass the minimum of 600 that is set below. The 599 of vendor 00301 misses it
    // by one dollar and must not be printed.
    addPayee(vendor::table, "00300",
             {{vendor::ytd1099s, 650},
              {vendor::bwhdamt, 4},
              {cust::foreign1, true},
              {cust::coucode1, "CA"},
              {cust::postcode1, "T2P 1J9"},
              {cust::province1, "AB"},
              {cust::city, "Calgary"}});
    addPayee(vendor::table, "00301", {{vendor::ytd1099s, 599}});
    addPayee(cust::table, "00050");
    addRevenue("00050", "WELL1", ownerType::working, 800);
    // The royalty owners' withholding is on their 1099-MISC.
    change(cust::table, {{cust::prt1099nec, "N"}}, cust::number != "00050");
    // The form is switched after the books are filled; from here on the minimums for working
    // interests and services decide who gets a form.
    run.form = Form1099::Nec;
    run.minwork = run.minserv = 600;
    run.efile = true;
    nameTheSchema();
    dialogs.willAnswer({Yes, No});
    const Run1099Result result = print(run);
    const std::string forms = pdfText(printers.jobs[0]).toStdString();
    EXPECT_THAT(forms, HasSubstr("650.00"));
    EXPECT_THAT(forms, HasSubstr("800.00"));
    // For a foreign payee the city, province and postal code make up the last address line, in
    // place of a state and Zip Code.
    EXPECT_THAT(forms, HasSubstr("Calgary AB T2P 1J9"));
    EXPECT_THAT(forms, Not(HasSubstr("599.00")));

    const Batch batch(result.savedBatch);
    // Owner 00050 and vendor 00300, in that order. Only the vendor has a foreign address, so the
    // foreign count is 1.
    EXPECT_EQ(batch.envelopeValue("Quantity"), "2");
    EXPECT_EQ(batch.envelopeValue("ForeignAddressCount"), "1");
    const pugi::xml_node amounts = batch.form(1, "Form1099NEC").child("ReturnAmountsForm1099NEC");
    // The 4 of backup withholding gives this element, which stands ahead of `NonEmpComp`.
    EXPECT_EQ(QString(amounts.first_child().name()), "FITWithh");
    EXPECT_EQ(QString(amounts.child("NonEmpComp").text().get()), "650.00");
    EXPECT_EQ(QString(batch.form(0, "Form1099NEC").child("ReturnAmountsForm1099NEC").child("NonEmpComp").text().get()),
              "800.00");
    const pugi::xml_node abroad = batch.payer().child("Payee").next_sibling("Payee");
    EXPECT_EQ(QString(abroad.child("ForeignAddress").text().get()), "true");
    // A foreign payee is filed with the foreign mark and without a `USState` element.
    EXPECT_TRUE(abroad.child("USState").empty());
}

/// Books without the Show's payees, for the withholding of one payee on both forms.
class WithholdingTest : public Forms1099Test {
protected:
    // The minimums for working interests and services are the only ones set here. Tests that print
    // royalties or other incomes against a minimum set theirs on `run` themselves.
    WithholdingTest() { run.minwork = run.minserv = 600; }

    /// "backup/state" as the payee's form of `form` reports them, "-" when it gets none.
    QString withheldOn(Form1099 form, const QString& number)
    {
        run.form = form;
        for (const Payee1099& payee : selectPayees(run, year())) {
            if (payee.number == number)
                return payee.boxes.fedWithheld.toString(2) + "/" + payee.boxes.stateWithheld.toString(2);
        }
        return "-";
    }

    /// The Form 1096 of a run, as one line of text.
    QString form1096(Form1099 form)
    {
        // The form and both flags stay set on `run` when this returns. A test that wants the 1099
        // forms afterwards has to clear `b1096only` and `followUp` first, or it gets another 1096.
        run.form = form;
        run.b1096only = run.followUp = true;
        dialogs.willAnswer({Answer::Yes});
        // Without clearing, a run that prints nothing would return the 1096 of an earlier call
        // through `last()`.
        printers.jobs.clear();
        print(run);
        return printers.jobs.isEmpty() ? QString() : pdfText(printers.jobs.last());
    }
};

// Withholding is stored once per payee, but the payee may get two forms. The cases pin down which
// form carries it, so that it is neither reported twice nor lost.
TEST_F(WithholdingTest, GoesOnTheNecOnlyWhenAllThePayeesIncomeIsOfItsKinds)
{
    struct Case {
        QString number;
        QString misc, nec;
    };
    // The simplest case: working interest is the owner's only income, so the 1099-NEC takes the
    // whole 1767.30 and he is not selected for a 1099-MISC.
    addPayee(cust::table, "00001", {{cust::bwhdamt, 1767.30_d}});
    addRevenue("00001", "WELL1", ownerType::working, 5000);
    // A royalty of 100 beside the working interest is enough to move the 50 to the 1099-MISC. The
    // 1099-NEC remains, with zeros.
    addPayee(cust::table, "00002", {{cust::bwhdamt, 50}});
    addRevenue("00002", "WELL1", ownerType::working, 5000);
    addRevenue("00002", "WELL2", ownerType::royalty, 100);
    // Below the minimum, the working interest still takes the withholding.
    addPayee(cust::table, "00003", {{cust::taxwhdamt, 20}});
    addRevenue("00003", "WELL1", ownerType::working, 100);
    // Royalties below zero count as none.
    addPayee(cust::table, "00004", {{cust::bwhdamt, 10}});
    addRevenue("00004", "WELL1", ownerType::working, 700);
    addRevenue("00004", "WELL2", ownerType::royalty, -50);
    // For vendors, `ytd1099s` belongs to the 1099-NEC, while `ytd1099r` and `ytd1099ap` belong to
    // the 1099-MISC. Vendor 00101 has both kinds, so his 30 goes on the 1099-MISC; 00102 has
    // services alone, so his goes on the 1099-NEC.
    addPayee(vendor::table, "00101", {{vendor::ytd1099r, 700}, {vendor::ytd1099s, 650}, {vendor::bwhdamt, 30}});
    addPayee(vendor::table, "00102", {{vendor::ytd1099s, 650}, {vendor::taxwhdamt, 30}});
    // No income at all, only withholding: the 1099-MISC takes it, and there is no 1099-NEC.
    addPayee(vendor::table, "00103", {{vendor::bwhdamt, 30}});
    // Even a small amount of another kind decides: 50 of `ytd1099ap` against 700 of services still
    // puts the 5 on the 1099-MISC.
    addPayee(vendor::table, "00104", {{vendor::ytd1099ap, 50}, {vendor::ytd1099s, 700}, {vendor::bwhdamt, 5}});
    const std::vector<Case> cases{
        {"00001", "-", "1767.30/0.00"}, {"00002", "50.00/0.00", "0.00/0.00"}, {"00003", "-", "0.00/20.00"},
        {"00004", "-", "10.00/0.00"},   {"00101", "30.00/0.00", "0.00/0.00"}, {"00102", "-", "0.00/30.00"},
        {"00103", "30.00/0.00", "-"},   {"00104", "5.00/0.00", "0.00/0.00"},
    };
    // The number is added to each failure message, since the expected strings alone would not tell
    // which payee went wrong.
    for (const Case& each : cases) {
        EXPECT_EQ(withheldOn(Form1099::Misc, each.number), each.misc) << each.number.toStdString();
        EXPECT_EQ(withheldOn(Form1099::Nec, each.number), each.nec) << each.number.toStdString();
    }
}

TEST_F(WithholdingTest, EachFormsTotalsAnd1096CountItOnce)
{
    addPayee(cust::table, "00001", {{cust::bwhdamt, 1767.30_d}});
    addRevenue("00001", "WELL1", ownerType::working, 5000);
    addPayee(vendor::table, "00101", {{vendor::ytd1099r, 700}, {vendor::ytd1099s, 650}, {vendor::bwhdamt, 30}});
    // The owner has no 1099-MISC, and the vendor's services are not its income, which leaves one
    // form with 30.00 withheld and 700.00 paid.
    EXPECT_THAT(form1096(Form1099::Misc).toStdString(), HasSubstr("75-1234567 1 30.00 700.00"));
    // Two forms, for 5000 + 650 = 5650.00. The withholding is the owner's 1767.30 alone, because
    // the vendor's 30 is already on the 1099-MISC.
    EXPECT_THAT(form1096(Form1099::Nec).toStdString(), HasSubstr("75-1234567 2 1767.30 5650.00"));

    // On paper the working-interest owner's 1099-NEC carries the withholding, and no 1099-MISC is printed for him.
    run.b1096only = run.followUp = false;
    run.form = Form1099::Nec;
    printers.jobs.clear();
    // Yes goes on with the forms after a clean check, and No leaves out the 1096, so the first job
    // holds the forms.
    dialogs.willAnswer({Answer::Yes, Answer::No});
    print(run);
    ASSERT_FALSE(printers.jobs.isEmpty());
    EXPECT_EQ(pdfText(printers.jobs[0]).count("1767.30"), 2);  // The owner's form and the totals form.
}

/// What a run's error list says of each payee: "number:key" for each line that names withholding.
QStringList withholdingFaults(const QString& path)
{
    // A list that cannot be opened gives an empty result, the same as a list without such lines.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList faults;
    // Kept from line to line, because a fault may stand on an indented line below the heading that
    // names its payee.
    QString number;
    for (const QString& line : QString::fromLatin1(file.readAll()).split("\r\n")) {
        // Split at blanks, "Company 01 Owner 00030 ..." has the number as field 3, counted from 0.
        // This test has to come before the others, since a heading can carry a fault on its own
        // line, as the missing State ID does.
        if (line.startsWith("Company ")) number = line.section(' ', 3, 3);
        if (line.contains("but has Federal Backup W/H")) faults << number + ":backup";
        if (line.contains("but has State Tax W/H")) faults << number + ":state";
        if (line.contains("-- Missing State ID Number")) faults << number + ":state id";
    }
    return faults;
}

/// Each payee of a batch as "number=backup/state".
QString withholdingIn(const Batch& batch, const char* form, const char* amounts)
{
    // An amount that the batch leaves out reads as empty text, not as zero. "00001=100.00/" is a
    // payee with backup withholding and no state element.
    QStringList payees;
    for (pugi::xml_node payee = batch.payer().child("Payee"); payee; payee = payee.next_sibling("Payee")) {
        const pugi::xml_node boxes = payee.child("PayeeForms").child(form).child(amounts);
        payees << QString(payee.attribute("KvoId").value()) + "=" + boxes.child("FITWithh").text().get() + "/" +
                      boxes.child("StateTaxWithhOne").text().get();
    }
    return payees.join(' ');
}

// Covers payees who are marked for one form, both or neither. It first asks the selection where
// the withholding belongs, then follows the same payees through the batch, the error list and the
// 1096.
TEST_F(WithholdingTest, GoesOnAFormThatThePayeeIsPrintedOn)
{
    addPayeesOfEveryMarking();
    struct Case {
        QString number;
        QString misc, nec;
    };
    // Being selected is not the same as being filed. 00004 and 00104 are selected here with 30.00
    // and 15.00, yet the batches below leave them out and the error list names them instead.
    const std::vector<Case> payees{
        {"00001", "100.00/0.00", "-"},        {"00002", "-", "186.38/69.14"}, {"00003", "7.50/20.00", "0.00/0.00"},
        {"00004", "30.00/0.00", "-"},         {"00005", "60.00/0.00", "-"},   {"00101", "0.00/0.00", "50.00/10.00"},
        {"00102", "40.00/0.00", "0.00/0.00"}, {"00103", "-", "25.00/0.00"},   {"00104", "15.00/0.00", "-"},
    };
    for (const Case& each : payees) {
        EXPECT_EQ(withheldOn(Form1099::Misc, each.number), each.misc) << each.number.toStdString();
        EXPECT_EQ(withheldOn(Form1099::Nec, each.number), each.nec) << each.number.toStdString();
    }

    // What is withheld from the payees marked for neither form is listed, and the rest is filed once.
    struct Run {
        Form1099 form;
        const char* element;
        const char* amounts;
        QString batch;
        QString form1096;
        QStringList faults;
    };
    // The totals follow from the batches. For the 1099-MISC, 100.00 + 7.50 + 60.00 + 40.00 =
    // 207.50 over 4 payees; for the 1099-NEC, 186.38 + 50.00 + 25.00 = 261.38 over 4, where 00003
    // counts as a form although nothing is withheld on it. State tax is not part of either sum. It
    // shows up as a fault because `run` gives no State ID.
    const std::vector<Run> runs{
        {Form1099::Misc, "Form1099MISC", "ReturnAmountsForm1099MISC",
         "00001=100.00/ 00003=7.50/20.00 00005=60.00/ 00102=40.00/", "75-1234567 4 207.50 2000.00",
         QStringList{"00003:state id", "00004:backup", "00104:backup"}},
        {Form1099::Nec, "Form1099NEC", "ReturnAmountsForm1099NEC",
         "00002=186.38/69.14 00003=/ 00101=50.00/10.00 00103=25.00/", "75-1234567 4 261.38 5450.00",
         QStringList{"00002:state id", "00101:state id"}},
    };
    nameTheSchema();
    for (const Run& each : runs) {
        // Built anew in each pass, since the pass before left `b1096only` and `followUp` set. The
        // minimums return to their defaults with it and are set again on the next line.
        run = {.form = each.form, .mcompnum = "01", .efile = true, .mcompid = "75-1234567"};
        run.minroyl = 10, run.minrent = run.minoth = run.minwork = run.minserv = 600;
        dialogs.willAnswer({No, Yes});  // Go on after the failed check, and print the 1096.
        printers.jobs.clear();
        const Run1099Result first = print(run);
        EXPECT_EQ(withholdingIn(Batch(first.savedBatch), each.element, each.amounts), each.batch);
        EXPECT_EQ(withholdingFaults(dataPath() + "/Err1099.txt"), each.faults);
        // No further answer is queued for this print: its check fails again, and a failed check
        // does not ask before the 1096.
        run.b1096only = run.followUp = true;
        print(run);
        ASSERT_EQ(printers.jobs.size(), 2);
        EXPECT_THAT(pdfText(printers.jobs[1]).toStdString(), HasSubstr(each.form1096.toStdString()));
        // Removes the batch of this pass before the next form is run. It has been read into memory
        // and compared by then.
        QFile::remove(first.savedBatch);
    }
}

/// What the run's error list says of attorney proceeds: the numbers of the payees it names for them.
QStringList attorneyFaults(const QString& path)
{
    // As with the withholding lines, an unreadable list gives an empty result.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList numbers;
    QString number;
    for (const QString& line : QString::fromLatin1(file.readAll()).split("\r\n")) {
        if (line.startsWith("Company ")) number = line.section(' ', 3, 3);
        // The whole line has to match, indent included. The payee's number comes from the last
        // heading above it.
        if (line == "    Vendor is marked EXEMPT, but has Attorney Proceeds.") numbers << number;
    }
    return numbers;
}

TEST_F(WithholdingTest, AttorneyProceedsGoOnTheMiscAloneAndAreListedWhereThePayeeIsExemptFromIt)
{
    // Saved for the 1099-NEC alone: a law office paid for services and proceeds, one paid proceeds only; then one
    // exempt from both forms, and one printed on both.
    addPayee(vendor::table, "00201", {{vendor::prt1099, "N"}, {vendor::ytd1099s, 1000}, {vendor::ytd1099ap, 5000}});
    // Proceeds alone, with the 1099-MISC switched off: there is nothing for a 1099-NEC to show, so
    // this vendor ends up on no form and only in the error list.
    addPayee(vendor::table, "00202", {{vendor::prt1099, "N"}, {vendor::ytd1099ap, 7000}});
    addPayee(vendor::table, "00203", {{vendor::prt1099, "N"}, {vendor::prt1099nec, "N"}, {vendor::ytd1099ap, 400}});
    // The one vendor whose proceeds are filed. His 3000 goes on the 1099-MISC and his 650 of
    // services on the 1099-NEC.
    addPayee(vendor::table, "00204", {{vendor::ytd1099ap, 3000}, {vendor::ytd1099s, 650}});
    nameTheSchema();
    struct Case {
        Form1099 form;
        QStringList listed;
        QString forms;  ///< Each payee's income boxes in the batch.
        QString form1096;
    };
    // On the 1099-MISC, three vendors are listed and only 3000.00 is filed. On the 1099-NEC
    // nothing is listed, and the services give 1000.00 + 650.00 = 1650.00; the proceeds of 5000 do
    // not enter that sum.
    const std::vector<Case> cases{
        {Form1099::Misc, {"00201", "00202", "00203"}, "00204=3000.00", "75-1234567 1 3000.00"},
        {Form1099::Nec, {}, "00201=1000.00 00204=650.00", "75-1234567 2 1650.00"},
    };
    for (const Case& each : cases) {
        // Also tells whether the check fails, as only the 1099-MISC has payees to list. The
        // meaning of the first question turns with it, so the answer that goes on is No for the
        // 1099-MISC and Yes for the 1099-NEC.
        const bool misc = each.form == Form1099::Misc;
        run = {.form = each.form, .mcompnum = "01", .efile = true, .mcompid = "75-1234567"};
        run.minroyl = 10, run.minrent = run.minoth = run.minwork = run.minserv = 600;
        // Go on after the failed check, or on with the forms, and print the 1096.
        dialogs.willAnswer({misc ? No : Yes, Yes});
        printers.jobs.clear();
        const Run1099Result first = print(run);
        EXPECT_EQ(attorneyFaults(dataPath() + "/Err1099.txt"), each.listed);

        const Batch batch(first.savedBatch);
        QStringList boxes;
        for (pugi::xml_node payee = batch.payer().child("Payee"); payee; payee = payee.next_sibling("Payee")) {
            const pugi::xml_node amounts = payee.child("PayeeForms")
                                               .child(misc ? "Form1099MISC" : "Form1099NEC")
                                               .child(misc ? "ReturnAmountsForm1099MISC" : "ReturnAmountsForm1099NEC");
            // Reads the one box that matters for the form at hand. Proceeds that strayed onto a
            // 1099-NEC would change its `NonEmpComp`.
            boxes << QString(payee.attribute("KvoId").value()) + "=" +
                         amounts.child(misc ? "GrossAttorneyProc" : "NonEmpComp").text().get();
        }
        EXPECT_EQ(boxes.join(' '), each.forms);
        ASSERT_FALSE(printers.jobs.isEmpty());
        const std::string forms = pdfText(printers.jobs[0]).toStdString();
        // The proceeds of the three exempt vendors must not be printed on either form, neither as
        // a payee's amount nor by themselves in the totals.
        for (const char* none : {"5000.00", "7000.00", "400.00"}) EXPECT_THAT(forms, Not(HasSubstr(none))) << none;
        if (misc) EXPECT_EQ(QString::fromStdString(forms).count("3000.00"), 2);  // Box 10, and the totals form.

        run.b1096only = run.followUp = true;
        if (!misc) dialogs.willAnswer({Yes});  // A check that found nothing asks before the 1096.
        print(run);
        ASSERT_EQ(printers.jobs.size(), 2);
        EXPECT_THAT(pdfText(printers.jobs[1]).toStdString(), HasSubstr(each.form1096.toStdString()));
        QFile::remove(first.savedBatch);
    }
}

TEST_F(WithholdingTest, AnExemptOwnerBelowTheMinimumWithWithholdingIsListed)
{
    // Exempt from both forms, with a royalty of only 5, so that two separate reasons keep this
    // owner off the forms. The state tax withheld still has to be reported to the user.
    addPayee(cust::table, "00005", {{cust::prt1099, "N"}, {cust::prt1099nec, "N"}, {cust::taxwhdamt, 74.73_d}});
    addRevenue("00005", "WELL1", ownerType::royalty, 5);
    // State tax without a State ID is a fault of its own. Giving one leaves the exemption as the
    // reason for the line.
    run.msid = "TX-1";
    // Counting runs the check and writes the list as well, so the fault is found even though no
    // form is counted.
    run.countOnly = true;
    print(run);
    EXPECT_EQ(dialogs.takeShown().last(), "Total 1099-MISC Form Count is : 0 ");
    QFile list(dataPath() + "/Err1099.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_THAT(
        list.readAll().toStdString(),
        HasSubstr(headingOf("Owner", "00005") + "\r\n    Owner is marked EXEMPT, but has State Tax W/H Amount."));
}

TEST_F(PrintRunTest, AnOwnerWithoutAnOwnerRecordShowsTheAmountThatThe1096Counts)
{
    // The Division of Interest names an owner 00009 who has no row in the owner table. On paper he
    // still gets a form, with zeros for his number, so that the forms agree with the 1096.
    addRevenue("00009", "WELL1", ownerType::royalty, 300);
    dialogs.willAnswer({No, Yes});  // Go on after the failed check, and print the 1096.
    const Run1099Result first = print(run);
    ASSERT_EQ(printers.jobs.size(), 1);
    const QString forms = pdfText(printers.jobs[0]);
    EXPECT_THAT(forms.toStdString(), HasSubstr("000-00-0000"));
    // The leading blank keeps this from matching the end of a larger amount.
    EXPECT_THAT(forms.toStdString(), HasSubstr(" 300.00"));
    EXPECT_THAT(forms.toStdString(), HasSubstr(" 1800.00"));  // The totals form: 1,500.00 and 300.00.
    EXPECT_FALSE(first.b1096only);

    run.b1096only = run.followUp = true;
    print(run);
    ASSERT_EQ(printers.jobs.size(), 2);
    // One form and 300.00 more than the plain run of the year: 4 instead of 3, and 2250.00 +
    // 300.00 = 2550.00. The withholding stays at 73.92.
    EXPECT_THAT(pdfText(printers.jobs[1]).toStdString(), HasSubstr("75-1234567 4 73.92 2550.00"));
}

TEST_F(PrintRunTest, AnOwnerWithoutAnOwnerRecordStopsTheEFileInWords)
{
    addRevenue("00009", "WELL1", ownerType::royalty, 300);
    // With 40 this owner passes the royalty minimum, so the message names him beside 00009 and
    // uses the plural.
    addRevenue("00012", "WELL1", ownerType::royalty, 40);
    addRevenue("00013", "WELL1", ownerType::royalty, 5);  // Below the minimum: he gets no form.
    // Income from a working interest belongs to the 1099-NEC alone, so 00014 is missing from the
    // 1099-MISC message and is the only one in the other.
    addRevenue("00014", "WELL1", ownerType::working, 900);
    nameTheSchema();
    run.efile = true;
    struct Case {
        Form1099 form;
        bool paper;
        QString stop;
    };
    // The second case asks for paper along with the e-file. The run stops just the same and prints
    // nothing, so the user never holds forms without their batch.
    const std::vector<Case> cases{
        {Form1099::Misc, false,
         "The 1099-MISC e-file cannot be made: owners 00009, 00012 are in the Division of "
         "Interest but have no owner record"},
        {Form1099::Misc, true, "owners 00009, 00012 are"},
        {Form1099::Nec, false,
         "The 1099-NEC e-file cannot be made: owner 00014 is in the Division of Interest but "
         "has no owner record, and the I.R.S. takes no form without the payee's TIN, name and "
         "address.\n\nEnter the owner record, or print the forms only."},
    };
    // The loop must go by reference, because the position of the case is worked out from its
    // address further down.
    for (const Case& each : cases) {
        run.form = each.form;
        run.paper = each.paper;
        const Run1099Result result = print(run);
        EXPECT_TRUE(result.b1096only);
        EXPECT_FALSE(result.make1099backup);
        EXPECT_TRUE(result.savedBatch.isEmpty());
        EXPECT_TRUE(wf().isEmpty());
        EXPECT_TRUE(printers.jobs.isEmpty());
        // No answer is queued for these runs: the stop is a message, not a question, and it is the
        // last thing shown.
        EXPECT_THAT(dialogs.takeShown().last().toStdString(), HasSubstr(each.stop.toStdString()));
        // Previews add up over the passes, one for each run. The distance of `each` from the start
        // of the vector plus one gives 1, 2 and 3.
        EXPECT_EQ(printers.previews.size(), &each - cases.data() + 1);  // The error list names them too.
    }

    // Printing the forms only is left to the user, as before.
    run.form = Form1099::Misc;
    run.efile = false;
    run.paper = true;
    dialogs.willAnswer({No, No});
    print(run);
    EXPECT_EQ(printers.jobs.size(), 1);
}

TEST_F(PrintRunTest, TextsAndTaxIdsThatCannotBeFiledAreListedAndTheBatchStaysWellFormed)
{
    // One character stands inside a text and one at its end. The first must become a blank, "12
    // Elm St"; the second leaves a blank at the end that is dropped, so "P" remains.
    change(cust::table, {{cust::add1, QString("12 Elm") + QChar(1) + "St"}, {cust::fname, QString("P") + QChar(31)}},
           cust::number == "00010");
    // Without a stored kind, the shape of a number that is not filed does not give one.
    change(cust::table, {{cust::fedid, "ABC-DE-FGHI"}, {cust::fedidtype, TaxIdType::Other}}, cust::number == "00030");
    // Letters among the digits of a vendor's number, which has the usual dash in the usual place.
    // The number is listed and not filed.
    change(vendor::table, {{vendor::fedid, "9X-12345Z7"}}, vendor::number == "00100");
    nameTheSchema();
    run.efile = true;
    run.paper = false;
    dialogs.willAnswer({No, No});
    const Run1099Result result = print(run);

    QFile list(dataPath() + "/Err1099.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const std::string lines = list.readAll().toStdString();
    // The fault stands on the heading line, and the advice follows on an indented line of its own.
    EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00010") +
                                 " -- Control Character in First Name.\r\n"
                                 "    The e-file gets it as a blank.  Correct First Name in File Maintenance."));
    EXPECT_THAT(lines, HasSubstr("-- Control Character in Address 1."));
    EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00030") + " -- Invalid S.S. Number."));
    EXPECT_THAT(lines, HasSubstr(headingOf("Vendor", "00100") + " -- Invalid Federal ID Number."));

    const Batch batch(result.savedBatch);
    // Qt's reader checks the inner document for being well formed. pugixml is lenient about
    // characters that XML forbids, so its successful parse in `Batch` would not prove it.
    QXmlStreamReader reader{QByteArray(batch.envelope.child("Batch").child("BatchData").text().get())};
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const pugi::xml_node owner = batch.payer().child("Payee");
    EXPECT_EQ(QString(owner.child("Addr1").text().get()), "12 Elm St");
    EXPECT_EQ(QString(owner.child("FirstName").text().get()), "P");
    // Owner 00030, the next in order after 00010. The vendor 00100 follows him.
    const pugi::xml_node letters = owner.next_sibling("Payee");
    EXPECT_EQ(QString(letters.child("TIN").text().get()), "EMPTY TIN");
    // Without a valid number and with a stored kind of Other, the type is filed as "U" and is not
    // guessed from the dashes.
    EXPECT_EQ(QString(letters.child("TypeOfTIN").text().get()), "U");
    EXPECT_EQ(QString(letters.next_sibling("Payee").child("TIN").text().get()), "EMPTY TIN");
}

// DEL, the bytes that the code page has no letter for and a line break are told and blanked as the characters below
// the blank are, while the code page's letters at those bytes stay.
TEST_F(PrintRunTest, DelTheBytesWithoutALetterAndLineBreaksInANameAreListedAndBlanked)
{
    // Each field carries a different kind: DEL in the first name, bytes without a letter in the
    // last name and the address, and a tab in the city. One that was overlooked would show in its
    // own field.
    change(cust::table,
           {{cust::fname, QString("P") + QChar(0x7F) + "AT"},
            {cust::lname, QString("PAY") + QChar(0x81) + "EE"},
            {cust::add1, QString("12") + QChar(0x8F) + "Elm" + QChar(0x9D) + "St"},
            {cust::city, QString("Tul") + QChar('\t') + "sa"}},
           cust::number == "00010");
    // In Windows-1252 these letters and the euro sign have bytes between 0x80 and 0x9F, the same
    // range as the bytes without a letter. A rule that blanked the whole range would damage such
    // names.
    change(cust::table,
           {{cust::fname, QString::fromUtf16(u"\u0160T\u20ACFAN")},
            {cust::lname, QString::fromUtf16(u"\u017DUPAN")},
            {cust::add1, QString("1 Oak") + QChar(0x90) + '\n'}},
           cust::number == "00030");
    nameTheSchema();
    run.efile = true;
    run.paper = false;
    dialogs.willAnswer({No, No});
    const Run1099Result result = print(run);

    QFile list(dataPath() + "/Err1099.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const std::string lines = list.readAll().toStdString();
    for (const char* field : {"First Name", "Last Name", "Address 1", "City"})
        EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00010") + " -- Control Character in " + field + "."));
    EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00030") + " -- Control Character in Address 1."));
    // The names of 00030 hold only real letters, so they must not be listed. Only his address is
    // at fault.
    for (const char* field : {"First Name", "Last Name", "City"})
        EXPECT_THAT(lines, Not(HasSubstr(headingOf("Owner", "00030") + " -- Control Character in " + field + ".")));

    const Batch batch(result.savedBatch);
    // Collected under the payee's number, so the comparisons do not depend on the order of the
    // batch.
    std::map<QString, QStringList> written;
    for (pugi::xml_node payee : batch.payer().children("Payee")) {
        QStringList& texts = written[payee.attribute("KvoId").value()];
        for (const char* element : {"FirstName", "LastName", "Addr1", "City"})
            texts << QString::fromUtf8(payee.child(element).text().get());
    }
    EXPECT_EQ(written["00010"], (QStringList{"P AT", "PAY EE", "12 Elm St", "Tul sa"}));
    // Only the first three texts are compared, as this test does not set the city of 00030. The
    // two characters at the end of his address become blanks and are dropped, which leaves "1
    // Oak".
    EXPECT_EQ(written["00030"].mid(0, 3),
              (QStringList{QString::fromUtf16(u"\u0160T\u20ACFAN"), QString::fromUtf16(u"\u017DUPAN"), "1 Oak"}));
}

/// The control characters that a number may be stored with: below the blank, line breaks and tabs among them, DEL and
/// the bytes of the code page without a letter.
const std::vector<QChar> controlCharacters{QChar(1),    QChar('\t'), QChar('\n'), QChar('\r'), QChar(0x1F),
                                           QChar(0x7F), QChar(0x81), QChar(0x8D), QChar(0x90), QChar(0x9D)};

// A number with a control character in it, the payer's own or a payee's, is listed, and goes to the e-file and onto the
// forms as no number, never with a blank in a digit's place.
TEST_F(PrintRunTest, ANumberWithAControlCharacterIsListedAndNeitherFiledNorPrintedWithABlankInside)
{
    // A number in two halves. The control character goes between them, and a blank in that same
    // place is what must not be printed.
    struct Number {
        const char* field;
        QString before, after;
    };
    // The entries are used by position in `stored` below, so a new one belongs at the end, or the
    // indexes have to move with it.
    const std::vector<Number> numbers{{"Federal ID", "75-12", "34567"},   {"Zip", "741", "01"},
                                      {"Phone", "(918)555", "0100"},      {"Fax", "(918)555", "0199"},
                                      {"Owner's TIN", "123-45-", "6789"}, {"Owner's Zip", "752", "01"},
                                      {"Vendor's TIN", "98-76", "54321"}, {"Vendor's Zip", "731", "02"}};
    nameTheSchema();
    for (const QChar control : controlCharacters) {
        // Names the character's code in a failure message; the character itself could not be read
        // there.
        SCOPED_TRACE(static_cast<int>(control.unicode()));
        const auto stored = [&](size_t n) { return numbers[n].before + control + numbers[n].after; };
        // The payer's number is taken from `run`, while the phone and fax come from the company
        // heading. Number 1, the payer's Zip Code, is held back until the end of the pass because
        // it would stop the run.
        run.mcompid = stored(0);
        change(glmhed::table, {{glmhed::compph, stored(2)}, {glmhed::compfax, stored(3)}});
        change(cust::table, {{cust::fedid, stored(4)}, {cust::zip, stored(5)}}, cust::number == "00010");
        change(vendor::table, {{vendor::fedid, stored(6)}, {vendor::zip, stored(7)}}, vendor::number == "00100");
        run.efile = true;
        run.paper = true;
        printers.jobs.clear();
        dialogs.willAnswer({No, No});  // Go on after the failed check; no Form 1096.
        const Run1099Result result = print(run);
        const QStringList shown = dialogs.takeShown();
        // A run that stopped would leave no batch to read. The messages shown are added to the
        // failure to tell why.
        ASSERT_FALSE(result.savedBatch.isEmpty()) << qPrintable(shown.join(QChar('\n')));

        QFile list(dataPath() + "/Err1099.txt");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const std::string lines = list.readAll().toStdString();
        for (const char* field : {"Federal ID Number", "Phone", "Fax"})
            EXPECT_THAT(lines, HasSubstr("Company 01 Payer " + padRight("Mesa Oil Co", 25).toStdString() +
                                         " -- Invalid " + field + ".\r\n    It holds a control character"));
        EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00010") + " -- Invalid S.S. Number."));
        EXPECT_THAT(lines, HasSubstr(headingOf("Owner", "00010") + " -- Invalid values in Zip Code."));
        EXPECT_THAT(lines, HasSubstr(headingOf("Vendor", "00100") + " -- Invalid Federal ID Number."));
        EXPECT_THAT(lines, HasSubstr(headingOf("Vendor", "00100") + " -- Invalid values in Zip Code."));

        const Batch batch(result.savedBatch);
        std::vector<pugi::xml_node> filed;
        // The search goes to any depth, so the payer's numbers and those of the payees are
        // collected together.
        for (const char* element : {"TIN", "USZipCode", "USZipExt", "Phone", "Fax"})
            for (const pugi::xpath_node& found : batch.data.select_nodes((std::string("//") + element).c_str()))
                filed.push_back(found.node());
        // Makes sure that the loop below has numbers to look at. With none found it would pass
        // without checking anything.
        ASSERT_GE(filed.size(), 8u);
        for (const pugi::xml_node& number : filed) {
            const QString text = QString::fromUtf8(number.text().get());
            // "EMPTY TIN" is the one text that may hold a blank, as it stands in place of a
            // number.
            if (text != "EMPTY TIN") EXPECT_FALSE(text.contains(' ')) << number.name() << " " << text.toStdString();
        }
        EXPECT_EQ(QString(batch.payer().child("TIN").text().get()), "");

        ASSERT_EQ(printers.jobs.size(), 1);
        // Runs of white space are folded into one blank, so a number broken by a tab or a line end
        // is found by the same search as one with a blank inside.
        const QString printed = pdfText(printers.jobs[0]).simplified();
        for (const Number& number : numbers)
            EXPECT_FALSE(printed.contains(number.before + " " + number.after)) << number.field;

        // The payer's Zip Code is the filer's: without it, nothing is printed or filed.
        change(glmhed::table, {{glmhed::compzip, stored(1)}});
        EXPECT_TRUE(print(run).stopped);
        EXPECT_THAT(dialogs.takeShown().join('|').toStdString(),
                    HasSubstr("The Zip Code of Company Mesa Oil Co in the Company Heading File holds a control "
                              "character, so it is no valid Zip Code."));
        // Put back for the next pass, which would otherwise stop at its first print. The other
        // fields are overwritten at the start of each pass.
        change(glmhed::table, {{glmhed::compzip, "74101-1234"}});
    }
}

// `snapshotName` does more than build a name. When the plain name is taken, it renames the files
// in the folder, so that the name it returns is free for the new snapshot.
TEST(SnapshotNames, TheNewestTakesThePlainNameAndTheOlderMoveOn)
{
    const QTemporaryDir books;
    // The name is the company, the year and a fixed ending. In an empty folder there is nothing to
    // move.
    EXPECT_EQ(snapshotName(books.path(), "01", "2021"), "012021_1099.zip");
    for (const char* name : {"012021_1099.zip", "012021_1099_1.zip"}) {
        // Opening for writing is enough to create the file; it stays empty, since only the names
        // count here.
        QFile file(books.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(snapshotName(books.path(), "01", "2021"), "012021_1099.zip");
    // Both earlier files keep a numbered name: with the plain one and _1 present, _2 has to appear
    // and the plain name has to be free.
    EXPECT_TRUE(QFileInfo::exists(books.filePath("012021_1099_2.zip")));
    EXPECT_FALSE(QFileInfo::exists(books.filePath("012021_1099.zip")));
}

}  // namespace
}  // namespace talvo
