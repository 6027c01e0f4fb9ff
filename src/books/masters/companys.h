// The operating companies whose books a data directory keeps.
#pragma once

#include "data/bo.h"

namespace talvo {

class WageFiler;

class b_Companys : public bo {
public:
    explicit b_Companys(DataSession& session);

    /// Whether some owner has been in suspense so long that the company must report the money as unclaimed.
    bool propertyCheck();
    /// The suspended owners past their company's limit, which for a company without one is all of them.
    Cursor getReport_PropertyCheck();

    /// Sets up the company's account with the e-file service, or changes its user ID or password when a new one is
    /// given. True when the service accepted it: `company` is then marked set up, for the caller to save. Every
    /// outcome has been told to the user.
    bool eFile_AccountSetup(WageFiler& client, Record& company, const QString& password, const QString& newUserId = {},
                            const QString& newPassword = {});
    /// Has the service mail a new password to the account's address; answers the service's code, 0 when it could
    /// not be reached.
    int eFile_GetNewPassword(WageFiler& client, const QString& userId);
};

}  // namespace talvo
