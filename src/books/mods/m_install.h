/*
 * Derives Install from b_Install, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/install.h"

namespace talvo {

class Install : public b_Install {
public:
    using b_Install::b_Install;
};

}  // namespace talvo
