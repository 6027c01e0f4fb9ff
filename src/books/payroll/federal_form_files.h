// The federal payroll forms in the data directory: their data files, the copies of the blank forms that these name,
// and the list of them that the user views and deletes from.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace talvo {

class DataSession;

/// The data directory, and the blank forms in the program directory.
class FormFolders {
public:
    explicit FormFolders(DataSession& session);

    bool hasBlank(const QString& blank) const;
    /// Another program holds the copy open.
    bool isInUse(const QString& copy) const;
    void writeData(const QString& name, const QByteArray& text) const;
    /// Replaces the copy with a fresh one, or leaves one that is there with `keep`.
    void copyBlank(const QString& blank, const QString& copy, bool keep = false) const;
    QString dataPath(const QString& name) const;

private:
    QString data_;
    QString program_;
};

enum class FormList { Form941, ScheduleB, Form940, Eftps };

/// A row of the list: a company's current form, or a file saved before.
struct FormFileRow {
    QString company;
    QString period;  ///< "2021 (Qtr 4)", "2021", a worksheet's date, or "Current Qtr" and "Current Year".
    QString dataFile;
    QString pdfFile;  ///< The copy of the blank that the data file names.

    bool isCurrent() const { return period.startsWith("current", Qt::CaseInsensitive); }
};

/// The current rows of the companies, then the saved files. `couldNotOpen` is told of a file that cannot be read,
/// and answers whether to tell of the next one.
std::vector<FormFileRow> formFiles(DataSession& session, FormList list,
                                   const std::function<bool(const QString& name)>& couldNotOpen);

/// Deletes the saved file of `rows[index]`, and the copy of the blank that it names when no other row names it. A
/// copy is only ever a plain .pdf name of the data directory: any other name leaves the data file to go alone.
void deleteFormFile(DataSession& session, const std::vector<FormFileRow>& rows, int index);

}  // namespace talvo
