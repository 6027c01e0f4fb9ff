/*
 * Finds layout files along an ordered list of folders, parses them and merges each with the layout
 * that it extends. Reading goes through readFrom, which calls itself for the base and then lays
 * the file's own changes over the result with amendLayout. amendLayout and amendList call each
 * other, so a change can reach into nested objects and into named entries of lists. ownLayoutCopy
 * and setLayoutMargin write only to "_Reports", which is searched first and so overrides the other
 * folders.
 */
#include "output/report/layout_file.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "output/whole_file.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace talvo {
namespace {

constexpr char ownLayouts[] = "_Reports";
constexpr int mostExtensions = 10;

/// Drops the folders before the first that holds `file`.
QStringList fromFirstWith(QStringList folders, const QString& file)
{
    if (!isPlainFileName(file)) return {};
    while (!folders.isEmpty() && !existsIn(folders.first(), file)) folders.removeFirst();
    return folders;
}

// The search for a base goes on from the folder where this file was found, never back. A layout
// found in "Reports" therefore cannot extend one that is only in "_Reports".
QJsonObject readFrom(QStringList folders, const QString& file, int depth)
{
    folders = fromFirstWith(folders, file);
    if (folders.isEmpty()) throw Error(QString("The report layout %1 was not found.").arg(file));
    // The layout that was asked for has depth 0, so ten extensions pass and the eleventh is
    // refused. Without a limit, two layouts that extend each other would recurse without end.
    if (depth > mostExtensions) throw Error(QString("The report layout %1 extends itself.").arg(file));
    QJsonObject layout = readLayoutFile(pathIn(folders.first(), file));
    if (!layout.contains("extends")) return layout;

    // A layout that names itself amends the one that it overrides.
    const QString base = layoutFileName(layout.take("extends").toString());
    // With this folder still in the list, the same file would be found again. When no later folder
    // has the file, the next call reports it as not found.
    if (base.compare(file, Qt::CaseInsensitive) == 0) folders.removeFirst();
    return amendLayout(readFrom(folders, base, depth + 1), layout);
}

/// The place of the column or group that is called `name`; -1 when there is none.
qsizetype indexOf(const QJsonArray& list, const QString& name)
{
    for (qsizetype at = 0; at < list.size(); ++at) {
        const QJsonValue entry = list[at];
        // A column has no "name" or "by" and a group no "id" or "value", so one of the two strings
        // is empty and joining them gives the entry's name. An unnamed group by vendor and unit is
        // called "vendor,unit".
        const QString column = entry["id"].toString(entry["value"].toString());
        const QString group = entry["name"].toString(entry["by"].toVariant().toStringList().join(','));
        if (name.compare(column + group, Qt::CaseInsensitive) == 0) return at;
    }
    return -1;
}

/// Changes, drops and adds columns or groups by their names.
QJsonArray amendList(QJsonArray list, const QJsonObject& changes)
{
    const auto placeOf = [&](const QString& name) {
        if (const qsizetype at = indexOf(list, name); at >= 0) return at;
        throw Error(
            QString("A report layout changes \"%1\", which the layout that it extends does not have.").arg(name));
    };
    // Places are looked up anew for each change, because earlier ones shift the entries. The keys
    // come sorted, not in the order of the file.
    for (const QString& name : changes.keys()) {
        if (changes[name].isNull()) {
            list.removeAt(placeOf(name));
        } else if (changes[name].isArray()) {
            // Additions follow the named entry in their own order: behind an entry at 2, two of
            // them land at 3 and 4.
            qsizetype at = placeOf(name);
            for (const QJsonValue added : changes[name].toArray()) list.insert(++at, added);
        } else {
            list[placeOf(name)] = amendLayout(list[placeOf(name)].toObject(), changes[name].toObject());
        }
    }
    return list;
}

}  // namespace

QStringList layoutFolders(const QString& programDirectory)
{
    return {pathIn(programDirectory, ownLayouts), pathIn(programDirectory, "Reports"), TALVO_SOURCE_LAYOUTS};
}

QString layoutFileName(const QString& name)
{
    // Any dot counts as an extension, so "Aging.v2" gets no ".frx".
    return name.contains('.') ? name.trimmed() : name.trimmed() + ".frx";
}

bool layoutExists(const QString& programDirectory, const QString& name)
{
    return !fromFirstWith(layoutFolders(programDirectory), layoutFileName(name)).isEmpty();
}

QJsonObject readLayout(const QString& programDirectory, const QString& name)
{
    return readFrom(layoutFolders(programDirectory), layoutFileName(name), 0);
}

QJsonObject readLayoutFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QByteArray text;
    try {
        text = readPlainFile(path, qint64(16) << 20);
    } catch (const FileRefused& refused) {
        throw Error(QString("The report layout %1 cannot be read: %2").arg(name, refused.message()));
    }
    // The byte order mark has to go first, or the test for '{' would refuse a good file.
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    if (!text.trimmed().startsWith('{'))
        throw Error(QString("The report layout %1 is in another program's format, and cannot be used.").arg(name));

    QJsonParseError fault;
    const QJsonDocument document = QJsonDocument::fromJson(text, &fault);
    if (fault.error == QJsonParseError::NoError) return document.object();
    throw Error(QString("The report layout %1 cannot be read: %2 in line %3.")
                    .arg(name, fault.errorString())
                    .arg(text.left(fault.offset).count('\n') + 1));
}

// A null removes its key. An object laid over an array changes the array's entries by name, while
// an array laid over an array replaces it whole.
QJsonObject amendLayout(QJsonObject layout, const QJsonObject& changes)
{
    for (const QString& key : changes.keys()) {
        const QJsonValue was = layout.value(key);
        const QJsonValue change = changes[key];
        if (change.isNull())
            layout.remove(key);
        else if (change.isObject() && was.isObject())
            layout[key] = amendLayout(was.toObject(), change.toObject());
        else if (change.isObject() && was.isArray())
            layout[key] = amendList(was.toArray(), change.toObject());
        else
            layout[key] = change;
    }
    return layout;
}

QString ownLayoutCopy(const QString& programDirectory, const QString& name)
{
    const QString file = layoutFileName(name);
    const QString folder = pathIn(programDirectory, ownLayouts);
    const QString path = pathIn(folder, file);
    if (!QFile::exists(path)) {
        const QStringList found = fromFirstWith(layoutFolders(programDirectory), file);
        if (found.isEmpty()) throw Error(QString("The report layout %1 was not found.").arg(file));
        makeFolders(folder);
        // The file is copied unmerged, so an "extends" in it stays and still draws on its base.
        writeWholeFile(path, QJsonDocument(readLayoutFile(pathIn(found.first(), file))).toJson());
    }
    return path;
}

void setLayoutMargin(const QString& programDirectory, const QString& name, const Decimal& inches)
{
    const QString file = layoutFileName(name);
    // This reads the merged layout, so a missing one throws before anything is written, and a
    // margin that already holds leaves the disk alone.
    if (readLayout(programDirectory, file)["margin"].toObject().value("left") == inches.toDouble()) return;

    const QString folder = pathIn(programDirectory, ownLayouts);
    const QString path = pathIn(folder, file);
    // A new file extends its own name and holds nothing but the margin; readFrom then takes the
    // rest from the next folder that has the layout.
    const QJsonObject own = QFile::exists(path) ? readLayoutFile(path) : QJsonObject{{"extends", file}};
    const QJsonObject changes{{"margin", QJsonObject{{"left", inches.toDouble()}}}};
    makeFolders(folder);
    writeWholeFile(path, QJsonDocument(amendLayout(own, changes)).toJson());
}

}  // namespace talvo
