// One row: how mail is sent.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::esetup {

inline constexpr Column<QString> name{"name", 40};
inline constexpr Column<QString> email{"email", 60};
inline constexpr Column<QString> replyemail{"replyemail", 60};
inline constexpr Column<QString> smtpserver{"smtpserver", 50};
inline constexpr Column<bool> smtpauth{"smtpauth"};
inline constexpr Column<QString> authname{"authname", 60};
inline constexpr Column<QString> authpass{"authpass", 40};  ///< Enciphered.
inline constexpr Column<int> smtpssl{"smtpssl", 1};         ///< 1 none, 2 TLS, 3 SSL.
inline constexpr Column<int> smtpport{"smtpport", 5};
inline constexpr Column<int> smtpsertyp{"smtpsertyp", 1};  ///< The mail service last chosen; 0 for none.

extern const TableDef table;

}  // namespace talvo::esetup
