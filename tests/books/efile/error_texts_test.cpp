/*
 * Checks the words made from an e-file service's replies. transmitErrorText and confirmErrorText
 * each turn a code and the service's log into text, and the same code can mean different things to
 * them. shownInWindow shortens a log for display by lines and by characters, and ends it with a
 * note of what was left out.
 */
#include "books/efile/error_texts.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(EFileErrorTexts, SayWhatTheServiceMeant)
{
    // The blank after the code must not keep it from being recognised, and each comma between
    // payees becomes a line break with a tab.
    const TransmitErrorText validation =
        transmitErrorText("-3 ", "Payee: 1 TIN missing, Payee: 2 City missing, Payee: 3 Zip missing");
    EXPECT_EQ(validation.heading, "Validation Error");
    EXPECT_EQ(validation.label, "Error Log:");
    EXPECT_EQ(validation.text, "\n\nPayee: 1 TIN missing\r\tPayee: 2 City missing\r\tPayee: 3 Zip missing");

    // An unknown code is repeated in the text here, while confirmErrorText, given -14 below,
    // leaves it out.
    const TransmitErrorText unknown = transmitErrorText("-10", "log");
    EXPECT_EQ(unknown.heading, "Unknown Error");
    EXPECT_EQ(unknown.label, "Error Log:");
    EXPECT_EQ(unknown.text, "Unknown Error-10\n\nlog");
    EXPECT_EQ(transmitErrorText("-49", "").label, "Action to Correct Error:");
    EXPECT_EQ(transmitErrorText("-1", "").text, "Reenter User ID and password.\n\n");

    EXPECT_EQ(confirmErrorText("-3", "Batch 77001"),
              "ERROR:\nBatch does not exist.\n\nACTION TO CORRECT ERROR:\nResend batch. Confirm re-sent batch.\n\n"
              "Batch 77001");
    // Without a second argument the text ends in "NO DETAIL".
    EXPECT_TRUE(confirmErrorText("-9").endsWith("needed.\n\nNO DETAIL"));
    EXPECT_EQ(confirmErrorText("-14", "d"), "Unknown Error\n\nd");
    EXPECT_EQ(confirmErrorText("-15", "d"), "ERROR:\nTest Batches cannot be confirmed.\n\nd");
}

// A reply may carry a log of tens of megabytes: a window shows what a person reads, the service's words as they are,
// and tells what it left out.
TEST(EFileErrorTexts, AWindowShowsTheFirstOfALongLogAndTellsWhatItLeftOut)
{
    QString log;
    for (int payee = 1; payee <= 200'000; ++payee) log += QString("Payee: %1 TIN missing\n").arg(payee);
    const QString shown = shownInWindow(log);
    const QStringList lines = shown.split('\n');
    // The 300 lines kept and the note.
    ASSERT_EQ(lines.size(), 301);
    EXPECT_TRUE(log.startsWith(QStringView(shown).left(shown.size() - lines.last().size())));
    EXPECT_EQ(lines[299], "Payee: 300 TIN missing");
    // 200,000 lines less 300 leave 199,700. The note is not part of the log, so its length is
    // added back.
    EXPECT_EQ(lines.last(),
              QString("[%L1 more lines of the service's log, %L2 characters, left out here. Print gives the "
                      "whole log.]")
                  .arg(199'700)
                  .arg(log.size() - shown.size() + lines.last().size()));

    // One line without end is cut at 64 KB; a short log is shown whole.
    const QString line(10 << 20, 'x');
    const QString cut = shownInWindow(line);
    // The break before the note stands at 65,536, right after the last character kept.
    EXPECT_EQ(cut.indexOf('\n'), 64 * 1024);
    EXPECT_TRUE(cut.endsWith(
        QString("[1 more line of the service's log, %L1 characters, left out here. Print gives the whole log.]")
            .arg((10 << 20) - 64 * 1024)));
    EXPECT_EQ(shownInWindow("Payee: 1 TIN missing\nPayee: 2 Zip missing"),
              "Payee: 1 TIN missing\nPayee: 2 Zip missing");
}

}  // namespace
}  // namespace talvo
