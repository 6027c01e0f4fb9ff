// The subject of mailed invoices that books start with. It names another firm, so it counts as none chosen.
#pragma once

namespace talvo::install {

inline constexpr char firstInvoiceSubject[] = "Invoice from Veldmarsh Systems";

}  // namespace talvo::install
