/*
 * Sets up the toolkit, hands appStart the program folder, computer, lock file and clock, and turns
 * its result into the exit code.
 */
#include "base/machine.h"
#include "shell/start_up.h"
#include "ui/app/toolkit.h"

#include <QStandardPaths>

int main(int argc, char** argv)
{
    using namespace talvo;
    const Toolkit toolkit(argc, argv);
    SystemClock clock;
    const QString lockFile = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/talvo-2021.lock";
    return appStart(Toolkit::applicationDirPath(), {getComputer(), lockFile, clock}) ? EXIT_SUCCESS : EXIT_FAILURE;
}
