// The "Save As" dialog of a report that goes to files in the data directory.
#pragma once

#include <QString>

#include <optional>

namespace talvo {

struct ReportFileName {
    QString name;  ///< Without folder or extension.
    bool vPdf = false;
    bool spreadsheet = false;  ///< In place of the text file.
};

/// None when the user cancels. They have agreed to the replacing of any file of that name that is to be written: the
/// PDF alone when `pdfOnly`, otherwise the saved report with the text file, PDF or spreadsheet. Nothing is deleted.
std::optional<ReportFileName> getFileName(bool pdfOnly = false);

}  // namespace talvo
