#include "screen_support/screen_test.h"
#include "support/efile_servers.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"

#include <QPlainTextEdit>

namespace talvo {
namespace {

class EFileHarnessTest : public ScreenTest {
public:
    EFileHarnessTest() { servers.writeSettings(programPath()); }

    QString results() { return dynamic_cast<QPlainTextEdit&>(widget("Results")).toPlainText(); }

    EFileServers servers;
};

TEST_F(EFileHarnessTest, CallsEachOperationAndNeverShowsAPassword)
{
    run([] {
        oApp().wageFilerLogging = true;
        oTaskManager().loadForm("efile_test", FormType::Modal);
    });
    shot("efile-test");
    servers.answerWith("GetUserData", "<UserID>bluestem1</UserID><Password>Secret2021pw</Password>");
    type("Email Address#2", "office@bluestem.example");
    press("Retrieve User Data");
    EXPECT_TRUE(results().startsWith("UserID-> bluestem1")) << results().toStdString();
    EXPECT_FALSE(results().contains("Secret"));

    servers.answerWith("GeneralStatusCheck", "<ErrorCode>-1</ErrorCode>");
    type("UserID#2", "bluestem1");
    type("Password", "Secret2021pw");
    type("List of Oids", "77001");
    press("General Status Check");
    EXPECT_EQ(results(), "Error with credentials.  Error code-> -1");

    servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode><ErrorDetail>ok</ErrorDetail><Charge>4.45</Charge>");
    type("UserID#4", "bluestem1");
    type("Password#3", "Secret2021pw");
    type("Oid#2", "77001");
    press("Confirm");
    EXPECT_EQ(results(), "ErrorCode-> 1\nErrorDetail-> ok\nCharge-> 4.45\n\n");
    EXPECT_EQ(servers.last("Confirm")->element("PayType"), "None");

    servers.answerWith("EmailCredentials", "12");
    type("UserID", "bluestem1");
    press("Email Credentials");
    expectMessage("        12");
    press("Close");
    const QFileInfoList logs = QDir(dataPath() + "/wf").entryInfoList(QDir::Files);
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
    for (const auto& [mode, says] : {std::pair{"huge", "larger than 64 MB"}, {"drop", "Connection Error - 2"}}) {
        SCOPED_TRACE(mode);
        servers.answer("GetUserAccountData", "1", mode);
        press("Get User Account Data");
        if (QString(mode) == "huge") shot("efile-test-oversized");
        const QString told = expectMessage("Connection Error - 2");
        EXPECT_THAT(told.toStdString(), testing::HasSubstr(says));
        expectMessage("was error");
    }
    press("Close");
}

}  // namespace
}  // namespace talvo
