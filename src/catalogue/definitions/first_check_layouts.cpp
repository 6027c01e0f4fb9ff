// The eight check layouts of a new data directory. They fit ordinary business stock: a check three and a half inches
// high, with its number already printed, above its stub.
#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "catalogue/definitions/defining.h"

namespace talvo {
namespace {

struct Item {
    const char* name;
    int row;
    int column;
    QString active;
    int length = 0;
    const char* content = "";
};

std::vector<Item> layoutOf(const QString& printer, const QString& kind)
{
    // A laser's margin takes the first lines of the form. Its page has room for a longer list of revenue.
    const bool laser = printer == printerType::laser;
    const int top = laser ? 0 : 2;
    const int stubLines = laser && kind == checkType::revenue ? 36 : 21;

    std::vector<Item> items{
        {"CHEKLINE", 21, 0, flag::yes},
        {"STUBLINE", stubLines, 0, flag::yes},
        {"FIRSTSTUB", 3, 0, flag::yes},
        {"STUB2", 23, 0, flag::no},
        {"TOPBOTTOM", 0, 0, "B"},
        {"UPDOWN", 0, 0, flag::yes, 0, "A"},
        {"PRTDETAIL", 0, 0, flag::yes, 0, "See your operating statement for details."},
        {"CHEKNUMBER", top + 2, 68, flag::no, 10},
        // On a vendor's check this is where a continuation form says that it is void.
        {"CHEKIDNUM", top + 4, 55, flag::of(kind == checkType::payable), 5},
        {"CHEKDATE", top + 4, 68, flag::yes, 10},
        {"PAYTO", top + 6, 11, flag::yes, 40},
        {"CHEKAMOUNT", top + 6, 65, flag::yes, 13},
        {"CHEKDOLLAR", top + 8, 5, flag::yes, 40},
        {"CHEKNAME", top + 10, 11, flag::yes, 40},
        {"CHEKADDR1", top + 11, 11, flag::yes, 40},
        {"CHEKADDR2", top + 12, 11, flag::yes, 40},
        {"CHEKADDR3", top + 13, 11, flag::yes, 40},
    };
    if (kind == checkType::payable || kind == checkType::quick)
        items.push_back({"MEMO", laser ? 14 : 18, 11, flag::of(kind == checkType::quick), 25, "MEMO"});
    if (kind == checkType::revenue) items.push_back({"BBLMCF", 0, 0, flag::no});
    return items;
}

}  // namespace

void firstRows::chksetup(Table& table)
{
    for (const QString& printer : {printerType::dotMatrix, printerType::laser})
        for (const QString& kind : {checkType::payable, checkType::payroll, checkType::quick, checkType::revenue})
            for (const Item& item : layoutOf(printer, kind))
                table.append(table.blank()
                                 .set(chksetup::prntype, printer)
                                 .set(chksetup::chktype, kind)
                                 .set(chksetup::chkitem, item.name)
                                 .set(chksetup::itemrow, item.row)
                                 .set(chksetup::itemcol, item.column)
                                 .set(chksetup::active, item.active)
                                 .set(chksetup::itemlen, item.length)
                                 .set(chksetup::content, item.content));
}

}  // namespace talvo
