/*
 * Opens files and web pages through xdg-open and starts programs detached, answering with a Launch
 * value that tells what went wrong. Files are checked before the opener runs, because a detached
 * process reports nothing back. Both ways of opening end in `start`, and callers reach it all
 * through desktop(), which answers the replacement if one is set.
 */
#include "outside/desktop.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace talvo {
namespace {

constexpr int associationTimeoutMs = 3000;

Launch whyMissing(const QFileInfo& file)
{
    return QFileInfo::exists(file.absolutePath()) ? Launch::FileNotFound : Launch::PathNotFound;
}

/// The opener runs detached and cannot tell us, so the desktop is asked beforehand. When in doubt we try.
bool lacksAssociation(const QFileInfo& file)
{
    if (file.isDir()) return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    // A program for a more general type will do as well, so the answer is yes only when neither
    // the type nor an ancestor has one.
    for (const QString& name : QStringList{type.name()} + type.allAncestors()) {
        QProcess query;
        query.start("xdg-mime", {"query", "default", name});
        if (!query.waitForFinished(associationTimeoutMs)) return false;
        if (!query.readAllStandardOutput().trimmed().isEmpty()) return false;
    }
    return true;
}

class SystemDesktop : public Desktop {
public:
    Launch openFile(const QString& path) override
    {
        const QFileInfo file(path);
        if (!file.exists()) return whyMissing(file);
        if (!file.isReadable()) return Launch::AccessDenied;
        // An absolute path cannot be taken for an option or an address.
        return lacksAssociation(file) ? Launch::NoAssociation : open(file.absoluteFilePath());
    }

    Launch openPage(const QString& address) override
    {
        const QUrl url = QUrl::fromUserInput(address);
        // QUrl::fromUserInput may also make a file or ftp address of the text; those are not
        // passed on.
        if (url.scheme() != "http" && url.scheme() != "https") return Launch::PathNotFound;
        return open(url.toString(QUrl::FullyEncoded));
    }

    Launch start(const QString& program, const QStringList& arguments) override
    {
        const QString path = program.contains('/') ? program : QStandardPaths::findExecutable(program);
        if (path.isEmpty()) return Launch::FileNotFound;
        const QFileInfo file(path);
        if (!file.exists()) return whyMissing(file);
        if (!file.isFile() || !file.isExecutable()) return Launch::AccessDenied;
        return QProcess::startDetached(path, arguments) ? Launch::Started : Launch::Failed;
    }

private:
    Launch open(const QString& target)
    {
        return start("xdg-open", {target}) == Launch::Started ? Launch::Started : Launch::NoAssociation;
    }
};

// Not owned: a replacement must live until replaceDesktop is called again, and null brings the
// system's desktop back.
Desktop* replaced = nullptr;

}  // namespace

Desktop& desktop()
{
    static SystemDesktop system;
    return replaced ? *replaced : system;
}

void replaceDesktop(Desktop* replacement)
{
    replaced = replacement;
}

}  // namespace talvo
