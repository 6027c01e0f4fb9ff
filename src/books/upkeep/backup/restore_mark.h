// The mark that a payroll restore lays in the data directory before it changes anything, and removes when it has
// ended. It says which backup is being restored and on which workstation, and that workstation holds it locked for as
// long as its restore runs: a mark that nobody holds was left by a restore that was cut short.
#pragma once

#include "xbase/files/file.h"

#include <optional>

namespace talvo {

inline constexpr char payrollRestoreMark[] = "PAYREST.RUN";
/// Where the mark is written whole first, so that it is never seen half written.
inline constexpr char newRestoreMark[] = "PAYREST.NEW";
/// Where a mark that belongs to no backup is kept, out of the way of the next restore.
inline constexpr char setAsideRestoreMark[] = "PAYREST.OLD";

/// What a mark says of its restore.
struct RestoreMarkText {
    enum class Kind {
        Stamped,  ///< Names the update stamp of the backup.
        Silent,   ///< Says nothing of the backup: an empty mark, as the program wrote one before it kept the stamp.
        Foreign,  ///< Holds what no restore writes.
    };
    Kind kind = Kind::Stamped;
    QString stamp;
    QString workstation;
};

class RestoreMark {
public:
    enum class State { Absent, HeldElsewhere, Held };

    /// Lays the mark in `folder`, written whole before it takes its name, and holds it; none when a mark lies there
    /// already, which is then left as it was. Failures are thrown.
    static std::optional<RestoreMark> place(const QString& folder, const RestoreMarkText& text);
    /// Takes hold of the mark that lies in `folder`, unless another workstation holds it.
    static RestoreMark find(const QString& folder);

    RestoreMark(RestoreMark&&) = default;
    RestoreMark& operator=(RestoreMark&&) = default;

    State state() const { return state_; }
    /// What the mark says; read unless it is absent.
    const RestoreMarkText& text() const { return text_; }

    /// Once its restore has ended. The hold goes with the object.
    void remove();
    /// Renames it to `setAsideRestoreMark`, replacing an older file, link or empty folder there; where a folder that
    /// holds anything lies there, it is left whole and the mark is removed instead, and the answer is false.
    bool setAside();

private:
    RestoreMark(QString folder, State state) : folder_(std::move(folder)), state_(state) {}

    QString folder_;
    State state_;
    std::optional<File> file_;
    RestoreMarkText text_;
};

}  // namespace talvo
