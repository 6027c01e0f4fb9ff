// Fills the e-file name fields of owners and vendors from their IRS names: a payee whose tax ID is written like an
// employer's gets its IRS name as association name, a person's IRS name is split into first name, middle initial,
// last name and suffix where its words allow. Only empty fields are written.
#pragma once

#include <QString>

#include <optional>

namespace talvo {

class DataSession;
class Printers;

struct PersonName {
    QString fname;
    std::optional<QString> mi;  ///< None where the name gives no middle initial: the old one stays.
    QString lname;
    std::optional<QString> suffix;
};

/// None when the words do not allow a split.
std::optional<PersonName> splitIrsName(const QString& irsname, bool firstNameFirst);

/// Of a last name that may end with a blank and a suffix: the suffix as written, or the last name.
QString parseLastName(const QString& name, bool suffix);

/// For company `comp` ("ALL" for every company) and the tables that `tables` names ("CUST", "VENDOR" or both). Asks
/// how the names are written, shows what it changed, and marks the company as done.
void efilenamechg(DataSession& session, Printers& printers, const QString& comp, const QString& tables);

}  // namespace talvo
