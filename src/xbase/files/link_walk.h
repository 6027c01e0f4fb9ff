// How a name of the books is reached, one name at a time from the books folder on, each link on the way judged: the
// user's own link, or root's, is followed; anyone else's only where the file it leads to lies within the books and is
// one that he may read and write himself, through folders that he may pass, judged for him by its owner, group, mode
// and access list, so that a link gives its maker nothing that he could not reach without it. For the file layer's
// own sources alone.
#pragma once

#include "xbase/files/file.h"

#include <optional>

#include <sys/stat.h>

namespace talvo::file_calls {

/// Where a walk may end.
enum class Reach {
    Anywhere,    ///< Wherever the user's own links lead; another's only within the books.
    WithinBooks  ///< Within the books alone, through whoever's links, as for what is copied out of them.
};

/// A file reached: the folder that holds it, open only to be passed through, and its name there, with what lay there
/// as it was judged. The caller opens it by that name and must find that very file.
struct Reached {
    int folder = -1;  ///< Owned.
    QString name;
    struct stat status {};
    QString target;       ///< Where the name leads, for words; empty where no link was followed.
    bool linked = false;  ///< Whether a link was followed on the way.

    Reached() = default;
    Reached(Reached&& other) noexcept;
    Reached& operator=(Reached&& other) noexcept;
    ~Reached();
};

/// A link that the rule refuses, in words, with what was found of it for a caller that words it otherwise.
class LinkRefused : public TableError {
public:
    enum class Why {
        Out,       ///< Its file lies out of the books.
        NotHis,    ///< Its maker could not read and write its file, or pass a folder on the way, himself.
        Unjudged,  ///< The system lists no user or groups for its maker.
        NoFile,    ///< It leads to no file, or round in a loop.
        NotPlain   ///< It leads to a folder, a pipe or a device.
    };
    LinkRefused(Why why, QString link, QString leadsTo, const QString& words)
        : TableError(TableFault::InputOutput, words), why_(why), link_(std::move(link)), leadsTo_(std::move(leadsTo))
    {
    }
    Why why() const { return why_; }
    /// The link that was refused, which may lie on the way to the file named.
    const QString& link() const { return link_; }
    const QString& leadsTo() const { return leadsTo_; }

private:
    Why why_;
    QString link_;
    QString leadsTo_;
};

/// Walks `name` from the open folder `books`: none, with `errno`, where nothing lies at its end (`ENOENT`) or the
/// system refuses a name on the way. A link that the rule refuses, one that leads to no file or round in a loop, is
/// thrown as `LinkRefused` in words that name `shown`, the link and where it leads.
std::optional<Reached> reach(int books, const QString& name, const QString& shown, Reach how);
/// Opens what `name` reaches from `books` with `flags` (for writing too where `writing` asks and the user may), never
/// through a link laid on the way since it was judged: -1 with `errno` as `reach` answers, else the descriptor of the
/// very file judged.
int openReached(int books, const QString& name, const QString& shown, Reach how, bool writing);
/// Words for a link laid at `name` of the open folder `folder` where the program makes a file of its own: who laid it
/// and where it leads. None where no link lies there.
std::optional<QString> linkLaidAt(int folder, const QString& name);

}  // namespace talvo::file_calls
