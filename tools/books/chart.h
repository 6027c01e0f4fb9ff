// The chart of accounts that a new company of the made books gets.
#pragma once

#include "catalogue/accounts.h"

#include <span>

namespace talvo {

struct ChartLine {
    const char* glnum;
    const char* description;
    int type = accountType::posting;
};

/// In the order of their numbers.
std::span<const ChartLine> standardChart();

}  // namespace talvo
