// The federal payroll forms in the data directory: their data files, the copies of the blank forms that these name,
// and the list of them that the user views and deletes from. One who may only read the books has his forms written to
// a folder of his own instead, with the same files and figures, and nothing is kept among the books.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace talvo {

class DataSession;

/// The data directory, where the forms are saved; the blank forms in the program directory; and, for one who may
/// only read the books, the folder of his own that his forms are written to.
class FormFolders {
public:
    explicit FormFolders(DataSession& session);

    bool hasBlank(const QString& blank) const;
    /// Another program holds the copy open.
    bool isInUse(const QString& copy) const;
    /// Writes a form's data file where the forms of this user are written.
    void writeData(const QString& name, const QByteArray& text) const;
    /// Replaces the copy with a fresh one, or leaves one that is there with `keep`.
    void copyBlank(const QString& blank, const QString& copy, bool keep = false) const;
    /// A file saved among the books.
    QString dataPath(const QString& name) const;
    /// A file where the forms of this user are written: among the books, or in the folder of his own.
    QString writtenPath(const QString& name) const;
    /// The books may only be read, and the forms go to a folder of the user's own, which no one else may read and
    /// which is removed as the program ends.
    bool writesApart() const { return apart_; }

private:
    QString writtenFolder() const;

    QString data_;
    QString program_;
    bool apart_ = false;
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
