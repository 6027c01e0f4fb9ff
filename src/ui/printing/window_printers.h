// The printer dialog, the print queues and the preview windows, for the line printer, the checks and the statements.
//
//     WindowPrinters printers{this};
//     OldPrint oprint{session(), printers};
//     ... print the lines ...
//     oldPrintToNewPrint(oprint, *this, mode);
#pragma once

#include "output/printers.h"
#include "ui/printing/printer_choice.h"

#include <vector>

namespace talvo {

class OldPrint;
class ReportPipeline;
enum class ReportMode;

class WindowPrinters : public Printers {
public:
    /// `name` is proposed for the file when the user prints to PDF.
    explicit WindowPrinters(QWidget* parent = nullptr, QString name = "Printout");

    int choose(const QString& fileName) override;
    /// Further jobs for a PDF go beside the first, as "Name-2.pdf" and so on, and never replace a file.
    void print(Pages& pages, int printer) override;
    bool sendRaw(const QByteArray& bytes, int printer) override;
    void preview(Pages& pages) override;
    void showText(const QString& title, const QString& text) override;

private:
    struct Chosen {
        PrinterChoice choice;
        bool used = false;
    };

    QWidget* parent_;
    QString name_;
    std::vector<Chosen> chosen_;
};

/// Puts the collected text out through the form's layout, page by page. Without a page heading nothing happens.
void oldPrintToNewPrint(const OldPrint& oprint, ReportPipeline& form, ReportMode mode);
/// Likewise for text whose pages end at form feeds.
void noPagesOldPrintToNewPrint(const OldPrint& oprint, ReportPipeline& form, ReportMode mode);

}  // namespace talvo
