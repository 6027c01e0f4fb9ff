/*
 * Opens the print form of a check run and, only if that reports success and the user agrees, its
 * update form. `formsOf` is the one place that ties a run to its forms and question.
 */
#include "ui/app/print_checks.h"

#include "ui/app/application.h"

namespace talvo {
namespace {

struct CheckForms {
    const char* print;
    const char* update;
    const char* question;
};

CheckForms formsOf(CheckRun run)
{
    if (run == CheckRun::Payroll)
        return {"pay_checks_print", "pay_checks_update", "Do you want to UPDATE the Payroll checks now?"};
    if (run == CheckRun::Revenue)
        return {"jib_checks_print", "jib_opstmt_update",
                "Do you want to UPDATE Operating Statements and the Revenue checks now?"};
    // Reached for `CheckRun::AP`, and for any run added without a branch of its own.
    return {"ap_checks_print", "ap_checks_update", "Do you want to UPDATE the A/P checks now?"};
}

}  // namespace

void printChecks(CheckRun run)
{
    const CheckForms forms = formsOf(run);
    // A form that leaves no result counts as not printed, so no update is offered.
    const bool printed = oTaskManager().loadFormClassRetVal<bool>(forms.print).value_or(false);
    if (printed && oApp().dialogs().ask(forms.question)) oTaskManager().loadForm(forms.update, FormType::Modal);
}

MenuEntry menu::checks(const QString& prompt, CheckRun run)
{
    return action(prompt, [run] { printChecks(run); }).when([run] { return isFormRegistered(formsOf(run).print); });
}

}  // namespace talvo
