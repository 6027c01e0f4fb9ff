// The operating companies whose books a data directory keeps.
#pragma once

#include "data/bo.h"

namespace talvo {

class b_Companys : public bo {
public:
    explicit b_Companys(DataSession& session);

    /// Whether some owner has been in suspense so long that the company must report the money as unclaimed.
    bool propertyCheck();
    /// The suspended owners past their company's limit, which for a company without one is all of them.
    Cursor getReport_PropertyCheck();
};

}  // namespace talvo
