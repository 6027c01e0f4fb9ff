// A file whose name came from outside the program: typed into a field, picked in a file dialog or given by a peer's
// reply. Every writer of such a file goes through this one class, so that none of them can be led to write over the
// books, whatever the name or a link on its way says.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace talvo {

struct Workplace;

class OutsideFile {
public:
    /// Why `path` may not be written, in words that name the user's file, or nothing when it may
    /// (`refusalOfOutsideTarget`).
    static std::optional<QString> refusal(const Workplace& folders, const QString& path);

    /// Judges `path` and holds on to where it lands; throws `Error` with the refusal's words when it may not be
    /// written.
    OutsideFile(const Workplace& folders, const QString& path);

    /// The name as the user gave it, for messages.
    const QString& path() const { return path_; }
    /// The file that the name reaches.
    const QString& landing() const { return landing_; }
    /// The file that lies at the landing now, found in any letter case, as a user of a folder on a server sees it;
    /// nothing when none does. A caller asks before it writes over one.
    std::optional<QString> existing() const;

    /// Writes `bytes` as the whole of the file, in the folder that was judged: staged under a name of its own there and
    /// renamed into place, so that a link at the name is replaced, never written through, and a cut-off write leaves
    /// what was there. An existing file in another letter case is the one replaced. Failures are thrown as `Error`
    /// naming the user's file.
    void write(std::string_view bytes) const;

private:
    QString path_;
    QString landing_;
};

}  // namespace talvo
