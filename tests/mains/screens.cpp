// The main function of test programs that open windows.
#include "tools/driver/driver.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    talvo::startOffScreen();
    const std::unique_ptr<QCoreApplication> toolkit(QCoreApplication::instance());
    return RUN_ALL_TESTS();
}
