// Opens files, web pages and programs beside Talvo, and does not wait for them. Arguments are always passed as a list,
// never through a shell.
#pragma once

#include <QStringList>

namespace talvo {

enum class Launch { Started, FileNotFound, PathNotFound, AccessDenied, NoAssociation, Failed };

class Desktop {
public:
    virtual ~Desktop() = default;

    /// In the program that the desktop associates with the file's type.
    virtual Launch openFile(const QString& path) = 0;
    /// In the browser. Only "http" and "https" addresses.
    virtual Launch openPage(const QString& address) = 0;
    virtual Launch start(const QString& program, const QStringList& arguments) = 0;
};

/// The user's own desktop, unless it has been replaced.
Desktop& desktop();

/// For tests, where nothing should really open. Null brings back the user's own.
void replaceDesktop(Desktop* replacement);

}  // namespace talvo
