// Each name on the way to a file of the books is looked at in the folder held open before it, and the next folder is
// opened by that name without following a link, so that what is passed is what was judged: a name changed between
// the judging and the opening is judged again as it now is.
#include "xbase/files/link_walk.h"

#include "base/way_rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace talvo {

int Disk::openAt(int folder, const QString& path, int flags)
{
    return ::openat(folder, QFile::encodeName(path.section('/', -1)).constData(), flags);
}

namespace file_calls {

Reached::Reached(Reached&& other) noexcept
    : folder(std::exchange(other.folder, -1)), name(std::move(other.name)), status(other.status),
      target(std::move(other.target)), linked(other.linked)
{
}

Reached& Reached::operator=(Reached&& other) noexcept
{
    std::swap(folder, other.folder);
    name = std::move(other.name);
    status = other.status;
    target = std::move(other.target);
    linked = other.linked;
    return *this;
}

Reached::~Reached()
{
    if (folder >= 0) ::close(folder);
}

namespace {

/// More links than the system itself follows on one path lead round in a loop.
constexpr int mostLinks = 40;
/// A name that changes again and again as it is opened is refused rather than waited on.
constexpr int mostRetries = 16;

FileIdentity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino};
}

QByteArray entryPath(int folder, const QString& name)
{
    QByteArray path = "/proc/self/fd/" + QByteArray::number(folder);
    if (!name.isEmpty()) path += '/' + QFile::encodeName(name);
    return path;
}

/// A user as the system lists him: his groups are those that it gives him, whatever groups a process of his holds.
struct Maker {
    uid_t uid = 0;
    std::vector<gid_t> groups;
};

std::optional<Maker> makerOf(uid_t uid)
{
    const std::optional<Someone> listed = listedUser(uid);
    if (!listed) return std::nullopt;
    return Maker{uid, listed->groups};
}

QString userWords(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString("user %1 (uid %2)").arg(QString::fromLocal8Bit(entry.pw_name)).arg(uid);
    return QString("the user of uid %1").arg(uid);
}

/// Whether `maker` may do `wanted` (the bits of read, write and pass, 4, 2 and 1) with what lies at `path` (found with
/// `status`), as the system would judge a process of his: by its owner, its group, its mode and its access list, read
/// whole (through `path` where `followed` asks, as the system's name of an open folder).
bool allows(const Maker& maker, const QByteArray& path, const struct stat& status, unsigned wanted, bool followed)
{
    return mayDo(Someone{maker.uid, maker.groups}, status, accessEntries(attributeAt(path, access::list, followed)),
                 wanted);
}

/// Whether the open folder `held` is the folder `books` or lies beneath it, judged by the identity of each folder from
/// it up to the root, whatever their names.
bool liesWithin(int held, const FileIdentity& books)
{
    int at = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
    bool within = false;
    for (int depth = 0; at >= 0 && depth < 4096; ++depth) {
        struct stat status {};
        if (::fstat(at, &status) != 0) break;
        if (identityOf(status) == books) {
            within = true;
            break;
        }
        const int above = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat up {};
        const bool top = above < 0 || ::fstat(above, &up) != 0 || identityOf(up) == identityOf(status);
        ::close(at);
        at = above;
        if (top) break;
    }
    if (at >= 0) ::close(at);
    return within;
}

/// A link met on the way, as it was found.
struct Link {
    QString at;       ///< Its path.
    QString leadsTo;  ///< Its target, taken from its folder.
    uid_t owner = 0;
};

class Walk {
public:
    Walk(int books, const QString& name, const QString& shown, Reach how) : shown_(shown), how_(how)
    {
        struct stat status {};
        if (::fstat(books, &status) == 0) books_ = identityOf(status);
        at_ = ::fcntl(books, F_DUPFD_CLOEXEC, 0);
        atPath_ = QFileInfo(shown).path();
        booksPath_ = atPath_;
        pending_ = name.split('/');
    }
    Walk(const Walk&) = delete;
    ~Walk()
    {
        if (at_ >= 0) ::close(at_);
    }

    std::optional<Reached> run()
    {
        if (at_ < 0) return std::nullopt;
        while (!pending_.isEmpty()) {
            const QString part = pending_.takeFirst();
            if (part.isEmpty() || part == ".") continue;
            if (part == "..") {
                if (!up()) return std::nullopt;
                continue;
            }
            struct stat status {};
            if (::fstatat(at_, QFile::encodeName(part).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                // The user's own link to no file is as no file; another's, or one out of a copy, is told.
                const int cause = errno;
                if (cause == ENOENT && first_ && (how_ == Reach::WithinBooks || !makers_.empty())) noFile(part, "");
                errno = cause;
                return std::nullopt;
            }
            if (S_ISLNK(status.st_mode)) {
                follow(part, status);
            } else if (pending_.isEmpty()) {
                return finish(part, status);
            } else if (!S_ISDIR(status.st_mode)) {
                if (first_ && (how_ == Reach::WithinBooks || !makers_.empty())) noFile(part, "");
                errno = ENOTDIR;
                return std::nullopt;
            } else if (!enter(part, status)) {
                return std::nullopt;
            }
        }
        // The links ended at a folder.
        refuse(LinkRefused::Why::NotPlain, culprit(), atPath_,
               QString("%1, which is no plain file but a folder.").arg(subject(culprit(), atPath_)));
    }

private:
    /// What lies at `part` now is judged again.
    void again(const QString& part)
    {
        if (++retries_ > mostRetries)
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' changed again and again while it was being opened, and has not been "
                                     "opened.")
                                 .arg(shown_));
        pending_.prepend(part);
    }

    bool up()
    {
        const int above = ::openat(at_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (above < 0) return false;
        struct stat status {};
        if (::fstat(above, &status) != 0) {
            ::close(above);
            return false;
        }
        if (!allPass(entryPath(above, {}), status, true)) {
            ::close(above);
            notHis(atPath_ + "/..", "pass through");
        }
        ::close(at_);
        at_ = above;
        // The root is the empty path, to which names are joined with a slash.
        atPath_ = atPath_.isEmpty() ? QString() : QFileInfo(atPath_).path();
        if (atPath_ == "/") atPath_.clear();
        return true;
    }

    bool allPass(const QByteArray& path, const struct stat& status, bool followed = false) const
    {
        return std::all_of(makers_.begin(), makers_.end(),
                           [&](const Maker& maker) { return allows(maker, path, status, 1, followed); });
    }

    bool enter(const QString& part, const struct stat& status)
    {
        const QString path = atPath_ + '/' + part;
        if (!allPass(entryPath(at_, part), status)) notHis(path, "pass through");
        const int next = Disk::current().openAt(at_, path, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat opened {};
        if (next < 0 && errno != ELOOP && errno != ENOTDIR && errno != ENOENT) return false;
        if (next < 0 || ::fstat(next, &opened) != 0 || identityOf(opened) != identityOf(status)) {
            if (next >= 0) ::close(next);
            again(part);
            return true;
        }
        ::close(at_);
        at_ = next;
        atPath_ = path;
        return true;
    }

    void follow(const QString& part, const struct stat& status)
    {
        const QString path = atPath_ + '/' + part;
        const QByteArray systemName = QFile::encodeName(part);
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(at_, systemName.constData(), target, sizeof target - 1);
        struct stat again {};
        if (length < 0 || ::fstatat(at_, systemName.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
            identityOf(again) != identityOf(status) || again.st_uid != status.st_uid) {
            this->again(part);
            return;
        }
        const QString text = QFile::decodeName(QByteArray(target, length));
        const Link link{path, QDir::cleanPath(text.startsWith('/') ? text : atPath_ + '/' + text), status.st_uid};
        if (!first_) first_ = link;
        if (++links_ > mostLinks) {
            const bool itself = first_->leadsTo == first_->at;
            throw LinkRefused(LinkRefused::Why::NoFile, first_->at, first_->leadsTo,
                              QString("File '%1' is a link that leads to no file: %2.")
                                  .arg(shown_, itself ? "it leads to itself" : "its links lead round in a loop"));
        }
        if (link.owner != 0 && link.owner != ::geteuid()) {
            const std::optional<Maker> maker = makerOf(link.owner);
            if (!maker)
                throw LinkRefused(
                    LinkRefused::Why::Unjudged, path, link.leadsTo,
                    QString("%1, laid by %2, whom the system lists no groups for, so that what he may reach cannot be "
                            "judged; it is not followed.")
                        .arg(subject(link, link.leadsTo), userWords(link.owner)));
            if (std::none_of(makers_.begin(), makers_.end(), [&](const Maker& each) { return each.uid == maker->uid; }))
                makers_.push_back(*maker);
            foreign_ = link;
        }
        if (text.isEmpty()) noFile(part, text);
        if (text.startsWith('/')) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0) noFile(part, text);
            ::close(at_);
            at_ = root;
            atPath_.clear();
        }
        pending_ = text.split('/') + pending_;
    }

    std::optional<Reached> finish(const QString& part, const struct stat& status)
    {
        Reached reached;
        reached.name = part;
        reached.status = status;
        reached.linked = first_.has_value();
        reached.folder = std::exchange(at_, -1);
        if (!reached.linked) return reached;
        reached.target = resolved(reached.folder, part, atPath_ + '/' + part);
        const bool judged = how_ == Reach::WithinBooks || !makers_.empty();
        if (judged && !liesWithin(reached.folder, books_)) {
            refuseOut(culprit(), reached.target);
        }
        if (makers_.empty()) return reached;
        if (!S_ISREG(status.st_mode))
            refuse(LinkRefused::Why::NotPlain, culprit(), reached.target,
                   QString("%1, which is no plain file but %2.")
                       .arg(subject(culprit(), reached.target),
                            S_ISDIR(status.st_mode) ? "a folder" : "a pipe or a device"));
        for (const Maker& maker : makers_)
            if (!allows(maker, entryPath(reached.folder, part), status, 4 | 2, false))
                notHis(reached.target, "read and write");
        return reached;
    }

    /// The link that a refusal names: another's, where one was followed, else the first.
    const Link& culprit() const { return foreign_ ? *foreign_ : *first_; }

    /// Where a name leads, as the system resolves it now, else as the links read.
    static QString resolved(int folder, const QString& name, const QString& read)
    {
        char* found = ::realpath(entryPath(folder, name).constData(), nullptr);
        if (!found) return QDir::cleanPath(read);
        const QString path = QFile::decodeName(found);
        ::free(found);
        return path;
    }

    /// How the words begin: the file is the link, or is reached through it.
    QString subject(const Link& link, const QString& leadsTo) const
    {
        if (link.at == shown_ || QDir::cleanPath(link.at) == QDir::cleanPath(shown_))
            return QString("File '%1' is a link to %2").arg(shown_, leadsTo);
        return QString("File '%1' is reached through %2, a link to %3").arg(shown_, link.at, leadsTo);
    }

    static QString laidBy(const Link& link)
    {
        if (link.owner == 0 || link.owner == ::geteuid()) return {};
        return ", laid by " + userWords(link.owner);
    }

    [[noreturn]] void refuse(LinkRefused::Why why, const Link& link, const QString& leadsTo, const QString& words) const
    {
        throw LinkRefused(why, link.at, leadsTo, words + whatToDo);
    }

    /// What the user may do about a link that is refused.
    static constexpr char whatToDo[] = " Put the file itself at its name in place of the link, or remove the link, to "
                                       "use it in these books.";

    /// A way out of the books through `link`, which ends at `file`: where the link leads on through others, the
    /// words say where the way ends.
    [[noreturn]] void refuseOut(const Link& link, const QString& file) const
    {
        const QString leadsTo = link.at == first_->at ? file : link.leadsTo;
        const QString onTo = QDir::cleanPath(leadsTo) == file ? QString() : ", and so leads to " + file;
        refuse(LinkRefused::Why::Out, link, leadsTo,
               QString("%1%2, out of the folder %3%4.")
                   .arg(subject(link, leadsTo), onTo, QDir::cleanPath(booksPath_), laidBy(link)));
    }

    /// A link of another's that would take the user where its maker could not go himself.
    [[noreturn]] void notHis(const QString& where, const char* doing) const
    {
        const Link& link = culprit();
        // Where the whole way leads out of the books, that is what is told.
        if (char* whole = ::realpath(QFile::encodeName(shown_).constData(), nullptr)) {
            const QString file = QFile::decodeName(whole);
            ::free(whole);
            const int holder =
                ::open(QFile::encodeName(QFileInfo(file).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const bool within = holder >= 0 && liesWithin(holder, books_);
            if (holder >= 0) ::close(holder);
            if (!within) refuseOut(link, file);
        }
        const QString leadsTo = link.at == first_->at && QString(doing) != "pass through" ? where : link.leadsTo;
        throw LinkRefused(LinkRefused::Why::NotHis, link.at, leadsTo,
                          QString("%1, laid by %2, who may not %3 %4 himself; it is not followed.")
                                  .arg(subject(link, leadsTo), userWords(link.owner), doing, where) +
                              whatToDo);
    }

    [[noreturn]] void noFile(const QString& part, const QString& text) const
    {
        const QString where = text.isEmpty() ? atPath_ + '/' + part : text;
        throw LinkRefused(LinkRefused::Why::NoFile, first_ ? first_->at : shown_, where,
                          QString("File '%1' is a link that leads to no file (to %2).").arg(shown_, where));
    }

    QString shown_;
    Reach how_;
    FileIdentity books_;
    int at_ = -1;
    QString atPath_;
    QString booksPath_;
    QStringList pending_;
    std::vector<Maker> makers_;  ///< Of the links of others followed: each must reach the file himself.
    std::optional<Link> first_;
    std::optional<Link> foreign_;
    int links_ = 0;
    int retries_ = 0;
};

}  // namespace

std::optional<Reached> reach(int books, const QString& name, const QString& shown, Reach how)
{
    return Walk(books, name, shown, how).run();
}

int openReached(int books, const QString& name, const QString& shown, Reach how, bool writing)
{
    // Without waiting, so that a pipe laid at the name never holds the program up.
    constexpr int unfollowed = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt <= mostRetries; ++attempt) {
        const std::optional<Reached> reached = reach(books, name, shown, how);
        if (!reached) return -1;
        const QString path = QFileInfo(shown).path() + '/' + reached->name;
        int descriptor = -1;
        if (writing && S_ISREG(reached->status.st_mode)) {
            descriptor = Disk::current().openAt(reached->folder, path, O_RDWR | unfollowed);
            if (descriptor < 0 && errno != EACCES && errno != EROFS && errno != EPERM && errno != ELOOP &&
                errno != ENOENT)
                return -1;
        }
        if (descriptor < 0) descriptor = Disk::current().openAt(reached->folder, path, O_RDONLY | unfollowed);
        if (descriptor < 0 && errno != ELOOP && errno != ENOENT) return -1;
        struct stat status {};
        if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && identityOf(status) == identityOf(reached->status))
            return descriptor;
        // Another file, or a link, was laid at the name since it was judged: it is judged as it now is.
        if (descriptor >= 0) ::close(descriptor);
    }
    throw TableError(
        TableFault::InputOutput,
        QString("File '%1' changed again and again while it was being opened, and has not been opened.").arg(shown));
}

std::optional<QString> linkLaidAt(int folder, const QString& name)
{
    const QByteArray systemName = QFile::encodeName(name);
    struct stat status {};
    if (::fstatat(folder, systemName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, systemName.constData(), target, sizeof target - 1);
    const QString leadsTo =
        length < 0 ? QString("a place that cannot be read") : QFile::decodeName(QByteArray(target, length));
    return QString("a link to %1 lies at its name, laid by %2; nothing was written through it")
        .arg(leadsTo, userWords(status.st_uid));
}

}  // namespace file_calls
}  // namespace talvo
