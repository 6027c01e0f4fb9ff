/*
 * Derives Action from b_Action, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/action.h"

namespace talvo {

class Action : public b_Action {
public:
    using b_Action::b_Action;
};

}  // namespace talvo
