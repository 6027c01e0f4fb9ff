// The free text kept about an owner, vendor, unit or employee: a plain file in the folder NOTES of the books.
#pragma once

#include <QString>

namespace talvo {

class NoteFile {
public:
    /// Creates the folder and the file when they are missing. Whatever `name` holds, the file lies in that folder.
    NoteFile(const QString& dataDirectory, const QString& name);

    /// Where the file of `name` lies, whether or not it is there; empty when `name` cannot be one.
    static QString pathOf(const QString& dataDirectory, const QString& name);

    QString read() const;
    /// All of it, or it throws and the former text stays.
    void write(const QString& text) const;

private:
    QString path_;
};

}  // namespace talvo
