// The in-house mailing list: companies to be mailed, each with its mailing code. New names bought on lists are
// checked against the list, the customers, the majors and the inquiries before they join it, and near-duplicates
// already on it can be weeded out.
#pragma once

#include "data/bo.h"

#include <array>
#include <functional>
#include <map>

namespace talvo {

/// The marks of the duplicate check. They stay on the checked names; the list keeps only codes 1 to 12.
namespace duplicate {
inline constexpr int self = 99;  ///< No ZIP, or twice on the new list.
inline constexpr int mailName = 91;
inline constexpr int mailAddress = 92;
inline constexpr int majorName = 93;
inline constexpr int customerName = 94;
inline constexpr int customerAddress = 95;
inline constexpr int inquiryName = 96;
inline constexpr int inquiryAddress = 97;
}  // namespace duplicate

/// The twelve lines that the check shows as it goes: the row of the other table being compared by name and by
/// address, and the new name that it found, each as name, address, and city, state and ZIP.
enum class CheckLine {
    namchk_name,
    namchk_address,
    namchk_csz,
    namchk_name1,
    namchk_address1,
    namchk_csz1,
    addchk_name,
    addchk_address,
    addchk_csz,
    addchk_name1,
    addchk_address1,
    addchk_csz1,
};
inline constexpr int checkLines = 12;

struct NewNames {
    QString list;    ///< The table of new names.
    QString source;  ///< Written into each of them.
    int code = 0;    ///< Their mailing code.
    /// Shows a line; the check's statuses go to the session's progress.
    std::function<void(CheckLine, const QString&)> show = [](CheckLine, const QString&) {};
};

/// A checked name, with the mark it was given; a code from 1 to 12 means that it may be added.
struct CheckedName {
    Record row;
    int code = 0;
};

/// A company's name, city or address as the checks compare them.
QString strip(QString text);
QString fixName(QString text);
QString fixAddress(QString text);
QString fixCity(QString text);

class b_Mail : public bo {
public:
    explicit b_Mail(DataSession& session);

    /// Marks the duplicates among the new names and, when the user agrees, adds the others with new keys.
    std::vector<CheckedName> checkNewNames(const NewNames& names);
    /// Deletes each company that is nearly the one before it in the same city. Answers how many.
    int mailTrim();
    /// How many companies each mailing code has.
    std::map<int, int> countCodes();
    /// Writes the companies of the ticked codes (1 to 12) as delimited text and as a table. Answers how many.
    int codesToTextFile(const std::array<bool, 12>& codes, const QString& fileName);
    /// Adds the names of an EPA rig data table to NEWLIST, emptying it first when asked. Answers how many.
    int convertRigData(const QString& path, bool zapNewList);
    /// Makes NEWLIST the companies of a comma-delimited Petroleum Information list.
    int convertPiData(const QString& path);

    /// The cleaned name, address and city of each row of a table; a customer table's address is `add1`.
    std::vector<std::array<QString, 3>> cleanDbf(const QString& table);
};

}  // namespace talvo
