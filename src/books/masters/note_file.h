// The free text kept about an owner, vendor, unit or employee: a plain file in the folder NOTES of the books.
#pragma once

#include <optional>

#include "xbase/files/file.h"

#include <QString>

namespace talvo {

class NoteFile {
public:
    /// Creates the folder and the file when they are missing. Whatever `name` holds, the file lies in that folder:
    /// the folder is reached as the books keep it, and a link at the file's name is never read or written through.
    /// For one who may only read the books nothing is made: a missing file reads as a new one would, and a write is
    /// refused in his words (`TableFault::ReadOnly`).
    NoteFile(const QString& dataDirectory, const QString& name);

    /// The name of the file of `name` in the folder NOTES; empty when `name` cannot be one, as one that reads as a path
    /// out of it cannot.
    static QString nameOf(const QString& name);
    /// Where the file of `name` lies, whether or not it is there; empty when `name` cannot be one.
    static QString pathOf(const QString& dataDirectory, const QString& name);
    /// The folder NOTES of the books, reached as the books keep their folders. Throws in words where it cannot be.
    static HeldFolder folderOf(const QString& dataDirectory);
    /// The same where the books have it already; none where they have none yet, which is not made for it.
    static std::optional<HeldFolder> existingFolderOf(const QString& dataDirectory);

    QString read() const;
    /// All of it, or it throws and the former text stays.
    void write(const QString& text) const;

private:
    QString books_;
    bool readOnly_;
    HeldFolder folder_;
    QString name_;
};

}  // namespace talvo
