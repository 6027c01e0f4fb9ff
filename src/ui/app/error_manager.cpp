/*
 * Runs commands and turns the exceptions that leave them into a log entry and a dialog. Inside a
 * catch block, `handleCurrent` rethrows the exception to sort it by type: a halt, a refused change
 * and an unwritten file get a plain message, the rest go through `describe` to `handleErr`. That
 * logs first and asks afterwards, and the answer travels back to `guarded`, which decides whether
 * the command runs again. An exception that a caller holds as an object takes a shorter way to the
 * same `handleErr`.
 */
#include "ui/app/error_manager.h"

#include "catalogue/errors.h"
#include "data/exceptions.h"
#include "output/whole_file.h"
#include "ui/app/application.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"
#include "ui/app/program_tables.h"
#include "ui/app/task_manager.h"
#include "xbase/errors.h"

#include <QtWidgets>

namespace talvo {
namespace {

// Cancel has the value that QDialog returns when Escape rejects it, so `handleErr` can cast the
// result of `exec` directly. The others follow it as 1, 2 and 3.
enum Choice { Cancel = QDialog::Rejected, Continue, Retry, Quit };
enum class Offer { OkOnly, NoRetry, All };

/// The number of a failure that is not one of the program's own.
constexpr int foreignError = 1;

struct Failure {
    int number;
    QString message;
    QString method;
};

// A method name from the caller wins over the active form's caption; with neither it stays empty.
// An `Error` numbered 0 is reported under `myException::errorNumber`, and an exception that is no
// `Error` under 1 with its `what` text.
Failure describe(const std::exception& failure, QString method)
{
    if (const FormWindow* form = oTaskManager().activeForm(); form && method.isEmpty()) method = form->windowTitle();
    const auto* error = dynamic_cast<const Error*>(&failure);
    if (!error) return {foreignError, failure.what(), method};
    return {error->number() != 0 ? error->number() : myException::errorNumber, error->message(), method};
}

/// Made of Qt's own widgets, since it must work when the forms do not.
class error_form : public QDialog {
public:
    error_form(const Failure& failure, const QString& remark, Offer offer)
        : QDialog(dialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName("error_form");
        setWindowTitle(QString("Error - %1").arg(failure.number));
        auto* picture = new QLabel;
        picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48));
        auto* text = new QPlainTextEdit("Method: " + failure.method + "\nError:  " + failure.message + remark);
        text->setReadOnly(true);
        text->setTabChangesFocus(true);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        if (offer == Offer::OkOnly) {
            addChoice(*buttons, "OK", Continue).setFocus();
        } else {
            // The first button takes the focus, so a stray space bar gives up the command rather
            // than repeating it or quitting.
            addChoice(*buttons, "Cancel", Cancel).setFocus();
            addChoice(*buttons, "&Continue", Continue);
            // Retry stays in its place but is disabled for `NoRetry`, where the caller has no
            // command to run again.
            addChoice(*buttons, "&Retry", Retry).setEnabled(offer == Offer::All);
            addChoice(*buttons, "&Quit", Quit);
        }
        auto* grid = new QGridLayout(this);
        grid->addWidget(picture, 0, 0, Qt::AlignTop);
        grid->addWidget(text, 0, 1);
        grid->addLayout(buttons, 1, 0, 1, 2);
        resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 13);
    }

private:
    QPushButton& addChoice(QBoxLayout& row, const QString& caption, Choice choice)
    {
        auto* button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, [this, choice] { done(choice); });
        row.addWidget(button);
        return *button;
    }
};

/// Answers what to add to the error form: nothing, unless the log itself fails.
QString log(const Workplace& workplace, const Failure& failure)
try {
    // Opening the table lies within the try block too, so an `Error` from here or from `append`
    // becomes a remark on the form and does not hide the failure being logged.
    Table table = openProgramTable(workplace, errors::table);
    const QDateTime now = workplace.clock.now();
    table.append(table.blank()
                     .set(errors::date, now.date())
                     .set(errors::time, now.toString("HH:mm"))
                     .set(errors::program, failure.method)
                     .set(errors::errornum, failure.number)
                     .set(errors::message, failure.message));
    return {};
} catch (const Error& error) {
    return "\n\nThis error could not be logged.  " + error.message();
}

void clearTransientMessages()
{
    oApp().progress().progBarRemove();
    oApp().progress().closeStatus();
    oApp().statusBarHide();
}

Choice handleErr(const Workplace& workplace, const Failure& failure, Offer offer)
{
    // Logging comes before the test for the end of the program: a failure during the shut-down is
    // still recorded, but no form is shown, and Cancel keeps `guarded` from trying again.
    const QString remark = log(workplace, failure);
    if (oApp().isEnding()) return Cancel;
    QApplication::beep();
    const auto choice = static_cast<Choice>(error_form(failure, remark, offer).exec());
    if (choice == Quit) {
        // Set before the shut-down starts, so that whatever the shut-down runs already finds it
        // true.
        oErrorManager().iQuit = true;
        oApp().startShutDown();
    }
    return choice;
}

// Call this only while an exception is being handled: the bare `throw` below ends the program when
// there is none.
Choice handleCurrent(const Workplace& workplace, const QString& method, Offer offer)
{
    clearTransientMessages();
    try {
        throw;
    } catch (const Halted&) {
        workplace.dialogs.inform("Execution has been halted in a Safe Manner.  All data files have been closed and the "
                                 "last complete entry is safely in your files.");
        return Cancel;
    } catch (const TableError& refused) {
        // A change that one who may only read the books tried: no fault of the program, and nothing to log or retry.
        if (refused.fault() != TableFault::ReadOnly) return handleErr(workplace, describe(refused, method), offer);
        workplace.dialogs.warn(refused.message());
        return Cancel;
    } catch (const FileNotWritten& refused) {
        workplace.dialogs.warn(refused.message());
        return Cancel;
    } catch (const std::exception& failure) {
        return handleErr(workplace, describe(failure, method), offer);
    }
}

}  // namespace

bool ErrorManager::guarded(const std::function<void()>& command, const QString& method)
{
    // Each turn runs the command from its beginning, so it must bear being repeated. Only Retry
    // goes round again; Cancel, Continue and Quit all return false, and the caller cannot tell
    // them apart.
    for (;;) {
        try {
            command();
            return true;
        } catch (const std::exception&) {
            if (handleCurrent(workplace_, method, Offer::All) != Retry) return false;
        }
    }
}

void ErrorManager::handleException(const std::exception& failure, const QString& method)
{
    // The failure arrives as an object and need not be in flight, so its type is found by a cast
    // instead of a rethrow.
    if (const auto* refused = dynamic_cast<const TableError*>(&failure);
        refused && refused->fault() == TableFault::ReadOnly) {
        workplace_.dialogs.warn(refused->message());
        return;
    }
    if (const auto* refused = dynamic_cast<const FileNotWritten*>(&failure)) {
        workplace_.dialogs.warn(refused->message());
        return;
    }
    handleErr(workplace_, describe(failure, method), Offer::OkOnly);
}

void ErrorManager::handleCurrentException()
{
    handleCurrent(workplace_, {}, Offer::NoRetry);
}

}  // namespace talvo
