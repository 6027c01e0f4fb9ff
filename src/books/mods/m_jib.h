/*
 * Derives JIB from b_JIB, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/statements/jib.h"

namespace talvo {

class JIB : public b_JIB {
public:
    using b_JIB::b_JIB;
};

}  // namespace talvo
