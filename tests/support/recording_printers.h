// Stands in for the printers and their windows: every job and preview becomes a PDF that a test can read back.
#pragma once

#include "output/pages.h"
#include "output/printers.h"

#include <QStringList>
#include <QTemporaryDir>

namespace talvo {

class RecordingPrinters : public Printers {
public:
    int choose(const QString& fileName) override
    {
        ++timesAsked;
        namesProposed << fileName;
        return cancels ? noPrinter : timesAsked;
    }
    void print(Pages& pages, int printer) override
    {
        jobs << keep(pages);
        printersUsed << printer;
    }
    bool sendRaw(const QByteArray& bytes, int printer) override
    {
        if (!takesRaw) return false;
        rawJobs << bytes;
        printersUsed << printer;
        return true;
    }
    void preview(Pages& pages) override { previews << keep(pages); }
    void showText(const QString&, const QString& text) override { texts << text; }

    bool cancels = false;  ///< The user cancels the printer dialog.
    bool takesRaw = true;

    int timesAsked = 0;  ///< Each answer is another printer: 1, 2, ...
    QStringList namesProposed;
    QStringList jobs;  ///< Paths of PDFs, as are the previews.
    QStringList previews;
    QList<QByteArray> rawJobs;
    QList<int> printersUsed;
    QStringList texts;

private:
    QString keep(Pages& pages)
    {
        const QString path = folder_.filePath(QString("%1.pdf").arg(jobs.size() + previews.size() + 1));
        writePdf(pages, path);
        return path;
    }

    QTemporaryDir folder_;
};

}  // namespace talvo
