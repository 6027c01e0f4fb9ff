/*
 * Works out the federal and state tax to hold back from one payment, taking the federal rate from
 * the vendor and the state rate from the settings.
 */
#include "books/masters/vendor_withholding.h"

#include "catalogue/codes.h"
#include "catalogue/install.h"
#include "catalogue/vendor.h"
#include "data/session.h"

namespace talvo {

VendorWithholding vendorWithholding(DataSession& session, const QString& comp, const QString& vendorNumber,
                                    const Decimal& amount)
{
    const std::optional<Record> payee = session.table(vendor::table).find(vendor::tag::vendor, {comp, vendorNumber});
    if (!payee) return {};
    VendorWithholding held{.federal = percentOf(amount, (*payee)[vendor::bwhdrate]).round(2)};
    // Without a settings row the state tax keeps its default and the federal tax still stands.
    if ((*payee)[vendor::taxwhd] == flag::yes) {
        if (const std::optional<Record> settings = session.table(install::table).first())
            held.state = percentOf(amount, (*settings)[install::twhdrate]).round(2);
    }
    return held;
}

}  // namespace talvo
