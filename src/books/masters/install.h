// The settings of a data directory: one row, which the settings forms edit through `oData`.
#pragma once

#include "catalogue/install.h"
#include "data/bo.h"

namespace talvo {

class b_Install : public bo {
public:
    explicit b_Install(DataSession& session) : bo(session, {.name = "Install", .table = install::table}) {}
};

}  // namespace talvo
