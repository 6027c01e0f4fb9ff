// Choosing a printer, and printing on it. "Print to PDF" is always among the printers, also when none is installed.
#pragma once

#include "output/pages.h"

class QWidget;

namespace talvo {

struct PrinterChoice {
    QString printer;  ///< The name of its queue; empty for "Print to PDF".
    QString pdfPath;
    int copies = 1;
    PageRange range;
};

/// Whether the user may ask for some pages only, or for several copies. Checks are printed whole, and once.
enum class PrintOptions { PrinterOnly, PagesAndCopies };

/// Shows the "Print" dialog; none when the user cancels. `title` gives the PDF its proposed name.
std::optional<PrinterChoice> choosePrinter(const QString& title, QWidget* parent = nullptr,
                                           PrintOptions options = PrintOptions::PrinterOnly);

/// Prints at actual size. Throws `Error` when the printer or the file fails.
void printOn(const PrinterChoice& choice, Pages& pages);

/// `choosePrinter`, then `printOn`. False when the user cancels.
bool printPages(Pages& pages, QWidget* parent = nullptr);

}  // namespace talvo
