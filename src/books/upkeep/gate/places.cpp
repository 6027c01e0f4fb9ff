#include "books/upkeep/gate/places.h"

#include "base/paths.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/gate/file_targets.h"
#include "data/workplace.h"
#include "output/report/layout_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

#include <filesystem>

#include <sys/stat.h>

namespace talvo {
namespace {

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QString("/") : path.left(slash);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

/// The entry of `folder` called `name` in any letter case, the first in order when several are; none when none is.
std::optional<QString> entryInAnyCase(const QString& folder, const QString& name)
{
    QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    found.sort();
    for (const QString& entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return std::nullopt;
}

/// What the installation lays out in the program directory beside the tables and the settings: the program, the
/// copy of it that a new version is laid out as, the record of what was laid out, and the help texts.
const QStringList& laidOutFiles()
{
    static const QStringList files{"talvo", ".talvo.new", ".installed", "Monthly.txt", "STax.txt"};
    return files;
}

}  // namespace

// Step by step from the folder reached so far, a link followed where it stands, so that a ".." after it leaves the
// folder it leads to, not the one it lies in.
std::optional<QString> landingOf(const QString& path)
{
    QStringList steps = path.split('/', Qt::SkipEmptyParts);
    QString reached = path.startsWith('/') ? QString("/") : QDir::currentPath();
    int links = 0;
    while (!steps.isEmpty()) {
        const QString step = steps.takeFirst();
        if (step == ".") continue;
        if (step == "..") {
            reached = parentOf(reached);
            continue;
        }
        const QString next = joined(reached, step);
        const std::filesystem::path entry(QFile::encodeName(next).toStdString());
        std::error_code failure;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(entry, failure))) {
            const std::filesystem::path leadsTo = std::filesystem::read_symlink(entry, failure);
            if (!failure && !leadsTo.empty()) {
                if (++links > 40) return std::nullopt;
                const QString to = QFile::decodeName(leadsTo.native().c_str());
                if (to.startsWith('/')) reached = "/";
                steps = to.split('/', Qt::SkipEmptyParts) + steps;
                continue;
            }
        }
        reached = next;
    }
    return reached;
}

Place Place::of(const QString& path)
{
    const QString absolute = QDir(path).absolutePath();
    const QString landing = QDir::cleanPath(landingOf(absolute).value_or(absolute));
    Place place{{identityAt("/").value_or(FileIdentity{})}, {}};
    QString reached = "/";
    for (const QString& step : landing.split('/', Qt::SkipEmptyParts)) {
        if (place.rest.isEmpty()) {
            QString next = joined(reached, step);
            std::optional<FileIdentity> identity = identityAt(next);
            if (!identity)
                if (const std::optional<QString> spelled = entryInAnyCase(reached, step)) {
                    next = joined(reached, *spelled);
                    identity = identityAt(next);
                }
            if (identity) {
                place.reached.push_back(*identity);
                reached = next;
                continue;
            }
        }
        place.rest << step.toLower();
    }
    return place;
}

Place Place::of(const HeldFolder& folder, const QString& name)
{
    const std::vector<FileIdentity> lineage = folder.lineage();
    Place place{{lineage.rbegin(), lineage.rend()}, {}};
    if (name.isEmpty()) return place;
    const QString spelled = folder.spelled(name);
    // A link there is replaced by what is written at its name, never written through, so it is the name that counts.
    if (const std::optional<FileIdentity> entry = folder.identityOf(spelled))
        place.reached.push_back(*entry);
    else
        place.rest << name.toLower();
    return place;
}

bool Place::operator==(const Place& other) const
{
    return reached.back() == other.reached.back() && rest == other.rest;
}

// Past a folder that lies here, a place that is not made yet lies below it only by its names; one that is made lies
// below it wherever its folders pass through it.
bool Place::isWithin(const Place& other) const
{
    const auto at = std::ranges::find(reached, other.reached.back());
    if (at == reached.end()) return false;
    if (other.rest.isEmpty()) return true;
    return at + 1 == reached.end() && rest.size() >= other.rest.size() &&
           std::equal(other.rest.begin(), other.rest.end(), rest.begin());
}

bool isSameFolder(const QString& a, const QString& b)
{
    return Place::of(a) == Place::of(b);
}

bool isSameFile(const QString& a, const QString& b)
{
    const std::optional<FileIdentity> first = identityAt(a);
    return first && first == identityAt(b);
}

std::optional<FileIdentity> identityAt(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool KeptFolder::keeps(const QString& name, bool present) const
{
    switch (kind) {
    case Kind::Whole:
    case Kind::Archive: return true;
    case Kind::Running: return name == QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    case Kind::Program:
        if (laidOutFiles().contains(name, Qt::CaseInsensitive)) return true;
        [[fallthrough]];
    case Kind::Books: return isBooksFile(name) || (isTableFile(name) && present);
    }
    return false;
}

bool KeptFolder::keepsForTheProgram(const QString& name) const
{
    if (kind == Kind::Program) return laidOutFiles().contains(name, Qt::CaseInsensitive);
    return program && keeps(name, true);
}

std::optional<QString> KeptFolder::keptAs(const FileIdentity& identity) const
{
    const auto depth = whole() ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    for (QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System, depth); files.hasNext();) {
        const QString file = files.next();
        if (identityAt(file) == identity && keeps(files.fileName(), true)) return QDir(path).relativeFilePath(file);
    }
    return std::nullopt;
}

std::vector<KeptFolder> keptFolders(const Workplace& folders)
{
    using Kind = KeptFolder::Kind;
    std::vector<KeptFolder> kept;
    const auto keep = [&](const QString& path, Kind kind, bool program = false) {
        KeptFolder folder{path, kind, program};
        const auto same = std::ranges::find_if(
            kept, [&](const KeptFolder& known) { return known.place == folder.place && known.kind == kind; });
        if (same == kept.end()) kept.push_back(std::move(folder));
    };
    const QString& data = folders.cDataDirectory;
    const QString& program = folders.cProgramDirectory;
    if (!data.isEmpty()) keep(data, Kind::Books);
    if (!program.isEmpty()) keep(program, Kind::Program);
    if (QCoreApplication::instance())
        keep(QFileInfo(QCoreApplication::applicationFilePath()).path(), Kind::Running, true);
    for (const QString& home : {data, program}) {
        if (home.isEmpty()) continue;
        // The scanned documents and their notes, each file of which a row of the books names.
        for (const char* below : {"SCANS", "NOTES"}) keep(pathIn(home, below), Kind::Whole);
    }
    if (!program.isEmpty()) {
        // The layouts, the installation's own among them, and the guide.
        for (const QString& layouts : layoutFolders(program)) keep(layouts, Kind::Whole, true);
        keep(pathIn(program, "guide"), Kind::Whole, true);
    }
    if (!data.isEmpty())
        for (const char* archives :
             {AutoBackup::automaticFolder, AutoBackup::systemFolder, AutoBackup::restoreFolder, AutoBackup::runFolder})
            keep(pathIn(data, archives), Kind::Archive);
    return kept;
}

}  // namespace talvo
