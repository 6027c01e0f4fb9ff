// Books as an earlier version of the program left them, made from this version's: the columns that the upgrade adds
// taken away, some columns narrower or of their old type, and the settings marks of that version.
#pragma once

#include <QString>

namespace talvo {

enum class OlderLevel {
    Previous,  ///< The version before this one: level 90, enhancements of 2020.
    Level35,   ///< Many versions back: old check descriptions, options 21 wide, six-digit check numbers.
};

/// Turns the books of `dataPath` and the program directory's own tables into those of `level`, keeping every row.
void makeOlder(const QString& dataPath, const QString& programPath, OlderLevel level);

}  // namespace talvo
