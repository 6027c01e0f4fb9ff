// The index rebuild that the program uses. A customer's build overrides it here.
#pragma once

#include "books/upkeep/index_pack.h"

namespace talvo {

class IndexPack : public b_IndexPack {
public:
    using b_IndexPack::b_IndexPack;
};

}  // namespace talvo
