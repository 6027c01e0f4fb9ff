// The prompt in which the user lines the pre-printed 1099 and 1096 stock up with the printer, sample by sample.
#include "screens/year_end/forms_1099.h"

#include "ui/screen.h"

namespace talvo {

// Asks for the skip counts and the left margin in one dialog, each field starting from the value
// the prompt brings. The asksGap12 and asksGap23 flags decide both whether a gap field is shown
// and whether its content counts. The lambda given to ask() reads the fields into the answer, so
// it must run while the dialog and its controls still exist.
std::optional<AlignmentAnswer> askAlignment(const AlignmentPrompt& prompt)
{
    frm_dialog dialog({.caption = " Printer Alignment Of " + prompt.which + " Forms "});
    Panel& body = dialog.body();
    body.note(" Some Laser Printers require skipping a few lines at\n top of each form. (Normally 0)");
    auto& lines = body.add<txtnumeric>(" Lines to Skip Before Starting to Print ? ", "9").initially(prompt.values.mln);
    lines.canBeNegative(false);
    auto& gap12 =
        body.add<txtnumeric>(" Lines to Skip between Form 1 and 2 ?     ", "99").initially(prompt.values.gnskip12);
    body.beside().note(" (Normally 0 or 1)").setVisible(prompt.asksGap12);
    gap12.setVisible(prompt.asksGap12);
    auto& gap23 =
        body.add<txtnumeric>(" Lines to Skip between Form 2 and 3 ?     ", "99").initially(prompt.values.gnskip23);
    body.beside().note(" (Normally 0 or 1)").setVisible(prompt.asksGap23);
    gap23.setVisible(prompt.asksGap23);
    auto& margin =
        body.add<txtnumeric>(" Spaces to skip for Left Hand Margin ?    ", "99").initially(prompt.values.gnmargin);
    margin.canBeNegative(false);
    // The hint repeats the margin that came in, not a fixed figure: with gnmargin at 8 it reads
    // "(Normally 8)".
    body.beside().note(QString(" (Normally %1)").arg(prompt.values.gnmargin));
    // The field adds "(Y/N)" itself.
    const QString question = prompt.samplesPrinted == 0 ? " Print Alignment " + prompt.which + " Form?"
                                                        : " Print Another Alignment " + prompt.which + " Form?";
    auto& again = body.add<yes_no>(question).initially("Y");
    return dialog.ask([&] {
        // A hidden gap field is not read. With asksGap12 false and gnskip12 at 2, the answer
        // carries 2 back unchanged.
        return AlignmentAnswer{.values = {.mln = lines.integer(),
                                          .gnskip12 = prompt.asksGap12 ? gap12.integer() : prompt.values.gnskip12,
                                          .gnskip23 = prompt.asksGap23 ? gap23.integer() : prompt.values.gnskip23,
                                          .gnmargin = margin.integer()},
                               .printSample = again.get_value() == "Y"};
    });
}

}  // namespace talvo
