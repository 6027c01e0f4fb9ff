// Where a path that the user gives leads, and the folders of the books and of the program that no tool may write in
// or over: the one rule by which the files and the folders that a user names are judged.
#pragma once

#include "xbase/files/file.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace talvo {

struct Workplace;

/// Where a write to `path` lands, found as the system finds it: through every link and "..", with the steps past the
/// last that exists taken as written. None past 40 links, where the system gives up as well. A writer that writes
/// there, and replaces what it finds rather than writing through it, writes the file that was judged, whatever link on
/// the way is changed meanwhile.
std::optional<QString> landingOf(const QString& path);

/// A place judged by what lies there, never by the path that names it: the folders from the root down to the last
/// that exists (or to the file itself), each by its device and file number, and the names past them, which nothing
/// bears yet, in small letters. A step that is missing as written is taken in any letter case, as a folder on a
/// server finds it. So one place has one `Place` through a link, in other capitals and under a second path to a
/// folder on the way (a share mounted in two places), also before it is made.
struct Place {
    std::vector<FileIdentity> reached;
    QStringList rest;

    /// Of the place that `path` reaches now; a path through too many links is taken as written.
    static Place of(const QString& path);
    /// Of the open folder, or of `name` in it.
    static Place of(const HeldFolder& folder, const QString& name = {});

    bool operator==(const Place& other) const;
    /// Whether this place is `other` or lies anywhere beneath it.
    bool isWithin(const Place& other) const;
};

/// Whether both paths name one folder, be it through a link, in other capitals or under a second path to the folder
/// itself or to one above it (a share mounted in two places), also one that is not made yet.
bool isSameFolder(const QString& a, const QString& b);

/// Whether both paths reach one existing file, by whatever name or link.
bool isSameFile(const QString& a, const QString& b);

/// The device and file number of what `path` reaches, through every link, which the same file has under any name;
/// none when there is no such file.
std::optional<FileIdentity> identityAt(const QString& path);

/// A folder whose files the books or the program keep as they are.
struct KeptFolder {
    enum class Kind {
        Books,    ///< The data or the program directory: the files that `isBooksFile` names and the tables there.
        Program,  ///< The program directory: besides those, what the installation lays out there.
        Running,  ///< The folder of the program that runs: that file.
        Whole,    ///< Every file at any depth: the scanned documents and their notes, the layouts, the guide.
        Archive,  ///< Every file at any depth as well: the backups that a restore needs as they are.
    };
    QString path;
    Kind kind = Kind::Books;
    bool program = false;  ///< Whether the files it keeps are the program's, not the books'.
    Place place = Place::of(path);

    bool whole() const { return kind == Kind::Whole || kind == Kind::Archive; }
    /// Whether `name` in it is kept, `present` telling whether anything lies at that name.
    bool keeps(const QString& name, bool present) const;
    /// Whether `name` in it is one of the program's own files.
    bool keepsForTheProgram(const QString& name) const;
    /// The path in it of the kept file that is the file `identity` under another name (a hard link), its name where it
    /// lies in the folder itself; none when none is.
    std::optional<QString> keptAs(const FileIdentity& identity) const;
};

/// The folders of the books and of the program that `folders` names, each once.
std::vector<KeptFolder> keptFolders(const Workplace& folders);

}  // namespace talvo
