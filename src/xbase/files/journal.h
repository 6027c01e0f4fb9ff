// What makes a commit all or nothing: before any file is touched, the way back is written to the folder's lock file.
// Whoever finds it there afterwards takes that way. The caller holds the commit lock. See docs/file-formats.md.
#pragma once

#include "xbase/files/paged_file.h"

namespace talvo {

/// Of a file in the folder to a name that no file has.
struct Rename {
    QString from;
    QString to;
};

/// The name at which a commit writes a file that will take the place of `name` in `folder`, or sets the file aside:
/// `name` and `suffix`, or where a folder lies there, which is nobody's file and is kept, the same with a number
/// before the suffix. Whatever else lies there is the commit's to remove.
QString commitsOwnName(const QString& folder, const QString& name, const char* suffix);

class Journal {
public:
    struct Header {
        quint64 stamp = 0;  ///< Another with every commit.
        Offset length = 0;  ///< Of the way back; zero unless a commit is unfinished.
        quint64 checksum = 0;
    };

    Journal(File& lockFile, QString folder) : file_(lockFile), folder_(std::move(folder)) {}

    Header header() const;

    /// Writes the files' pages and makes the renames, in order. Answers the new stamp.
    quint64 commit(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames);
    /// Undoes an unfinished commit, if there is one. Throws `TableError`, in words that say how to recover, for a way
    /// back that cannot be taken whole; nothing is then touched.
    void recover();
    /// Those words, for a way back that cannot be taken; none otherwise.
    std::optional<QString> problem() const;
    /// Keeps such a way back as `setAsideName` in the folder, and lets the books be used as they are.
    void setAside();

    static constexpr char setAsideName[] = "TALVO.JNL";

private:
    void writeHeader(const Header& header);
    /// Takes the way back of `length` bytes that lies in the file.
    void undo(Offset length);
    void trim() noexcept;

    File& file_;
    QString folder_;
};

}  // namespace talvo
