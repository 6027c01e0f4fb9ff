// The top of the stub that A/P computer checks and quick checks share.
#pragma once

#include "books/checks/check_composer.h"

namespace talvo {

/// In place of the vendor's number on a check of no amount.
inline constexpr char voidMark[] = "***VOID***";

/// "     VENDOR: 10001 Acme Supply      DATE: 07/15/2021 TOTAL: $1,200.00". `type` is a `source`, or blank for a payee
/// who is not on file; `picture` shapes the total.
QString payeeStubLine(const QString& type, const CheckForm& form, const QString& picture);

}  // namespace talvo
