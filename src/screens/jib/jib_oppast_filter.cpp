// "Filter": the conditions of the run that a file of statements holds.
#include "base/error.h"
#include "base/paths.h"
#include "ui/screen.h"
#include "xbase/files/opener.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace talvo {
namespace {

/// The first page up to its list of layout options, which is as much of the file as is read.
QStringList filterLines(const QString& path)
{
    std::unique_ptr<QFile> file;
    try {
        file = openBooksFile(path, qint64(1) << 30);
    } catch (const FileRefused& refused) {
        // A missing file gets a message with its path; another refusal is thrown on unchanged.
        if (refused.missing()) throw Error("File " + path + " cannot be opened.");
        throw;
    }
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    QStringList lines;
    while (!file->atEnd()) {
        // readLine() stops only at a line feed, so a piece may still hold lone carriage returns:
        // "A\rB\r\n" is split into "A", "B" and an empty last item, which is dropped.
        QStringList read = fromCodePage(file->readLine().toStdString()).split(lineEnd);
        if (read.last().isEmpty()) read.removeLast();
        for (QString& line : read) {
            // Skips lines until the first with "FILTER", which is itself kept. "FORMAT" ends the
            // reading only after that; a file without "FILTER" gives an empty list.
            if (lines.empty() && !line.contains("FILTER")) continue;
            if (!lines.empty() && line.contains("FORMAT")) return lines;
            // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not
            // turned into "<".
            lines << line.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        }
    }
    return lines;
}

class jib_oppast_filter : public frm {
public:
    explicit jib_oppast_filter(const QString& path) : frm({.caption = "Filter", .modal = true})
    {
        constexpr int columns = 80;
        constexpr int rows = 30;
        auto* text = new QPlainTextEdit(filterLines(path).join('\n'));
        text->setAccessibleName("Filter");
        text->setReadOnly(true);
        text->setFocusPolicy(Qt::ClickFocus);
        text->setFont(QFont("Liberation Mono", 9));
        const QFontMetrics metrics(text->font());
        text->setMinimumSize(columns * metrics.averageCharWidth(), rows * metrics.lineSpacing());
        body().place(text, true);
        bClosable = false;
        addCloseButton("OK");
    }
};

const FormClass<jib_oppast_filter, QString> form{"jib_oppast_filter"};

}  // namespace
}  // namespace talvo
