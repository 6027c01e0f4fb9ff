// Gives a listing's columns their widths from what they hold, in every row of the report.
//
// Amounts and dates always get all the room that they need. When the columns are too wide for the paper, long text is
// wrapped and the type is made smaller; a text file gets longer lines in place of smaller type.
#pragma once

#include "output/report/typesetter.h"

namespace talvo::banded {

struct ColumnFit {
    struct Box {
        double left = 0;
        double width = 0;
        double inked = 0;  ///< The width of its widest amount, for the rules of a total.
        bool holdsNumbers = false;
    };

    std::vector<Box> boxes;
    double scale = 1;  ///< Of the type.
    double width = 0;
};

ColumnFit fitColumns(Run& run, Typesetter& typesetter, double room);

}  // namespace talvo::banded
