/*
 * Shows two warnings about a run of statements and returns whether the user wants to go on. Each
 * entry function fills a Warning with its words and passes it, with the run's trailer, to ask(),
 * which builds the dialog, shows it modally and gives back the answer. Only the button for going
 * on can lead to true.
 */
#include "screens/jib/jib_opstmt_warn.h"

#include "screens/jib/run_summary.h"
#include "ui/screen.h"

#include <QKeyEvent>

namespace talvo {
namespace {

// isSure is called when the user chooses to go on and may ask once more; by default it agrees.
struct Warning {
    QString caption;
    QStringList paragraphs;
    QString goOn;
    QString stop;
    std::function<bool()> isSure = [] { return true; };
};

/// Its words tell the user to select a button by the key that it underlines, so the key alone presses it too, as
/// Alt and the key do: nothing in it takes typing.
class WarningForm : public frm {
public:
    using frm::frm;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The keypad flag is ignored, so that 1 on the keypad counts like 1 above the letters.
        // With Shift, Ctrl or Alt the key goes the usual way.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (QWidget* button = plain ? accessKeyTarget(Qt::AltModifier | Qt::Key(event->key())) : nullptr) {
            // A key held down presses the button once; its repeats are swallowed.
            if (!event->isAutoRepeat()) useAccessKey(*button);
            return;
        }
        frm::keyPressEvent(event);
    }
};

bool ask(const Warning& warning, const RunTrailer& run)
{
    WarningForm dialog({.caption = warning.caption, .modal = true});
    dialog.bClosable = false;
    Panel& text = addWarning(dialog.body());
    for (const QString& paragraph : warning.paragraphs) text.note(paragraph);
    RunSummary(dialog.body(), RunSummary::wereRun).show(run);

    bool bContinue = false;
    dialog.addButton(warning.goOn, [&] {
        // A No to the second question closes the dialog as well, and the result stays false.
        bContinue = warning.isSure();
        dialog.close();
    });
    // The focus starts on the button that stops, so going on takes a deliberate choice.
    dialog.addCloseButton(warning.stop).setFocus();
    dialog.showModal();
    return bContinue;
}

}  // namespace

bool jib_opstmt_warn(const RunTrailer& waiting)
{
    // The '0' and '1' in the text must match the characters after the ampersands in the button
    // captions, which make them the access keys.
    return ask(
        {.caption = "Operating Statement Warning",
         .paragraphs = {"Temporary Update Files still contain data from the last time you printed Operating "
                        "Statements, indicating that you did not update them.",
                        "If you want to Update the Last Set of Operating Statements, you should Select '0' to "
                        "Exit, and go Run the Update.",
                        "If you DO NOT Want to Update the Last Set of Operating Statements, you should Select '1' "
                        "to Clear the Temporary Files.  No Update will be made and you will be allowed to "
                        "Continue with Printing of Op Statements."},
         .goOn = "CLEAR &1=Temporary File (Without Updating)",
         .stop = "EXIT  &0 = So you can go run the Update"},
        waiting);
}

bool jib_opstmt_warn_double(const RunTrailer& lastUpdated)
{
    const Message sure{"Are you really sure you want to Double Update?  Maybe you should check with Kvo about this...",
                       Icon::Stop, Buttons::YesNo, programTitle, Answer::No};
    // isSure may refer to the local message because ask() returns only after the dialog has
    // closed.
    return ask({.caption = "Double Update Warning",
                .paragraphs = {"Double Update..."},
                .goOn = "Yes I want to Double Update",
                .stop = "I do not want to Double Update",
                .isSure = [&sure] { return oApp().dialogs().show(sure) == Answer::Yes; }},
               lastUpdated);
}

}  // namespace talvo
