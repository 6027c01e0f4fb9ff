/*
 * Reads the check settings of one stock and check type into a CheckLayout, and works out from it
 * how many rows a stub can list. Each row goes first to takeSetting; what that does not take
 * becomes an item of the face, if it is active.
 */
#include "books/checks/check_layout.h"

#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "data/session.h"

namespace talvo {
namespace {

/// False when the row is not a setting of the form but something to print on the face.
bool takeSetting(CheckLayout& layout, const QString& item, const Record& row)
{
    const int line = row[chksetup::itemrow];
    const bool active = row[chksetup::active] == flag::yes;
    if (item == "CHEKLINE") {
        layout.checkLines = line;
    } else if (item == "STUBLINE") {
        layout.stubLines = line;
    } else if (item == "FIRSTSTUB") {
        layout.firstStub = line;
    } else if (item == "TOPBOTTOM") {
        // Here the active column holds a letter instead of a yes or no: T puts the stub on top,
        // and other values leave it below.
        layout.stubOnTop = row[chksetup::active] == "T";
    } else if (item == "STUB2") {
        layout.secondStub = active ? std::optional(line) : std::nullopt;
    } else if (item == "UPDOWN") {
        layout.descending = row[chksetup::content].trimmed() == "D";
    } else if (item == "PRTDETAIL") {
        layout.printsDetail = active;
        layout.substituteLine = row[chksetup::content];
    } else if (item == "BBLMCF") {
        layout.showsPrices = active;
    } else if (item == "STUBOWNTYP") {
        layout.showsOwnerType = active;
    } else {
        return false;
    }
    return true;
}

}  // namespace

CheckLayout::CheckLayout(DataSession& session, CheckStock stock, const QString& type) : stock(stock)
{
    const QString& printer = stock == CheckStock::Laser ? printerType::laser : printerType::dotMatrix;
    for (const Record& row : session.select(chksetup::table, chksetup::prntype == printer && chksetup::chktype == type,
                                            {chksetup::itemrow, chksetup::itemcol})) {
        const QString item = row[chksetup::chkitem].trimmed();
        if (takeSetting(*this, item, row) || row[chksetup::active] != flag::yes) continue;
        if (item == "CHEKNUMBER") stubNumberColumn = row[chksetup::itemcol];
        // Rows count from 1, so an item at row 0 stays off the face; a check number placed there
        // can still head the stubs.
        if (row[chksetup::itemrow] > 0) face.push_back({item, row[chksetup::itemrow], row[chksetup::itemcol]});
    }
}

int CheckLayout::rowsPerStub(bool twoStubs) const
{
    constexpr int headingLines = 3;
    // With two stubs the smaller one sets the limit. The defaults leave 21 - 3 = 18, less 3 for
    // the heading and 1 for the continued line, so 14 rows, or 12 with a check number. The result
    // can fall below 1, which stubHoldsRows reports.
    const int room = twoStubs ? std::min(*secondStub - firstStub, stubLines - *secondStub) : stubLines - firstStub;
    return room - numberLines() - headingLines - 1;
}

}  // namespace talvo
