#include "screen_support/screen_test.h"
#include "support/efile_servers.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"

#include <QPlainTextEdit>

namespace talvo {
namespace {

class EFileHarnessTest : public ScreenTest {
public:
    // Members are built before the constructor body runs, so the servers exist when their settings
    // are written, and the settings are in place before a test loads the form.
    EFileHarnessTest() { servers.writeSettings(programPath()); }

    // The cast to a reference throws if the widget is of another type, so the test fails there
    // instead of reading through a null pointer.
    QString results() { return dynamic_cast<QPlainTextEdit&>(widget("Results")).toPlainText(); }

    EFileServers servers;
};

TEST_F(EFileHarnessTest, CallsEachOperationAndNeverShowsAPassword)
{
    run([] {
        // Switched on before the form loads, as the log files searched at the end depend on it.
        oApp().wageFilerLogging = true;
        oTaskManager().loadForm("efile_test", FormType::Modal);
    });
    shot("efile-test");
    servers.answerWith("GetUserData", "<UserID>bluestem1</UserID><Password>Secret2021pw</Password>");
    type("Email Address#2", "office@bluestem.example");
    press("Retrieve User Data");
    EXPECT_TRUE(results().startsWith("UserID-> bluestem1")) << results().toStdString();
    // Looking for the first part of the password catches a shortened one too.
    EXPECT_FALSE(results().contains("Secret"));

    servers.answerWith("GeneralStatusCheck", "<ErrorCode>-1</ErrorCode>");
    type("UserID#2", "bluestem1");
    type("Password", "Secret2021pw");
    type("List of Oids", "77001");
    press("General Status Check");
    // Comparing the whole text also shows that the user data of the previous call has gone from
    // the box.
    EXPECT_EQ(results(), "Error with credentials.  Error code-> -1");

    servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode><ErrorDetail>ok</ErrorDetail><Charge>4.45</Charge>");
    type("UserID#4", "bluestem1");
    type("Password#3", "Secret2021pw");
    type("Oid#2", "77001");
    press("Confirm");
    EXPECT_EQ(results(), "ErrorCode-> 1\nErrorDetail-> ok\nCharge-> 4.45\n\n");
    // The test sets no payment type; the request carries "None" by itself.
    EXPECT_EQ(servers.last("Confirm")->element("PayType"), "None");

    servers.answerWith("EmailCredentials", "12");
    type("UserID", "bluestem1");
    press("Email Credentials");
    expectMessage("        12");
    press("Close");
    const QFileInfoList logs = QDir(dataPath() + "/wf").entryInfoList(QDir::Files);
    // Without this count an empty folder would let the loop below pass with nothing searched.
    EXPECT_GE(logs.size(), 2) << "the status and confirmation replies";
    for (const QFileInfo& log : logs) {
        QFile file(log.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("Secret")) << log.fileName().toStdString();
    }
}

TEST_F(EFileHarnessTest, AnOversizedOrLostAnswerIsToldAsAccountSetupTellsIt)
{
    run([] { oTaskManager().loadForm("efile_test", FormType::Modal); });
    type("UserID#5", "bluestem1");
    type("Password#4", "Secret2021pw");
    // 3 times 59 characters plus 200 make 377, long enough to be cut in the message. The array
    // below keeps a bare pointer into these bytes, so they must outlive it.
    const QByteArray longFault =
        QByteArray("The service is down for its yearly maintenance until 6 PM. ").repeated(3) + QByteArray(200, 'x');
    // The loop unpacks the members by position, so their order here has to match the names in its
    // binding.
    const struct {
        const char* mode;
        int code;
        const char* body;
        const char* says;
    } answers[] = {
        {"huge", 0, "1", "larger than 64 MB"},
        {"drop", 0, "1", "Connection Error - 2"},
        {"fault", 503, "Down for maintenance until 6 PM",
         "\n\nThe service refused GetUserAccountData:\nDown for maintenance until 6 PM"},
        {"fault", 500, "Unknown user", "\n\nThe service refused GetUserAccountData:\nUnknown user"},
        {"fault", 200, longFault.constData(), "\n\nThe service refused GetUserAccountData:\nThe service is down"},
    };
    for (const auto& [mode, code, body, says] : answers) {
        SCOPED_TRACE(body);
        servers.answer("GetUserAccountData", body, mode, code);
        press("Get User Account Data");
        if (QString(mode) == "huge") shot("efile-test-oversized");
        if (code == 503) shot("efile-test-fault");
        if (code == 200) shot("efile-test-long-fault");
        const QString told = expectMessage("Connection Error - 2");
        EXPECT_THAT(told.toStdString(), testing::HasSubstr(says));
        if (code == 200) EXPECT_TRUE(told.endsWith("...")) << "a long story is cut";
        // Each failure raises a second message, which must be answered before the button can be
        // pressed for the next round.
        expectMessage("was error");
    }
    press("Close");
}

}  // namespace
}  // namespace talvo
