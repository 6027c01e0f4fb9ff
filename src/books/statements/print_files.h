// The files that a run's pages go to. Only the last is closed with end tags, so they can be joined into one document.
#pragma once

#include "books/statements/prt.h"

#include <QFile>
#include <QStringList>

namespace talvo {

class PrintFiles {
public:
    /// Begins the first, with its head. With no `nmaxpagesperfile` above 0 it is the only one.
    PrintFiles(Prt& oprt, QString directory, int nmaxpagesperfile);
    /// Removes the files unless they were handed over.
    ~PrintFiles();

    /// Ends an open table. True when the page is the first of a new file.
    bool beginPage();
    /// Writes out what is left.
    void finish();
    QStringList handOver() { return std::exchange(aprintfiles_, {}); }

private:
    void open(const QString& suffix);
    void flush();

    Prt& oprt_;
    QString directory_;
    int nmaxpagesperfile_;
    int npagecount_ = 0;
    QStringList aprintfiles_;
    QFile file_;
};

}  // namespace talvo
