// A file whose name came from outside the program: typed into a field, picked in a file dialog or given by a peer's
// reply. Every writer of such a file goes through this one class, so that none of them can be led to write over the
// books, whatever the name or a link on its way says.
#pragma once

#include "books/upkeep/gate/file_targets.h"
#include "data/workplace.h"
#include "xbase/files/file.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace talvo {

class OutsideFile {
public:
    /// Why `path` may not be written, in words that name the user's file, or nothing when it may: judged as the
    /// constructor judges it.
    static std::optional<QString> refusal(const Workplace& folders, const QString& path,
                                          Writing writing = Writing::File);

    /// Judges `path` (`refusalOfOutsideTarget`), opens the folder where it lands and judges that open folder
    /// (`refusalInFolder`), and holds on to it: whatever becomes meanwhile of a folder or a link on the way, the file
    /// is written in the folder that was judged. Throws `Error` with the refusal's words when it may not be written.
    /// Only a writer of a table says that it is `writing` one.
    OutsideFile(const Workplace& folders, const QString& path, Writing writing = Writing::File);

    /// The name as the user gave it, for messages.
    const QString& path() const { return path_; }
    /// The file that the name reaches.
    const QString& landing() const { return landing_; }
    /// The file that lies at the landing now, found in any letter case, as a user of a folder on a server sees it;
    /// nothing when none does. A caller asks before it writes over one.
    std::optional<QString> existing() const;

    /// The folder of the landing, held open since it was judged.
    const HeldFolder& folder() const { return folder_; }
    /// The file's name in that folder: of the file that lies there in another letter case, if one does.
    QString name() const;
    /// Why `name`, a file written in the same folder along with this one (a table's memos), may not be, or nothing.
    std::optional<QString> refusalBeside(const QString& name) const;

    /// Writes `bytes` as the whole of the file, in the folder that was judged: staged under a name of its own there and
    /// renamed into place, so that a link at the name is replaced, never written through, and a cut-off write leaves
    /// what was there. An existing file in another letter case is the one replaced. Failures are thrown as `Error`
    /// naming the user's file.
    void write(std::string_view bytes) const;
    /// The same for a writer of several files, which stages each in the folder it is given, the file under the name
    /// it is given, and commits them together (`StagedFiles`). The name is judged once more first.
    void write(const std::function<void(const HeldFolder& folder, const QString& name)>& writer) const;

private:
    Workplace folders_;
    QString path_;
    QString landing_;
    HeldFolder folder_;
    Writing writing_;
};

}  // namespace talvo
