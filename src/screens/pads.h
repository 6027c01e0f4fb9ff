// The pads of the menu bar. Each is declared in the menu.cpp of its folder.
#pragma once

#include "ui/app/menu.h"

namespace talvo {

MenuEntry mnuFile();
MenuEntry mnuEdit();
MenuEntry mnuTrans();
MenuEntry mnuAP();
MenuEntry mnuAR();
MenuEntry mnuJIB();
MenuEntry mnuFileMaint();
MenuEntry mnuFinancials();
MenuEntry mnuBank();
MenuEntry mnuPayroll();
MenuEntry mnuAddons();
MenuEntry mnuEOY();
MenuEntry mnuScan();
MenuEntry mnuUtils();
MenuEntry mnuHelp();
/// The in-house mailing list, kept apart from the books; the menu bar does not carry it.
MenuEntry mnuKvo();

}  // namespace talvo
