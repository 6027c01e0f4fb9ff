/*
 * Derives Companys from b_Companys, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/companys.h"

namespace talvo {

class Companys : public b_Companys {
public:
    using b_Companys::b_Companys;
};

}  // namespace talvo
