// The menu entries that open something outside the program.
#include "outside/launchers.h"

#include "ui/app/application.h"
#include "ui/app/form_registry.h"

namespace talvo {
namespace {

// Made anew for each command, so that the application object is asked when the command runs and
// not while the static table below is set up.
Launchers launchers()
{
    return {oApp().dialogs(), oApp().cProgramDirectory()};
}

// Menu entries refer to these by name, as with "RunHelp".
const NamedCommand commands[] = {
    {"RunHelp", [] { launchers().runHelp(); }},
    {"Web_Open", [] { launchers().web_Open(); }},
    {"Nelco_Open", [] { launchers().nelco_Open(); }},
    {"Calc_Open", [] { launchers().calc_Open(); }},
    {"Efile_Instr_Open", [] { launchers().efile_Instr_Open(); }},
    {"1099_Instr_Open", [] { launchers().form1099_Instr_Open(); }},
};

}  // namespace
}  // namespace talvo
