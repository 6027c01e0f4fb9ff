// One run of the program, from the first window to the last.
#pragma once

#include "base/clock.h"

#include <QString>

namespace talvo {

/// What a run takes from the computer that it is on.
struct Computer {
    QString name;
    QString lockFile;  ///< Held while the program runs, so that a second copy stays out.
    Clock& clock;
    bool bShowSplashScreen = true;
    bool bDailyBackup = true;
};

/// Returns when the program has ended: true when it got as far as the menus. There must be a `Toolkit`.
bool appStart(const QString& programDirectory, const Computer& computer);

}  // namespace talvo
