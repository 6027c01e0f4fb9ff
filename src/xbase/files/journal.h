// What makes a commit all or nothing: before any file is touched, the way back is written to the folder's lock file.
// Whoever finds it there afterwards takes that way. The caller holds the commit lock. See docs/file-formats.md.
#pragma once

#include "xbase/files/paged_file.h"

#include <optional>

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
        bool operator==(const Header&) const = default;
    };
    /// What was found of the way back that a header tells of.
    struct Verdict {
        enum Kind {
            None,      ///< There is none.
            CutOff,    ///< It was cut off while it was written, so no file was touched: it is cleared.
            Whole,     ///< To be taken.
            Unusable,  ///< It cannot be taken whole, for `problem`.
        };
        Header header;
        Kind kind = None;
        QString problem = {};
    };

    /// A verdict once reached is kept in `kept`, where given, for as long as the header is the same.
    Journal(File& lockFile, QString folder, std::optional<Verdict>* kept = nullptr)
        : file_(lockFile), folder_(std::move(folder)), kept_(kept)
    {
    }

    Header header() const;

    /// Writes the files' pages and makes the renames, in order. Answers the new stamp.
    quint64 commit(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames);
    /// Undoes an unfinished commit, if there is one. Throws `TableError`, in words that say how to recover, for a way
    /// back that cannot be taken whole; nothing is then touched.
    void recover();
    /// Those words, for a way back that cannot be taken; none otherwise.
    std::optional<QString> problem() const;
    /// Keeps such a way back as `setAsideName` in the folder, no more of it than a commit could have written there, and
    /// lets the books be used as they are.
    void setAside();

    static constexpr char setAsideName[] = "TALVO.JNL";

private:
    /// The steps' headers are walked first, against the folder's files; a way back longer than any that a commit
    /// could write there is refused before its bytes are summed, since anyone who may write the folder may lay one.
    Verdict judge() const;
    Verdict verdict() const;
    void writeHeader(const Header& header);
    /// Takes the way back of `length` bytes that lies in the file.
    void undo(Offset length);
    void trim() noexcept;

    File& file_;
    QString folder_;
    std::optional<Verdict>* kept_;
};

}  // namespace talvo
