/*
 * Derives DOI from b_DOI, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/doi.h"

namespace talvo {

class DOI : public b_DOI {
public:
    using b_DOI::b_DOI;
};

}  // namespace talvo
