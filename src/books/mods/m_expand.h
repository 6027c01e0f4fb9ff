// Expand Data Files as the program runs it. A customer's build adds its own changes in `m_update`.
#pragma once

#include "books/upkeep/expand/expand.h"

namespace talvo {

class Expand : public b_Expand {
public:
    using b_Expand::b_Expand;
};

}  // namespace talvo
