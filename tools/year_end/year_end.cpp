/*
 * Runs the 1099 dialog for one company and form type at a time, either on paper or as an e-file
 * batch. printForms and fileForms both fill the dialog through openDialog, then hand over to work,
 * which answers messages and windows until the dialog's caption is back, and finally cancel it.
 * The run name built from company and form keeps the output files apart, and its "efile" ending
 * also changes an answer inside work.
 */
#include "tools/year_end/year_end.h"

#include <QFile>

namespace talvo {

using enum Answer;

namespace {

QString formName(bool nec)
{
    return nec ? "1099-NEC" : "1099-MISC";
}

}  // namespace

// QFile::copy does not overwrite, so the earlier copy is removed first. It goes even when the
// source does not exist, so no old result is left under this run's name.
void YearEnd::keep(const QString& file, const QString& name)
{
    QFile::remove(out_.filePath(name));
    if (QFile::exists(file)) QFile::copy(file, out_.filePath(name));
}

void YearEnd::keepBatch(const QString& name)
{
    const QDir wf(books_ + "/wf");
    // QDir::Time puts the latest change first: of t1.xml changed at 9:00 and t2.xml at 9:05, the
    // second is taken.
    const QStringList batches = wf.entryList({"t*.xml"}, QDir::Files, QDir::Time);
    if (batches.isEmpty()) throw DriverError("The review of " + name.toStdString() + " shows no batch.");
    keep(wf.filePath(batches.first()), name + ".xml");
}

void YearEnd::open()
{
    startDeclining(driver_, "EOY > 1099-MISC Forms / E-File");
    shot("start");
}

// Leaves the dialog filled in but OK unpressed, so that the caller can still change the report
// type.
void YearEnd::openDialog(const QString& company, bool nec)
{
    driver_.menu(nec ? "EOY > 1099-NEC Forms / E-File" : "EOY > 1099-MISC Forms / E-File");
    driver_.expectMessage("Please run the 2021 1099 Sanity Checker", Yes);
    // What was withheld is paid over by its own report; the forms go on.
    reply({{"You have accumulated Federal Backup Withhold Amount", No}});
    driver_.type("Company", company);
    driver_.type("Tax Year", QString::number(year_));
    if (nec) {
        driver_.type("Min 1099 Amount for Working Interest", "600");
        driver_.type("Min Amount for Non Employee Compensation", "600");
    } else {
        driver_.type("Min 1099 Amount for Royalty/Override Interest", "10");
        driver_.type("Min Rent Amount to Report for Vendor", "600");
        driver_.type("Min Other Amount to Report for Vendor", "600");
    }
}

void YearEnd::work(const QString& name)
{
    // Read before OK is pressed, as the return of this caption is what ends the run.
    const QString dialog = driver_.caption();
    driver_.press("OK");
    int printed = 0;
    // One pass deals with one round of replies or one window; the limit of 100 turns an endless
    // exchange into an error.
    for (int step = 0; step < 100; ++step) {
        if (reply({{"DO NOT LOAD FORMS"},
                   {"Company State ID Number was not entered.", Yes},
                   {"Company Federal ID Number was not entered.", Yes},
                   {"Would you like Veldmarsh to try and convert your names", Yes},
                   {"names entered First Name first?", Yes},
                   {"conversion complete."},
                   {"Be sure that your E-File IRS Names are correct.", Yes},
                   {"Data check failure", No},
                   {"Would you like to Continue the process?", Yes},
                   {"Would you like to Print the Form 1096?", Yes},
                   {"REQUIRED for more than 249", No},
                   {"Would you like to print the 1096 Summary Form?", !name.endsWith("efile") ? Yes : No},
                   {"Nothing to Print for Specified Conditions."},
                   {"The E-File batch has been saved as "},
                   {"is missing a US"}}))
            continue;
        const QString caption = driver_.caption();
        if (caption == dialog) {
            keep(books_ + "/Err1099.txt", name + "-errors.txt");
            return;
        }
        if (caption.startsWith(" Printer Alignment Of")) {
            // The caption's leading space makes field 0 empty, so field 4 is the first word after
            // "Of", and -3 drops the last two words: " Printer Alignment Of A B C D" gives "A B".
            const QString which = caption.section(' ', 4, -3);
            const QString again = driver_.screenText().contains("Print Another") ? "Another " : "";
            driver_.type("Print " + again + "Alignment " + which + " Form?", "N");
            driver_.press("OK");
        } else if (caption == "Print") {
            // The first print of a run is the forms and a later one the 1096:
            // 01-1099-MISC-forms.pdf, then 01-1099-MISC-1096.pdf.
            driver_.printToPdf(out_.filePath(QString("%1-%2.pdf").arg(name, printed++ == 0 ? "forms" : "1096")));
        } else if (caption == "Print Preview") {
            shot(name + "-preview");
            driver_.closeWindow();
        } else if (caption.endsWith(" E-File")) {  // The new batch, for review; it is sent later or never.
            shot(name + "-review");
            // The run removes the batch once the review closes unsaved: a copy is taken while it is open.
            keepBatch(name);
            driver_.press("Close");
        } else {
            throw DriverError("Unexpected window: " + caption.toStdString());
        }
    }
    throw DriverError("The run of " + name.toStdString() + " does not end.");
}

void YearEnd::printForms(const QString& company, bool nec)
{
    openDialog(company, nec);
    shot(company + "-" + formName(nec));
    work(company + "-" + formName(nec));
    driver_.press("Cancel");
}

void YearEnd::fileForms(const QString& company, bool nec)
{
    openDialog(company, nec);
    // Has to come before work, which presses OK at once.
    driver_.choose("Select Report Type", "Create E-File Only");
    const QString name = company + "-" + formName(nec) + "-efile";
    work(name);
    driver_.press("Cancel");
}

}  // namespace talvo
