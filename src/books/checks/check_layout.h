// Where things go on a sheet of check stock, as the check settings (`CHKSETUP`) give it.
//
// A form has a check part and a stub part, one above the other. Lines count from 1 within each part.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace talvo {

class DataSession;

enum class CheckStock { Laser, DotMatrix };

struct CheckLayout {
    /// The layout of one `checkType`. What the settings leave out keeps the default below.
    CheckLayout(DataSession& session, CheckStock stock, const QString& type);

    struct FaceItem {
        QString name;
        int row;
        int column;
    };

    CheckStock stock;
    int checkLines = 21;
    int stubLines = 21;
    int firstStub = 3;              ///< The line on which the stub begins.
    std::optional<int> secondStub;  ///< Where its copy begins, on stock with two stubs.
    bool stubOnTop = false;
    bool descending = false;              ///< For printers that stack their sheets face up.
    std::optional<int> stubNumberColumn;  ///< Set when the check number heads each stub.
    std::vector<FaceItem> face;           ///< By row, then column.

    // Revenue checks only.
    bool printsDetail = true;
    QString substituteLine;  ///< Printed in place of the detail.
    bool showsPrices = false;
    bool showsOwnerType = false;

    /// The lines that the check number and the blank below it take on a stub.
    int numberLines() const { return stubNumberColumn ? 2 : 0; }
    /// How many rows a stub lists, with room left for its heading and the line that says it is continued.
    int rowsPerStub(bool twoStubs) const;
};

}  // namespace talvo
