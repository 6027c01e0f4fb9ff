// The conversion of earlier books by the wizard of the Tools menu, past its checklist.
#pragma once

#include "tools/driver/driver.h"

namespace talvo {

/// Opens the wizard, chooses the earlier books in `source`, names `target` the new data directory and presses
/// Convert; what the conversion asks then is the caller's to answer.
inline void startConversion(Driver& screens, const QString& source, const QString& target)
{
    screens.menu("Tools > Convert a Veldmarsh Orvantis Edition Data Directory");
    screens.press("Next >");
    screens.press("Select...");
    screens.chooseFile(source);
    screens.type("Enter name for new Data Directory", target);
    screens.press("Convert");
}

}  // namespace talvo
