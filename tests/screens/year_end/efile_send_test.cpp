/*
 * Drives the E-File screens from a batch file on disk to the order at the service, with local
 * servers that give prepared answers and record what they were sent. A test writes a batch, opens
 * it in the review form, and then walks through agreement, login, order and receipt, checking both
 * the files left in the books and the requests received. A batch changes its name on the way: one
 * just made lies under wf, a saved one ends in .1099 or .W2, and an accepted one in .A10 or .AW2.
 * Refusals, links and odd file names are tried along the same path, and the last test runs without
 * any of the service's settings.
 */
#include "books/efile/wage_filer.h"
#include "books/upkeep/gate/file_targets.h"
#include "catalogue/glmhed.h"
#include "catalogue/maginfo.h"
#include "screen_support/screen_test.h"
#include "support/efile_batches.h"
#include "support/efile_servers.h"
#include "support/files.h"
#include "support/pdf.h"
#include "ui/app/task_manager.h"

#include <QTemporaryDir>

#include <unistd.h>

namespace talvo {
namespace {

// Holds a company that is set up for the service but has not yet given its consent, and servers
// that accept an order at no cost. Tests that start after the consent set e_agree_10 and
// usrconsent themselves.
class EFileSendTest : public ScreenTest {
public:
    EFileSendTest()
    {
        // Must come before a form is opened, so that the program finds the addresses of the test
        // servers in its settings.
        servers.writeSettings(programPath());
        change(glmhed::table, {{glmhed::e_userid, "bluestem1"}, {glmhed::e_issetup, true}});
        servers.answerWith("GetUserAccountData", "<FName>Ann</FName>");
        // An ErrorCode of 1 is success in these answers and a negative one is a failure. The order
        // number given here has to be carried from Transmit to the later calls.
        servers.answerWith("Transmit", "<Oid>88002</Oid><ErrorCode>1</ErrorCode>");
        servers.answerWith("GetUnconfirmedBatchCost", "<ErrorCode>1</ErrorCode><TotalCost>0</TotalCost>");
        servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode>");
        // New batches are written to this folder, and writeBatch is given paths inside it.
        QDir().mkpath(dataPath() + "/wf");
    }

    /// Agrees to the bill on the order, submits it and closes the receipt.
    void billMe()
    {
        // Expects the order form to be open. Bill Me leads to the affidavit and Submit to the
        // receipt, whose closing lets the program go on. What follows differs from test to test,
        // so it is not answered here.
        tick("I agree to paperless Efile billing");
        press("Bill Me");
        shot("efile-affidavit");
        press("Submit 1099s");
        expectMessage("You will receive a bill via email from Veldmarsh", Yes);
        shot("efile-receipt");
        press("Close");
    }

    void billAndSubmit()
    {
        // For the plain case, in which nothing stands between the receipt and the final message.
        // Where the state's file or an error comes in between, tests call billMe and answer the
        // rest themselves.
        billMe();
        expectMessage("Your forms have been received and will be processed.");
    }

    /// Send Now on a batch that was named before, for a company that agreed before.
    void sendWithTheLogin()
    {
        // Needs e_agree_10 and usrconsent to be set; without them the agreement would come before
        // the login.
        press("Send Now");
        type("User ID", "bluestem1");
        type("Password", "Secret2021pw");
        press("OK");
    }

    // A later answer for the same request replaces the earlier one, so a test can let a step fail
    // first and then succeed. The last request of a name can be read back, and is empty if none
    // arrived.
    EFileServers servers;
};

TEST_F(EFileSendTest, ANewBatchIsAgreedNamedSentAndBilled)
{
    const QString path = writeBatch(dataPath() + "/wf/t0000001.xml", {.payees = manyPayees(5)});
    // The second argument is true for a batch that was just made and false for one opened from the
    // saved files. A new one has to be named before it is sent.
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, true, QString()}); });
    shot("efile-review");
    // Marked and unmarked again, the payees must all stay in the batch: the quantity sent at the
    // end is 5.
    tick("Mark All for Deletion");
    tick("Mark All for Deletion", false);
    press("Send Now");
    EXPECT_FALSE(widget("Agree").isEnabled()) << "until the agreement was downloaded";
    // The download has two steps, a probe of the connection and then the document. First the probe
    // is dropped, then the document is too large, and at last both are answered properly.
    servers.answer("connect.tst", "", "drop");
    press("Download EULA Document");
    expectMessage("The agreement cannot be downloaded, because Veldmarsh's server cannot be reached.");
    servers.answer("connect.tst", "YES");
    servers.answer("END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf", "", "huge");
    press("Download EULA Document");
    EXPECT_THAT(expectMessage("The agreement could not be downloaded.").toStdString(),
                testing::HasSubstr("larger than 64 MB"));
    // A download that was broken off must leave no partial document, since a file of that name
    // would look like the agreement.
    EXPECT_FALSE(QFile::exists(programPath() + "/END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf"));
    servers.answer("END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf", "%PDF-1.4 agreement");
    press("Download EULA Document");
    EXPECT_TRUE(QFile::exists(programPath() + "/END-USER_LICENSE_AND_SERVICES_AGREEMENT.pdf"));
    // Closing the window is not an answer to the agreement. The form stays open, and the fields
    // below are typed into it.
    closeWindow();
    expectMessage("Please click 'Agree' or 'Dont Agree'.");
    type("*Company Name", "Bluestem Operating");
    type("*Contact", "Ann Lee");
    type("*Initials", "AL");
    shot("efile-consent");
    // A consent that the maker's server refuses is not stored, and the message says why.
    servers.answer("efile_memo_understand.php", "<html>Busy</html>", "status", 503);
    press("Agree");
    const QString refused = expectMessage("Your consent could not be sent to Veldmarsh, so it has not been stored.");
    EXPECT_THAT(refused.toStdString(), testing::HasSubstr("efile_memo_understand.php answered 503."));
    EXPECT_FALSE(bool((*session.locate(glmhed::table, glmhed::compnum == "01"))[glmhed::usrconsent]));
    servers.answer("efile_memo_understand.php", "<html>OK</html>");
    // The entries survive the refusal, so the second try needs only the button. The initials
    // received by the server at the end are those typed before the first one.
    press("Agree");
    expectMessage("Before sending, please name this file in case you need to send it again.");
    type("Save As", "Year end");
    press("OK");
    type("User ID", "bluestem1");
    type("Password", "Secret2021pw");
    press("OK");
    shot("efile-order");
    billAndSubmit();

    // The batch has moved from the wf folder to the name given by the user, with the ending of an
    // accepted batch, so it is no longer offered as one still to be sent.
    EXPECT_TRUE(QFile::exists(dataPath() + "/Year end.A10"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(bool((*session.locate(glmhed::table, glmhed::compnum == "01"))[glmhed::usrconsent]));
    EXPECT_EQ(servers.last("efile_memo_understand.php")->queryValue("Initials"), "AL");
    EXPECT_EQ(servers.last("Transmit")->element("Quantity"), "5");
}

TEST_F(EFileSendTest, ANewBatchIsExportedAndKeptForLater)
{
    const QString path = writeBatch(dataPath() + "/wf/t0000002.xml", {.payees = manyPayees(2)});
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, true, QString()}); });
    press("Save");
    // The ending typed is replaced: ".txt" becomes ".xls".
    type("Save As", "Payees for the accountant.txt");
    press("OK");
    expectMessage("Report has been saved to file.");
    EXPECT_FALSE(widget("Save").isEnabled());
    EXPECT_TRUE(QFile::exists(dataPath() + "/Payees for the accountant.xls"));
    // The export passes through efile.xml in the books, which must be gone once the spreadsheet
    // exists.
    EXPECT_FALSE(QFile::exists(dataPath() + "/efile.xml"));

    // Laid down so that the first name chosen is taken. No to overwriting returns to the question
    // for a name, and the second name is accepted.
    writeBatch(dataPath() + "/Year end.1099", {.payees = manyPayees(1)});
    press("Send Later");
    type("Save As", "Year end");
    press("OK");
    expectMessage("A saved E-File with the specified name already exists.\n\nDo you want to overwrite the existing "
                  "file?",
                  No);
    type("Save As", "Year end 2");
    press("OK");
    expectMessage("You can send this file later by going to \n\nEOY\n  Send E-Files / Check Status");
    EXPECT_TRUE(QFile::exists(dataPath() + "/Year end 2.1099"));
    // Send Later moves the batch to its new name and leaves no second copy in wf.
    EXPECT_FALSE(QFile::exists(path));
}

// The batch is exported into the books before its spreadsheet is named: whoever may write the books may lay a link to
// a file of the user's in its place while the name is asked for, and nothing of that file reaches the books.
TEST_F(EFileSendTest, ALinkLaidInPlaceOfTheExportWhileItsNameIsAskedPutsNothingOfWhereItLeadsInTheBooks)
{
    const QString path = writeBatch(dataPath() + "/wf/t0000003.xml", {.payees = manyPayees(2)});
    // Lies outside the books and is removed with its contents when the test ends.
    const QTemporaryDir mine;
    const QString secret = mine.filePath("private.txt");
    putFile(secret, "secret words");
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, true, QString()}); });
    // Leaves the question for a name open, with efile.xml already written. The exchange below has
    // to happen at this point.
    press("Save");
    // Asserted, because without an exported file to replace the test would prove nothing.
    ASSERT_TRUE(QFile::remove(dataPath() + "/efile.xml"));
    ASSERT_TRUE(QFile::link(secret, dataPath() + "/efile.xml"));
    type("Save As", "Payees");
    press("OK");
    expectMessage("efile.xml' is a link");
    press("Cancel");
    EXPECT_FALSE(QFileInfo::exists(dataPath() + "/Payees.xls"));
    EXPECT_EQ(fileContent(secret), "secret words");
    // Hidden and system entries are included so that a temporary file left behind is searched too.
    // Links are passed over, because reading one would follow it to the private file itself and
    // find the words there.
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!file.isSymLink())
            EXPECT_FALSE(fileContent(file.filePath()).contains("secret words")) << file.fileName().toStdString();
}

TEST_F(EFileSendTest, ASavedBatchIsNeverWrittenThroughALinkAndFindsItsNameInAnyCase)
{
    const QString tran = dataPath() + "/TRAN.DBF";
    // The ledger's bytes are kept and compared after each refusal, since a write through one of
    // the links would change them.
    const QByteArray ledger = fileContent(tran);
    ASSERT_TRUE(QFile::link(tran, dataPath() + "/LINKED.1099"));
    ASSERT_TRUE(QFile::link(tran, dataPath() + "/LINKED.xls"));
    // This link leads nowhere. QFile::exists follows links and answers false for it, so a test for
    // an existing file does not notice it, and writing would try to create the target.
    ASSERT_TRUE(QFile::link(dataPath() + "/gone/nowhere", dataPath() + "/DANGLING.1099"));
    // QFile::link makes symbolic links, so the hard link needs the system call, which answers 0
    // when it succeeds. Such a name is no link to look at: it is the ledger itself under a second
    // name.
    ASSERT_EQ(::link(QFile::encodeName(tran).constData(), QFile::encodeName(dataPath() + "/HARD.1099")), 0);
    writeBatch(dataPath() + "/old2.1099", {.payees = manyPayees(1)});
    const QString path = writeBatch(dataPath() + "/wf/t0000004.xml", {.payees = manyPayees(2)});
    // Read now, because the batch leaves this path when it is saved.
    const QByteArray batch = fileContent(path);
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, true, QString()}); });

    // The spreadsheet's name leads through LINKED.xls to the ledger. It is refused by the name of
    // the file it reaches, whereas the saved batch below is refused for being a link.
    press("Save");
    type("Save As", "LINKED");
    press("OK");
    expectMessage("TRAN.DBF is a file of the books and cannot be written over.");
    press("Cancel");

    press("Send Later");
    const std::pair<const char*, const char*> refused[] = {
        {"LINKED", "LINKED.1099 is a link, and a saved E-File is not written through one."},
        {"DANGLING", "DANGLING.1099 is a link"},
        {"HARD", "HARD.1099 is also another file's name and cannot be written over."},
    };
    for (const auto& [name, words] : refused) {
        // After a refusal the dialog stays open, so the next name is typed into the same one.
        type("Save As", name);
        press("OK");
        expectMessage(words);
        EXPECT_EQ(fileContent(tran), ledger) << name;
    }
    // The name is typed in capitals while the file is old2.1099. It must be found and, after Yes,
    // written under the name it has. Two files that differ in case alone would be two batches to
    // the disk and one to the user.
    type("Save As", "OLD2");
    press("OK");
    expectMessage("A saved E-File with the specified name already exists.", Yes);
    expectMessage("You can send this file later by going to");
    EXPECT_EQ(fileContent(dataPath() + "/old2.1099"), batch);
    EXPECT_FALSE(QFile::exists(dataPath() + "/OLD2.1099"));
    EXPECT_FALSE(QFile::exists(dataPath() + "/gone"));
    EXPECT_EQ(fileContent(tran), ledger);
}

// A name that no key types, as one pasted may be: shown as "TRAN.DBF" it would pass for the ledger.
TEST_F(EFileSendTest, ABatchsNameThatTurnsAroundOrBreaksWhereItIsShownIsRefusedAndShownAsItIs)
{
    // U+202E turns the text after it around, so "FBD.1099" is shown as "9901.DBF". U+2028 breaks
    // the line, U+2067 starts a run from right to left, and 0x07 has no shape at all. The refusal
    // spells each as an escape, so that the message itself cannot be turned around.
    const std::pair<QString, const char*> refused[] = {
        {QString("TRAN") + QChar(0x202E) + "FBD.1099", "TRAN\\u202EFBD.1099"},
        {QString("A") + QChar(0x2028) + "B.1099", "A\\u2028B.1099"},
        {QString("A") + QChar(0x2067) + "B.1099", "A\\u2067B.1099"},
        {QString("A") + QChar(0x07) + "B.1099", "A\\x07B.1099"},
    };
    for (const auto& [name, shown] : refused) {
        // The check is called directly, without the dialog. It answers nothing for a place that
        // may be used, so the result is asserted before it is read.
        const std::optional<QString> refusal = refusalOfBooksPlace(dataPath() + "/" + name, "a saved E-File");
        ASSERT_TRUE(refusal) << shown;
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr(std::string(shown) + " holds a control character"));
    }
    // An accented letter is an ordinary character: being outside ASCII is no ground for refusal.
    EXPECT_FALSE(refusalOfBooksPlace(dataPath() + "/" + QString("A") + QChar(0x00E9) + "B.1099", "a saved E-File"));
}

TEST_F(EFileSendTest, AnUnreachableServiceKeepsTheNewBatchForLater)
{
    // Appended after the settings that the fixture wrote, so the line added here has to prevail.
    // It points at a port of this machine where no server is expected, and the connection fails at
    // once.
    QFile conf(programPath() + "/talvo.conf");
    ASSERT_TRUE(conf.open(QIODevice::Append));
    conf.write("efile_service = https://127.0.0.1:1/WageFilerWS/wagefiler.asmx?wsdl\n");
    conf.close();
    const QString path =
        writeBatch(dataPath() + "/wf/t0000003.xml", {.form = TestBatch::Form::W2, .payees = manyPayees(2)});
    run([&] { oTaskManager().loadForm("efile_show_w2", FormType::Modal, {path, true, QString()}); });
    press("Send Now");
    shot("efile-unreachable");
    const QString said = expectMessage("The E-File service cannot be reached at "
                                       "https://127.0.0.1:1/WageFilerWS/wagefiler.asmx.");
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("the batch is kept to send later from EOY, Send E-Files / "
                                                       "Check Status, Send Saved W-2 E-File, once you have named it."));
    // The batch is kept as soon as it has a name, so Send Later has nothing left to do and is
    // switched off. Closing the form then says where to find the batch.
    type("Save As", "Staff");
    press("OK");
    EXPECT_FALSE(widget("Send Later").isEnabled());
    press("Close");
    expectMessage("You can send this file later by going to \n\nEOY\n  Send E-Files / Check Status\n    Send Saved "
                  "W-2 E-File");
    EXPECT_TRUE(QFile::exists(dataPath() + "/Staff.W2"));
    // Neither the service nor the consent page was asked: the connection is tried before the user
    // has to agree to anything.
    EXPECT_FALSE(servers.last("GetUserAccountData"));
    EXPECT_FALSE(servers.last("efile_memo_understand.php")) << "no consent was asked for";
}

TEST_F(EFileSendTest, TheStatesMagneticMediaIsSavedAndItsInstructionsShown)
{
    // The instructions are read from the program's folder and not from the books. The table has to
    // be created there before a row can be added.
    const Directory program(programPath());
    program.create(maginfo::table.fileName(), maginfo::table.schema());
    MasterFiles(program).addRow(maginfo::table,
                                {{maginfo::form, "1099-NEC"},
                                 {maginfo::filename, "NEC2021.TXT"},
                                 {maginfo::transform, "Upload the file on the Division of Taxation's site, under "
                                                      "Information Returns."},
                                 {maginfo::mailto, "Division of Taxation, PO Box 100, Oklahoma City, OK 73101"},
                                 {maginfo::due, "Jan 31, 2022"}});
    // Agreement and consent are taken as given, so that Send Now goes straight to the login.
    change(glmhed::table, {{glmhed::e_agree_10, true}, {glmhed::usrconsent, true}});
    // The answer to Confirm carries the state's file in base64. Its name does not come from the
    // service but from the filename of the maginfo row, and the saved file must hold the decoded
    // bytes.
    servers.answerWith("Confirm",
                       "<ErrorCode>1</ErrorCode><File>" + QString(QByteArray("NEC 2021").toBase64()) + "</File>");
    const QString path = writeBatch(dataPath() + "/Vendors.1099", {.payees = manyPayees(2)});
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, false, QString()}); });
    sendWithTheLogin();
    // Three things follow the receipt in a fixed order: the message about the saved file, the
    // preview of the instructions, and, once that is closed, the final message.
    billMe();
    const QString target = QDir(dataPath()).filePath("NEC2021.TXT");
    expectMessage("Magnetic Media has been saved to " + QDir::toNativeSeparators(target) +
                  ".  You will need to copy it to floppy disk or CD before sending.");
    EXPECT_EQ(caption(), "Print Preview");
    shot("efile-maginfo");
    press("Print");
    EXPECT_THAT(pdfText(printToPdf()).toStdString(), testing::HasSubstr("Division of Taxation, PO Box 100"));
    press("Close");
    expectMessage("Your forms have been received and will be processed.");
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "NEC 2021");
}

TEST_F(EFileSendTest, PayeesAreCorrectedDeletedAndAddedInTheFile)
{
    TestBatch nec{.payees = manyPayees(3)};
    nec.payees[1].foreign = true;
    const QString path = writeBatch(dataPath() + "/Vendors.1099", nec);
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, false, QString()}); });
    EXPECT_EQ(rowCount(), 3);

    // Rows count from 0, so this is the third payee. The amount typed as 250 is shown with two
    // decimals.
    doubleClickRow(2);
    type("City", "Enid");
    type("Nonemployee compensation", "250");
    shot("efile-edit-payee");
    press("OK");
    EXPECT_EQ(cell(2, "City"), "Enid");
    EXPECT_EQ(cell(2, "Nonemployee compensation"), "250.00");

    // Takes out the second payee, the foreign one. The third moves up into row 1, which its last
    // name shows.
    selectRow(1);
    press("Delete Payee");
    expectMessage("Delete this Payee?", Yes);
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(cell(1, "Last Name"), "3");
    // The file as it was is kept beside the batch, with a tilde for the last letter of its ending.
    EXPECT_TRUE(QFile::exists(dataPath() + "/Vendors.109~"));

    // A row is selected while a payee is added, yet nothing of it may pass into the new one: the
    // amount is blank at the end.
    selectRow(0);
    press("Add Payee");
    type("First", "Cy");
    type("Last", "Fox");
    // Refused on leaving the field, before OK is pressed, and the form stays open for the right
    // letter.
    type("Type of TIN", "X");
    expectMessage("Only (S/E/U) can be entered.");
    type("Type of TIN", "E");
    press("OK");
    ASSERT_EQ(rowCount(), 3);
    EXPECT_EQ(cell(2, "Last Name"), "Fox");
    EXPECT_EQ(cell(2, "Nonemployee compensation"), "");
    press("Print List of 1099-NEC E-files");
    press("Print");
    const QString pdf = printToPdf();
    EXPECT_THAT(pdfText(pdf).toStdString(), testing::HasSubstr("1099-NEC E-File Payees"));
    EXPECT_THAT(pdfText(pdf).toStdString(), testing::HasSubstr("Bluestem Operating"));
    // The printed list is kept for viewing only where the variable names a folder; an ordinary run
    // leaves no copy.
    if (const QString folder = qEnvironmentVariable("TALVO_SHOTS"); !folder.isEmpty())
        QFile::copy(pdf, folder + "/efile-list.pdf");
    press("Close");
    press("Close");
}

TEST_F(EFileSendTest, RefusalsAreExplainedAndOklahomaGetsItsTransmittal)
{
    change(glmhed::table, {{glmhed::e_agree_10, true}, {glmhed::usrconsent, true}});
    TestBatch oklahoma{.form = TestBatch::Form::Misc, .payees = manyPayees(2), .serviceNum = "20", .payerState = "OK"};
    // Two payees with rents of 700.00 make the 1400 that is typed into the state's form below.
    for (TestPayee& payee : oklahoma.payees) payee.rents = "700.00";
    const QString path = writeBatch(dataPath() + "/Oklahoma.1099", oklahoma);
    run([&] { oTaskManager().loadForm("efile_show_1099", FormType::Modal, {path, false, QString()}); });
    press("Form G-141");
    type("Total Amount Reported", "1400");
    type("Total Amount Paid", "70");
    press("OK");
    // The form can be filled in once for a batch; its figures then travel inside the batch data,
    // as the request checked below shows.
    EXPECT_FALSE(widget("Form G-141").isEnabled());

    // The service sends its findings in one line, parted by commas. The window puts each on a line
    // of its own after a tab, which the second search relies on.
    servers.answerWith("Transmit", "<Oid/><ErrorCode>-3</ErrorCode><ValidationError>Payee: 1 TIN is not valid, "
                                   "Payee: 2 City is missing</ValidationError>");
    press("Send Now");
    type("User ID", "bluestem1");
    type("Password", "Secret2021pw");
    press("OK");
    EXPECT_THAT(screenText().toStdString(), testing::HasSubstr("Validation Error"));
    EXPECT_THAT(screenText().toStdString(), testing::HasSubstr("\tPayee: 2 City is missing"));
    shot("efile-transmit-errors");
    press("  Print");
    // The captions differ by leading blanks: "Close" belongs to the print preview and "  Close" to
    // the window of errors, so the preview goes first.
    press("Close");
    press("  Close");
    const ReceivedRequest sent = *servers.last("Transmit");
    // The count of returns comes from the two payees, and the 1400 typed is written as 1400.00.
    EXPECT_THAT(sent.element("BatchData").toStdString(),
                testing::HasSubstr("<OK_Payer><OK_Payer_Transmittal_G141><NumOfReturns>2</NumOfReturns>"
                                   "<TotalStateWages>1400.00</TotalStateWages>"));

    // From here the order is accepted but its confirmation fails. The batch must then stay a saved
    // one, because the service has not taken it for good.
    servers.answerWith("Transmit", "<Oid>66003</Oid><ErrorCode>1</ErrorCode>");
    servers.answerWith("Confirm", "<ErrorCode>-3</ErrorCode><ErrorDetail>Batch 66003 is gone</ErrorDetail>");
    sendWithTheLogin();
    billMe();
    EXPECT_THAT(screenText().toStdString(), testing::HasSubstr("Batch does not exist."));
    EXPECT_THAT(screenText().toStdString(), testing::HasSubstr("Batch 66003 is gone"));
    shot("efile-confirm-errors");
    press("  Close");
    EXPECT_TRUE(QFile::exists(path)) << "not confirmed, so still a saved batch";
    press("  Decline");
    expectMessage("These forms will be removed from the system.\n\nWould you like to Decline this order?", Yes);
    EXPECT_THAT(screenText().toStdString(), testing::HasSubstr("NO DETAIL"));
    press("  Close");
    // No keeps the order open, so that declining can be tried once more after the service's answer
    // has changed.
    expectMessage("This batch has been transmitted but not confirmed.  It stays saved, and you can send it again "
                  "later.\n\nDo you want to leave this order unconfirmed?",
                  No);
    servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode>");
    press("  Decline");
    expectMessage("These forms will be removed from the system.\n\nWould you like to Decline this order?", Yes);
    expectMessage("Decline completed.");
    // Declining uses the same request as accepting and differs in the value of Confirmation, so
    // the letter sent is checked and not just the message.
    EXPECT_EQ(servers.last("Confirm")->element("Confirmation"), "D");
}

TEST_F(EFileSendTest, AW2BatchIsCorrectedEmployeeByEmployee)
{
    const QString path = writeBatch(dataPath() + "/Staff.W2",
                                    {.form = TestBatch::Form::W2, .payees = manyPayees(2), .serviceNum = "20"});
    run([&] { oTaskManager().loadForm("efile_show_w2", FormType::Modal, {path, false, QString()}); });
    EXPECT_EQ(caption(), "W2 State E-File");
    EXPECT_EQ(cell(1, "Wages"), "1000.00");
    doubleClickRow(1);
    // Typed with dashes and stored as nine digits alone.
    type("Identification Number", "123-45-6780");
    type("Wages, tips, other compensation", "1250");
    type("Federal income tax withheld", "0");
    shot("efile-edit-w2");
    press("OK");
    EXPECT_EQ(cell(1, "Wages"), "1250.00");
    EXPECT_EQ(cell(1, "ID"), "123456780");
    EXPECT_EQ(cell(1, "Fed. Tax"), "") << "a zero amount is left out";
    press("Find");
    // The first Close ends the search and the second the batch itself.
    press("Close");
    press("Close");
}

TEST_F(EFileSendTest, TheListsOpenSavedAndAcceptedBatches)
{
    menu("EOY > Send E-Files / Check Status > Send Saved 1099 E-File");
    // An empty list still shows a row with this text. It is not a batch, so View has to answer as
    // if nothing was selected.
    EXPECT_EQ(cell(0, "E-File name(s)"), "No E-Files Found.");
    press("  View");
    expectMessage("A file has not been selected.");
    press("Cancel");

    // Two batches that are saved and two that were accepted, so that each list can be seen to
    // leave out the other kind. Vendors has 2 payees and Owners 3, which tells them apart once one
    // is opened.
    writeBatch(dataPath() + "/Vendors.1099", {.payees = manyPayees(2)});
    writeBatch(dataPath() + "/Owners.1099", {.payees = manyPayees(3)});
    const QString accepted = writeBatch(dataPath() + "/Last year.A10", {.payees = manyPayees(1)});
    writeBatch(dataPath() + "/Staff.AW2", {.form = TestBatch::Form::W2, .payees = manyPayees(1)});
    change(glmhed::table,
           {{glmhed::email, "office@bluestem.example"}, {glmhed::e_agree_10, true}, {glmhed::usrconsent, true}});
    {
        // The block ends the client before the screens open, so the lists find the order number
        // where it was stored and not in this object.
        WageFiler client(session, servers.settings(), false);
        client.storeOID(accepted, "55501");
    }

    menu("EOY > Send E-Files / Check Status > Send Saved 1099 E-File");
    ASSERT_EQ(rowCount(), 2);
    // Sorted by name: Owners comes before Vendors although it was written later.
    EXPECT_EQ(cell(0, "E-File name(s)"), "Owners.1099");
    shot("efile-saved-list");
    doubleClickRow(1);
    EXPECT_EQ(rowCount(), 2) << "the payees of Vendors.1099";
    // The batch already lies among those kept for later, so the button has no use here.
    EXPECT_FALSE(widget("Send Later").isEnabled());
    press("Close");
    press("Cancel");

    menu("EOY > Send E-Files / Check Status > Check Status");
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(cell(0, "File Name"), "Last year");
    EXPECT_EQ(cell(1, "File Type"), "W2");
    servers.answerWith("GeneralStatusCheck",
                       "<StatusResponse><BatchOid>55501</BatchOid><SrvcRequested>RECIPIENT E-FILING</SrvcRequested>"
                       "<ErrorCode>1</ErrorCode><StatusDetail/><StatusDesc>Accepted</StatusDesc>"
                       "<ApplyDate>2022-01-20</ApplyDate></StatusResponse>");
    // Row 0 is the batch whose order number was stored above. The request has to name that number,
    // 55501.
    selectRow(0);
    press("  Check Status");
    type("User ID", "bluestem1");
    type("Password", "Secret2021pw");
    press("OK");
    EXPECT_EQ(cell(0, "Order Status"), "Accepted");
    shot("efile-status");
    press("  Close");
    EXPECT_EQ(servers.last("GeneralStatusCheck")->element("BatchOIDs"), "55501");

    // Sending again yields a new order number, which must replace the old one; otherwise a later
    // status check would ask about the first order.
    servers.answerWith("Transmit", "<Oid>55502</Oid><ErrorCode>1</ErrorCode>");
    press("  View");
    press("Send Again");
    expectMessage("This file has already been sent.  Are you sure you want to send it again?", Yes);
    type("User ID", "bluestem1");
    type("Password", "Secret2021pw");
    press("OK");
    billAndSubmit();
    // The address comes from the company's own record, set before the lists were opened.
    EXPECT_EQ(servers.last("efile_email16.php")->queryValue("Email"), "office@bluestem.example");
    press("  Close");
    // A new client reads the number back, so the value was stored and not merely remembered by the
    // form.
    WageFiler client(session, servers.settings(), false);
    EXPECT_EQ(client.getStoredOID(accepted), "55502");
}

// A refused batch may come back with a log of tens of megabytes: the window shows the first of it in a box that
// scrolls, and tells what it left out, so that the program stays at hand.
TEST_F(EFileSendTest, TheTransmitErrorsWindowShowsTheFirstOfALongValidationLog)
{
    QString log;
    // Half a million entries in the form in which the service sends them. The separator also
    // stands before the first one.
    for (int payee = 1; payee <= 500'000; ++payee) log += QString(", Payee: %1 TIN missing").arg(payee);
    run([&] { oTaskManager().loadForm("efile_transmit_errors", FormType::Modal, {QString("-3"), log}); });
    shot("Transmit Errors With A Long Log");
    const QStringList shown = text("Error Log:").split('\n');
    // 300 lines of the log and one that tells what was left out. Three lines come before the first
    // payee, so index 299 holds payee 297, and 500,000 - 297 = 499,703 remain. %L1 writes that
    // number with the separators of the locale.
    ASSERT_EQ(shown.size(), 301);
    EXPECT_EQ(shown[299], "\tPayee: 297 TIN missing");
    EXPECT_TRUE(shown.last().startsWith(QString("[%L1 more lines of the service's log").arg(500'000 - 297)));
    press("Close");
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

using FreshInstallEFile = ScreenTest;

// The fixture is plain ScreenTest under another name, so no settings for the service are written,
// as in a new installation. The refusal must come when the choice is confirmed, before any form is
// printed.
TEST_F(FreshInstallEFile, SaysWhichSettingIsEmptyBeforeAnyFormIsPrinted)
{
    change(glmhed::table, {{glmhed::compid, "75-1234567"}});
    // Both dialogs must say the same three things: which setting is empty, who provides its value,
    // and how to print without an E-File. The path of the settings file stands between two of the
    // pieces and is not compared.
    const auto says = [&](const QString& message) {
        EXPECT_THAT(message.toStdString(), testing::HasSubstr("The E-File cannot be made yet: the setting "
                                                              "efile_batch_schema in the file "));
        EXPECT_THAT(message.toStdString(), testing::HasSubstr("is empty.\n\nIts value is given by the provider of "
                                                              "the E-File service"));
        EXPECT_THAT(message.toStdString(), testing::HasSubstr("To print the forms without an E-File, choose \"Print "
                                                              "Only\" under Select Report Type."));
    };
    menu("Payroll > Yearly Reports > W-2 Forms");
    type("Company", "01");
    choose("Select Report Type", "Create E-File Only");
    press("OK");
    shot("efile-fresh-install");
    // The short text is enough to find the message; its full wording is returned and checked by
    // the lambda.
    says(expectMessage("The E-File cannot be made yet"));
    EXPECT_EQ(caption(), "Print Employee W2 Forms") << "the dialog stays, for another choice";
    press("Cancel");

    menu("EOY > 1099-MISC Forms / E-File");
    expectMessage("Please run the 2021 1099 Sanity Checker", Yes);
    type("Company", "01");
    // This choice would also print. It is refused as a whole, so the user does not end up with
    // printed forms and no batch.
    choose("Select Report Type", "Print and Create E-File");
    press("OK");
    says(expectMessage("The E-File cannot be made yet"));
    EXPECT_EQ(caption(), "Print - 1099-MISC Forms");
    press("Cancel");
    // Neither refusal may leave a half-made batch behind. A folder that does not exist also lists
    // as empty, so the check holds whether or not wf was created.
    EXPECT_TRUE(QDir(dataPath() + "/wf").entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace talvo
