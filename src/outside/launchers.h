// What the Help, Tools and year-end menus open outside the program. A failure, or an empty setting, is told in words.
#pragma once

#include "base/dialogs.h"
#include "outside/books_programs.h"
#include "outside/installation.h"

namespace talvo {

/// Opens `file` in the program that the desktop associates with it.
void app_View(Dialogs& dialogs, const QString& file);

/// Opens `file` in `program`, which the installation names, or by its association when that cannot be started.
void viewWith(Dialogs& dialogs, const QString& program, const QString& file);

/// Opens a PDF file as the books' settings say: by its association when `byAssociation`, or else in `program`, the
/// setting `pdfexe` of the books in `booksFolder`, where this user agreed to it (`programToStart`), and by the
/// association when it may or cannot be started. A failure says which program was sought and which setting names it.
void viewPdf(Dialogs& dialogs, bool byAssociation, const QString& program, const QString& file,
             const QString& booksFolder, ProgramChoices choices = ProgramChoices());

/// Opens a spreadsheet in `program`, the setting `xlsexe` of the books in `booksFolder`, where this user agreed to it,
/// or else by its association.
void viewSpreadsheet(Dialogs& dialogs, const QString& program, const QString& file, const QString& booksFolder,
                     ProgramChoices choices = ProgramChoices());

class Launchers {
public:
    Launchers(Dialogs& dialogs, const QString& programDirectory) : dialogs_(dialogs), installation_(programDirectory) {}

    void calc_Open();
    /// The page where check and form stock is ordered.
    void nelco_Open();
    void web_Open();
    void efile_Instr_Open();
    void form1099_Instr_Open();
    /// The separate backup program.
    void zur_Izev(const QString& dataDirectory);
    /// The separate production history program.
    void prod_Open();

    /// The guide, in the browser of the settings or the desktop's.
    void runHelp();
    /// Says nothing when it fails.
    void reportBug();

private:
    void openPage(const QString& setting, const QString& page = {});
    void browse(const QString& target, bool isPage);
    void startAddOn(const QString& setting, const QStringList& arguments);

    Dialogs& dialogs_;
    Installation installation_;
};

}  // namespace talvo
