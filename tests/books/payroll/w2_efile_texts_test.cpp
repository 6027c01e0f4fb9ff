// What the W-2 e-file cannot carry: a control character in an employee's text is listed, and written as a blank.
#include "books/payroll/w2_forms.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/qtrytd.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <QFile>
#include <QXmlStreamReader>

#include <pugixml.hpp>

namespace talvo {
namespace {

using enum Answer;
using testing::HasSubstr;

// Books with a full company name and address and a run that only e-files, so that what a test
// plants in a text or a number is what payw2 has to report.
class W2EFileTexts : public BooksTest {
protected:
    W2EFileTexts()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"},
                               {glmhed::compadd1, "100 Main St"},
                               {glmhed::compcity, "Tulsa"},
                               {glmhed::compstate, "OK"},
                               {glmhed::compzip, "74101"}});
        // Append keeps whatever settings the file already holds. The file is closed when conf goes
        // out of scope at the end of the constructor, so the line is on disk before a test calls
        // payw2.
        QFile conf(programPath() + "/talvo.conf");
        EXPECT_TRUE(conf.open(QIODevice::Append));
        conf.write("efile_batch_schema = https://forms.example.com/Schemas/GWX/1.0/\n");
    }

    RecordingPrinters printers;
    // With paper off, the tests can pass payw2 an empty last argument, as no form has to be
    // aligned. The test of the numbers overwrites mfid on each pass.
    W2Run run{.mcompnum = "01", .mfid = "12-3456789", .msid = "OK-55", .paper = false, .efile = true};
};

TEST_F(W2EFileTexts, AreListedByEmployeeAndFieldAndTheBatchStaysWellFormed)
{
    // XML 1.0 allows neither 0x1B nor 0x01, even as a character reference, so either of them left
    // in place would spoil the whole batch and not just this employee's element.
    addRow(emp::table, {{emp::comp, "01"},
                        {emp::enumb, "00001"},
                        {emp::ename, "WORKER ONE"},
                        {emp::ew2fname, "JOHN"},
                        {emp::ew2lname, QString("WORK") + QChar(0x1b) + "ER"},
                        {emp::esocsec, "444-55-0001"},
                        {emp::eadd1, QString("12 Elm") + QChar(1) + "St"},
                        {emp::ecity, "Enid"},
                        {emp::est, "OK"},
                        {emp::ezip, "73701"}});
    // The year's row is not stored in the books but handed to payw2 in a cursor of its own. It
    // carries the same comp and enumb as the employee above, which is what ties the two together.
    Cursor totals(qtrytd::table.schema());
    totals.append().set(qtrytd::comp, "01").set(qtrytd::enumb, "00001").set(qtrytd::ytotpay, 1000);
    dialogs.willAnswer({Yes});  // Go on after the failed check.
    OldPrint oprint(session, printers);
    const W2Result result = payw2(oprint, run, totals, {});

    QFile list(dataPath() + "/ErrW2.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const std::string lines = list.readAll().toStdString();
    EXPECT_THAT(lines, HasSubstr("WORKER ONE -- Control character in W2 Last Name, which the e-file gets as a blank."));
    EXPECT_THAT(lines, HasSubstr("WORKER ONE -- Control character in Address 1, which the e-file gets as a blank."));

    pugi::xml_document envelope;
    ASSERT_TRUE(envelope.load_string(result.envelope.constData()));
    // BatchData holds the batch as text, a second XML document inside the envelope. Reading the
    // text undoes the envelope's escaping, so the result has to be parsed again.
    const QByteArray data(envelope.child("Batch").child("BatchData").text().get());
    // Qt's reader is the judge of well-formedness here, as pugixml also loads some documents that
    // are not well-formed. It reports an error only on reaching it, hence the loop to the end.
    QXmlStreamReader reader{data};
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    pugi::xml_document batch;
    ASSERT_TRUE(batch.load_string(data.constData()));
    // pugixml does not resolve namespaces, so the prefix is part of the element's name. A step
    // that finds nothing gives an empty node whose text is "", which fails the comparisons below
    // instead of crashing.
    const pugi::xml_node payee = batch.child("gwx:DataPacket").child("Payer").child("Payee");
    EXPECT_EQ(QString(payee.child("LastName").text().get()), "WORK ER");
    EXPECT_EQ(QString(payee.child("Addr1").text().get()), "12 Elm St");
}

TEST_F(W2EFileTexts, ABatchThatCannotBeSavedIsRefusedInWords)
{
    addRow(emp::table, {{emp::comp, "01"},
                        {emp::enumb, "00001"},
                        {emp::ename, "WORKER ONE"},
                        {emp::ew2fname, "JOHN"},
                        {emp::ew2lname, "WORKER"},
                        {emp::esocsec, "444-55-0001"},
                        {emp::eadd1, "12 Elm St"},
                        {emp::ecity, "Enid"},
                        {emp::est, "OK"},
                        {emp::ezip, "73701"}});
    Cursor totals(qtrytd::table.schema());
    totals.append().set(qtrytd::comp, "01").set(qtrytd::enumb, "00001").set(qtrytd::ytotpay, 1000);
    // A file where the batches' folder belongs, as a folder that this user may not write stops the batch too.
    QFile(dataPath() + "/wf").open(QIODevice::WriteOnly);
    OldPrint oprint(session, printers);
    // Declared outside the macro, which runs its statement in a block of its own; the checks below
    // still need the result.
    W2Result result;
    EXPECT_NO_THROW(result = payw2(oprint, run, totals, {}));
    EXPECT_TRUE(result.savedBatch.isEmpty());
    // Only the start of the message is compared, since the reason after the colon can differ from
    // system to system.
    EXPECT_THAT(dialogs.takeShown().join('|').toStdString(), HasSubstr("The W-2 e-file batch could not be saved: "));
}

// In Windows-1252 the bytes 0x81, 0x8F, 0x90 and 0x9D have no letter, while the euro sign is 0x80,
// S with caron 0x8A and Z with caron 0x8E. Blanking that whole range would therefore destroy real
// names, which the third employee guards against.
TEST_F(W2EFileTexts, DelTheBytesWithoutALetterAndLineBreaksAreListedAndBlankedAndTheCodePagesLettersStay)
{
    const auto employee = [&](const char* number, const QString& first, const QString& last, const QString& street,
                              const QString& city) {
        addRow(emp::table, {{emp::comp, "01"},
                            {emp::enumb, number},
                            {emp::ename, QString("WORKER ") + number},
                            {emp::ew2fname, first},
                            {emp::ew2lname, last},
                            {emp::esocsec, QString("444-55-") + number},
                            {emp::eadd1, street},
                            {emp::ecity, city},
                            {emp::est, "OK"},
                            {emp::ezip, "73701"}});
    };
    employee("0001", QString("JO") + QChar(0x7F) + "HN", QString("WORK") + QChar(0x81) + "ER",
             QString("12") + QChar(0x8F) + "Elm" + QChar(0x9D) + "St", QString("En") + QChar('\t') + "id");
    // Two of these control characters end their text. The blanks they turn into are gone from the
    // batch: "ANA" and "1 Oak" are expected below without one. The city is plain, to show that a
    // field is listed for its own text only.
    employee("0002", QString("ANA") + QChar(0x90), QString("LINE") + QChar('\n') + "TWO", QString("1 Oak") + '\r',
             "Enid");
    employee("0003", QString::fromUtf16(u"\u0160T\u20ACFAN"), QString::fromUtf16(u"\u017DUPAN"), "5 Elm", "Enid");
    Cursor totals(qtrytd::table.schema());
    for (const char* number : {"0001", "0002", "0003"})
        totals.append().set(qtrytd::comp, "01").set(qtrytd::enumb, number).set(qtrytd::ytotpay, 1000);
    dialogs.willAnswer({Yes});  // Go on after the failed check.
    OldPrint oprint(session, printers);
    const W2Result result = payw2(oprint, run, totals, {});

    QFile list(dataPath() + "/ErrW2.txt");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const std::string lines = list.readAll().toStdString();
    // One line for each of the seven fields with a control character: four of the first employee
    // and three of the second.
    for (const char* listed :
         {"WORKER 0001 -- Control character in W2 First Name", "WORKER 0001 -- Control character in W2 Last Name",
          "WORKER 0001 -- Control character in Address 1", "WORKER 0001 -- Control character in City",
          "WORKER 0002 -- Control character in W2 First Name", "WORKER 0002 -- Control character in W2 Last Name",
          "WORKER 0002 -- Control character in Address 1"})
        EXPECT_THAT(lines, HasSubstr(listed));
    EXPECT_THAT(lines, testing::Not(HasSubstr("WORKER 0002 -- Control character in City")));
    EXPECT_THAT(lines, testing::Not(HasSubstr("WORKER 0003")));

    pugi::xml_document envelope;
    ASSERT_TRUE(envelope.load_string(result.envelope.constData()));
    pugi::xml_document batch;
    ASSERT_TRUE(batch.load_string(envelope.child("Batch").child("BatchData").text().get()));
    std::vector<QStringList> written;
    // The payees are collected in document order, so the one comparison below also proves their
    // number and sequence.
    for (pugi::xml_node payee : batch.child("gwx:DataPacket").child("Payer").children("Payee")) {
        QStringList texts;
        for (const char* element : {"FirstName", "LastName", "Addr1", "City"})
            texts << QString::fromUtf8(payee.child(element).text().get());
        written.push_back(texts);
    }
    // A control character inside a text becomes exactly one blank, so "En", a tab and "id" give
    // "En id".
    EXPECT_EQ(written, (std::vector<QStringList>{{"JO HN", "WORK ER", "12 Elm St", "En id"},
                                                 {"ANA", "LINE TWO", "1 Oak", "Enid"},
                                                 {QString::fromUtf16(u"\u0160T\u20ACFAN"),
                                                  QString::fromUtf16(u"\u017DUPAN"), "5 Elm", "Enid"}}));
}

// A number with a control character in it, the company's own or an employee's, is listed, and goes to the e-file and
// onto the forms as no number, never with a blank in a digit's place.
TEST_F(W2EFileTexts, ANumberWithAControlCharacterIsListedAndNeitherFiledNorPrintedWithABlankInside)
{
    // The two halves of a number; the control character of the current pass goes between them.
    struct Number {
        const char* field;
        QString before, after;
    };
    // The order matters, as stored() picks an entry by its position: stored(4) with a tab is
    // "444-55", the tab, "-7102".
    const std::vector<Number> numbers{{"Federal ID", "12-345", "6789"}, {"Zip", "741", "01"},
                                      {"Phone", "(918)555", "0100"},    {"Fax", "(918)555", "0199"},
                                      {"SSN", "444-55", "-7102"},       {"Employee's Zip", "737", "01"}};
    // The Social Security number and the Zip are left out here because each pass of the loop sets
    // them.
    addRow(emp::table, {{emp::comp, "01"},
                        {emp::enumb, "00001"},
                        {emp::ename, "WORKER ONE"},
                        {emp::ew2fname, "JOHN"},
                        {emp::ew2lname, "WORKER"},
                        {emp::eadd1, "12 Elm St"},
                        {emp::ecity, "Enid"},
                        {emp::est, "OK"}});
    Cursor totals(qtrytd::table.schema());
    totals.append().set(qtrytd::comp, "01").set(qtrytd::enumb, "00001").set(qtrytd::ytotpay, 1000);
    for (const QChar control : {QChar(1), QChar('\t'), QChar('\n'), QChar('\r'), QChar(0x1F), QChar(0x7F), QChar(0x81),
                                QChar(0x8D), QChar(0x90), QChar(0x9D)}) {
        // Names the character by its code when a check fails, since most of them would not show in
        // the output.
        SCOPED_TRACE(static_cast<int>(control.unicode()));
        const auto stored = [&](size_t n) { return numbers[n].before + control + numbers[n].after; };
        // Five of the six numbers are spoiled at once. The company's Zip, stored(1), waits until
        // the end of the pass, because it stops the run before there is a batch to look at.
        run.mfid = stored(0);
        change(glmhed::table, {{glmhed::compph, stored(2)}, {glmhed::compfax, stored(3)}});
        change(emp::table, {{emp::esocsec, stored(4)}, {emp::ezip, stored(5)}});
        dialogs.willAnswer({Yes});  // Go on after the failed check.
        OldPrint oprint(session, printers);
        const W2Result result = payw2(oprint, run, totals, {});
        // Empties the list of messages, so that the check of the second run's refusal below does
        // not see those of this run.
        dialogs.takeShown();

        QFile list(dataPath() + "/ErrW2.txt");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const std::string lines = list.readAll().toStdString();
        for (const char* field : {"Federal ID Number", "Phone", "Fax"})
            EXPECT_THAT(lines, HasSubstr(std::string("Company 01 -- Invalid ") + field +
                                         ": it holds a control character, so it is neither filed nor printed."));
        // A spoiled Social Security number gets the same line as a missing one, unlike the Zip
        // below, whose line names the control character.
        EXPECT_THAT(lines, HasSubstr("WORKER ONE -- Incorrect or Missing Social Security Number."));
        EXPECT_THAT(lines, HasSubstr("WORKER ONE -- Invalid Zip: it holds a control character"));

        pugi::xml_document envelope;
        ASSERT_TRUE(envelope.load_string(result.envelope.constData()));
        pugi::xml_document batch;
        ASSERT_TRUE(batch.load_string(envelope.child("Batch").child("BatchData").text().get()));
        // Counts the elements examined: without a minimum, a batch that had none of them would
        // pass the search for blanks.
        int filed = 0;
        for (const char* element : {"TIN", "USZipCode", "USZipExt", "Phone", "Fax"})
            for (const pugi::xpath_node& found : batch.select_nodes((std::string("//") + element).c_str())) {
                const QString text = QString::fromUtf8(found.node().text().get());
                ++filed;
                // "Applied For" has a blank of its own and stands for no number, so it is exempt.
                if (text != "Applied For") EXPECT_FALSE(text.contains(' ')) << element << " " << text.toStdString();
            }
        EXPECT_GE(filed, 6);
        const pugi::xml_node payer = batch.child("gwx:DataPacket").child("Payer");
        // The company's number is left empty, while an employee's is replaced by the words
        // "Applied For". An absent TIN element would read as "" too.
        EXPECT_EQ(QString(payer.child("TIN").text().get()), "");
        EXPECT_EQ(QString(payer.child("Payee").child("TIN").text().get()), "Applied For");

        // The company's Zip Code is the filer's: without it, nothing is printed or filed.
        change(glmhed::table, {{glmhed::compzip, stored(1)}});
        EXPECT_TRUE(payw2(oprint, run, totals, {}).stopped);
        EXPECT_THAT(dialogs.takeShown().join('|').toStdString(), HasSubstr("holds a control character, so it is no "
                                                                           "valid Zip Code."));
        // Puts the valid Zip back, or the first run of the next pass would stop before it made a
        // batch.
        change(glmhed::table, {{glmhed::compzip, "74101"}});
    }
}

}  // namespace
}  // namespace talvo
