/*
 * Derives AFE from b_AFE, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/afe.h"

namespace talvo {

class AFE : public b_AFE {
public:
    using b_AFE::b_AFE;
};

}  // namespace talvo
