/*
 * Starts outside programs through `desktop()` and turns a `Launch` that failed into a dialog. The
 * free functions open a given file: they try a named program first and fall back on the desktop's
 * association. The methods of `Launchers` take their programs and addresses from `Installation`,
 * and the web pages and the guide meet in `browse`. A program chosen in talvo.conf has no such
 * fallback; its failure is told together with the setting to change.
 */
#include "outside/launchers.h"

#include "base/error.h"
#include "base/paths.h"
#include "outside/desktop.h"

#include <QFileInfo>

namespace talvo {
namespace {

// The default stands for `Failed`. `Started` does not come here, since the callers return or test
// for it first.
QString explanation(Launch failure)
{
    switch (failure) {
    case Launch::FileNotFound: return "The specified file was not found";
    case Launch::PathNotFound: return "The specified path was not found";
    case Launch::AccessDenied: return "The operating system denied access to the specified file.";
    case Launch::NoAssociation: return "There is no association for the specified file type.";
    default: return "The program could not be started.";
    }
}

// Silent on `Started`, so a caller can pass on a result without looking at it.
void report(Dialogs& dialogs, Launch result)
{
    if (result != Launch::Started) dialogs.show({explanation(result), Icon::Stop, Buttons::Ok, "Error"});
}

/// With what the user needs to put it right: the program that did not start, and the setting that chooses it.
void report(Dialogs& dialogs, Launch result, const QString& failure, const QString& setting)
{
    if (result == Launch::Started) return;
    // All three texts go in with one `arg` call, so a "%1" inside a program's name stays as it is
    // and is not filled in by a later text.
    const QString text =
        QString("%1\n\n%2 The setting \"%3\" in talvo.conf chooses it.").arg(explanation(result), failure, setting);
    dialogs.show({text, Icon::Stop, Buttons::Ok, "Error"});
}

constexpr char browserSetting[] = "browser";

}  // namespace

void app_View(Dialogs& dialogs, const QString& file)
{
    report(dialogs, desktop().openFile(file));
}

void viewWith(Dialogs& dialogs, const QString& program, const QString& file)
{
    // A blank name goes straight to the association. The path is made absolute, so that it does
    // not depend on the folder in which the program looks. The program's own failure is not shown;
    // the user hears of a failure when the association fails too.
    if (isBlank(program) || desktop().start(program.trimmed(), {QFileInfo(file).absoluteFilePath()}) != Launch::Started)
        app_View(dialogs, file);
}

// Tries the agreed reader, then the association, and remembers on the way why the reader was not
// used, so that one dialog at the end can tell the whole story.
void viewPdf(Dialogs& dialogs, bool byAssociation, const QString& program, const QString& file,
             const QString& booksFolder, ProgramChoices choices)
{
    const QString reader = program.trimmed();
    const QString where = "File, Setup Options, Filetype Associations";
    // Handed to `programToStart` to be filled in, and read below when a reader was named but none
    // was given back to start.
    PassedOver passedOver = PassedOver::Unnamed;
    bool tried = false;
    if (!byAssociation && !reader.isEmpty()) {
        const std::optional<QString> start =
            programToStart(dialogs, {"pdfexe", where, "open PDF files", reader, booksFolder}, choices, &passedOver);
        // Tells a reader that was agreed to but did not start from one that was passed over.
        tried = start.has_value();
        if (start && desktop().start(*start, {QFileInfo(file).absoluteFilePath()}) == Launch::Started) return;
    }
    // From here on `result` is that of the association, so the dialog's first sentence explains
    // this failure and not the reader's.
    const Launch result = desktop().openFile(file);
    if (result == Launch::Started) return;
    const QString desktops = "the desktop's program for PDF files (xdg-open)";
    const QString named = QString("PDF reader \"%1\" that the setting \"pdfexe\" (%2) names").arg(reader, where);
    const QString either = QString("and %1 could not open the file either.").arg(desktops);
    QString sought;
    // The order of these tests matters. `byAssociation` comes first because a reader may be named
    // even when it is not wanted, and `tried` comes before `passedOver`, which has a meaning only
    // when nothing was started. For example, a `program` of two spaces is trimmed to an empty
    // `reader` and is told as naming no PDF reader.
    if (byAssociation)
        sought = QString("The program sought was %1, as the setting \"pdfass\" (%2) asks.").arg(desktops, where);
    else if (reader.isEmpty())
        sought = QString("The setting \"pdfexe\" (%1) names no PDF reader, so %2 was sought.").arg(where, desktops);
    else if (tried)
        sought = QString("The %1 could not be started, nor %2.").arg(named, desktops);
    else if (passedOver == PassedOver::Declined)
        sought = QString("You chose not to start the %1, %2").arg(named, either);
    else if (passedOver == PassedOver::Refused)
        sought = QString("The %1 is not started, for the reason given before, %2").arg(named, either);
    else
        sought = QString("The %1 cannot be found, %2").arg(named, either);
    dialogs.show({explanation(result) + "\n\n" + sought, Icon::Stop, Buttons::Ok, "Error"});
}

// Simpler than `viewPdf`: why the program was passed over is not asked for, and a failure dialog
// speaks of the association alone.
void viewSpreadsheet(Dialogs& dialogs, const QString& program, const QString& file, const QString& booksFolder,
                     ProgramChoices choices)
{
    const std::optional<QString> start = programToStart(
        dialogs, {"xlsexe", "File, Setup Options, Filetype Associations", "open spreadsheets", program, booksFolder},
        choices);
    if (!start || desktop().start(*start, {QFileInfo(file).absoluteFilePath()}) != Launch::Started)
        app_View(dialogs, file);
}

void Launchers::calc_Open()
{
    const QString chosen = installation_.value("calculator");
    const QStringList usual{"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"};
    Launch result = Launch::FileNotFound;
    // A chosen calculator replaces the whole list and is not backed up by it. The first program
    // that starts ends the search; otherwise `result` is that of the last one tried. If the first
    // is denied access and `xcalc` is not found, the dialog says that the file was not found.
    for (const QString& program : chosen.isEmpty() ? usual : QStringList{chosen}) {
        result = desktop().start(program, {});
        if (result == Launch::Started) return;
    }
    const QString tried = chosen.isEmpty()
                              ? "None of the usual calculators (" + usual.join(", ") + ") could be started."
                              : "The calculator \"" + chosen + "\" could not be started.";
    report(dialogs_, result, tried, "calculator");
}

void Launchers::nelco_Open()
{
    openPage("stationery_page");
}

void Launchers::web_Open()
{
    openPage("web_site");
}

void Launchers::efile_Instr_Open()
{
    openPage("web_site", "siteNav?page=howto_efile_talvo");
}

void Launchers::form1099_Instr_Open()
{
    openPage("web_site", "siteNav?page=1099_instructions");
}

void Launchers::zur_Izev(const QString& dataDirectory)
{
    // The directory is an argument of its own, so a path with spaces arrives in one piece.
    startAddOn("backup_program", {"BACKUP", dataDirectory});
}

void Launchers::prod_Open()
{
    startAddOn("production_program", {});
}

void Launchers::runHelp()
{
    // The guide is a local file, so without a chosen browser it must go through `openFile`;
    // `openPage` of the desktop takes web addresses only.
    browse(pathIn(installation_.programDirectory(), "guide/index.html"), false);
}

// With a browser in the settings, `isPage` makes no difference: the target is handed to that
// browser either way, and its failure ends the attempt.
void Launchers::browse(const QString& target, bool isPage)
{
    const QString browser = installation_.value(browserSetting);
    if (!browser.isEmpty())
        return report(dialogs_, desktop().start(browser, {target}),
                      "The browser \"" + browser + "\" could not be started.", browserSetting);
    const Launch result = isPage ? desktop().openPage(target) : desktop().openFile(target);
    // A guide or a page that is missing is not the browser's fault.
    if (result == Launch::NoAssociation || result == Launch::Failed)
        report(dialogs_, result, "The browser that the desktop opens pages with (xdg-open) could not be started.",
               browserSetting);
    else
        report(dialogs_, result);
}

void Launchers::reportBug()
{
    const QString chosen = installation_.value("error_report_program");
    desktop().start(chosen.isEmpty() ? pathIn(installation_.programDirectory(), "Ebug.exe") : chosen, {});
}

// `required` throws when the setting is empty or talvo.conf could not be read, and the message is
// shown here rather than passed on to the menu.
void Launchers::openPage(const QString& setting, const QString& page)
{
    try {
        QString address = installation_.required(setting);
        // Puts exactly one slash between the two when the setting ends in one slash or none.
        if (!page.isEmpty()) address += address.endsWith('/') ? page : '/' + page;
        browse(address, true);
    } catch (const Error& notSetUp) {
        dialogs_.inform(notSetUp.message());
    }
}

// An empty setting is taken to mean that the add-on is not there, and nothing is started. A
// program that is set but fails is told as a failure of that setting instead.
void Launchers::startAddOn(const QString& setting, const QStringList& arguments)
{
    const QString program = installation_.value(setting);
    const QString phone = installation_.value("sales_phone");
    if (!program.isEmpty())
        report(dialogs_, desktop().start(program, arguments), "The program \"" + program + "\" could not be started.",
               setting);
    else if (phone.isEmpty())
        dialogs_.warn("Could not be found.  To purchase call Kvo.");
    else
        dialogs_.warn("Could not be found.  To purchase call Kvo at " + phone + ".");
}

}  // namespace talvo
