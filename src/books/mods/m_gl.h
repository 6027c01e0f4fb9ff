/*
 * Derives GL from b_GL, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/gl.h"

namespace talvo {

class GL : public b_GL {
public:
    using b_GL::b_GL;
};

}  // namespace talvo
