#include "books/efile/error_texts.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(EFileErrorTexts, SayWhatTheServiceMeant)
{
    const TransmitErrorText validation =
        transmitErrorText("-3 ", "Payee: 1 TIN missing, Payee: 2 City missing, Payee: 3 Zip missing");
    EXPECT_EQ(validation.heading, "Validation Error");
    EXPECT_EQ(validation.label, "Error Log:");
    EXPECT_EQ(validation.text, "\n\nPayee: 1 TIN missing\r\tPayee: 2 City missing\r\tPayee: 3 Zip missing");

    const TransmitErrorText unknown = transmitErrorText("-10", "log");
    EXPECT_EQ(unknown.heading, "Unknown Error");
    EXPECT_EQ(unknown.label, "Error Log:");
    EXPECT_EQ(unknown.text, "Unknown Error-10\n\nlog");
    EXPECT_EQ(transmitErrorText("-49", "").label, "Action to Correct Error:");
    EXPECT_EQ(transmitErrorText("-1", "").text, "Reenter User ID and password.\n\n");

    EXPECT_EQ(confirmErrorText("-3", "Batch 77001"),
              "ERROR:\nBatch does not exist.\n\nACTION TO CORRECT ERROR:\nResend batch. Confirm re-sent batch.\n\n"
              "Batch 77001");
    EXPECT_TRUE(confirmErrorText("-9").endsWith("needed.\n\nNO DETAIL"));
    EXPECT_EQ(confirmErrorText("-14", "d"), "Unknown Error\n\nd");
    EXPECT_EQ(confirmErrorText("-15", "d"), "ERROR:\nTest Batches cannot be confirmed.\n\nd");
}

}  // namespace
}  // namespace talvo
