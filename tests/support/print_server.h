// A print server of the test's own: CUPS in a temporary folder, listening on 127.0.0.1 only, with a PDF queue
// ("TalvoPDF", which cups-pdf writes into ~/PDF) and a raw queue ("TalvoRaw") that sends each job to a socket of the
// test, where it is kept byte for byte. While it lives, the program and `lp` print to it alone.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace talvo {

class PrintServer {
public:
    static constexpr char pdfQueue[] = "TalvoPDF";
    static constexpr char rawQueue[] = "TalvoRaw";

    /// Throws `Error` when the server cannot be started.
    PrintServer();
    PrintServer(const PrintServer&) = delete;
    ~PrintServer();

    /// The next PDF that the PDF queue writes, once it is whole; empty after `seconds`. The caller removes it.
    QString nextPdf(int seconds = 60);
    /// What the raw queue's next job sent; empty after `seconds`.
    QByteArray nextRawJob(int seconds = 60);

private:
    void run(const QString& program, const QStringList& arguments);

    QTemporaryDir folder_;
    QProcess server_;
    QString address_;
    std::map<QString, QDateTime> pdfsBefore_;
    int rawListener_ = -1;
};

}  // namespace talvo
