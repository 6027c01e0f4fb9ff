// The index of scanned documents, which ties each file to the vendor, owner, unit or employee that it is about.
// Every file is named here, never by what a row or a user says: a row's names are only ever taken as plain names
// inside SCANS and NOTES.
#pragma once

#include "data/bo.h"
#include "data/cursor.h"

#include <functional>

class QFile;

namespace talvo {

/// What a scan form knows of a document before it is filed.
struct ScanEntry {
    QString comp;
    QString reference;
    QString typ;  ///< One of `scanned::kind`.
    QDate trandt;
    QString docnum;
};

class b_Scanned : public bo {
public:
    explicit b_Scanned(DataSession& session);

    /// The name of the document's file; empty when it has none. An invoice's 1099 letter does not count, and an
    /// empty reference finds a document of any.
    QString findScan(const QString& comp, const QString& reference, QDate trandt, const QString& docnum,
                     const QString& typ) const;
    /// Has the file follow its document to another date and number.
    void saveDocRecord(const QString& docname, QDate trandt, const QString& docnum);
    /// Writes the columns that `values` carries, but the document's name, over its row. False when no row has it.
    bool saveDocRecord(const QString& docname, const Record& values);
    std::optional<Record> getDocRecord(const QString& docname) const;
    /// Marks the row deleted and removes its file; a file that is already gone is no fault. Only a scanned document
    /// is removed: a plain PDF, no link and no file of the books.
    /// Where the file cannot be removed so, the row is deleted all the same and the user told in words.
    void deleteDocument(const QString& docname);
    /// Removes the notes file `notes` of a deleted row from NOTES: only a plain file there, no link and no file of
    /// the books, or it throws in words.
    void deleteNotes(const QString& notes);
    /// The rows that are not deleted and meet `where`, in the order of filing.
    Cursor getViewDetailX(const Condition& where) const;

    /// Files the document: `write` fills the new file, which no other document can have, and only then is the row
    /// added. When anything fails the file is removed and the error thrown; the index is left as it was.
    Record fileDocument(const ScanEntry& entry, const std::function<void(QFile&)>& write);
    /// Files a copy of the PDF at `source`.
    Record uploadDocument(const ScanEntry& entry, const QString& source);

    /// Documents that an older version left in the data directory itself go into SCANS when the one `viewed` is among
    /// them; only those that rows name, and only scanned documents: plain PDFs, never a link or a file of the books,
    /// whatever a row names. Throws, moving nothing, when SCANS already holds a file of the viewed document's name;
    /// another document whose name SCANS holds is left where it is, and the user told.
    void moveLooseDocuments(const QString& viewed);

    /// The scanned document of a row in SCANS, to be opened by its path; throws in words where a link, a pipe or a
    /// folder lies at its name.
    QString pathOf(const QString& docname) const;
    QString notesPathOf(const QString& notes) const;
};

}  // namespace talvo
