// The books that come with the program, and the large ones that it is measured on.
//
// Each function fills the folder at `path`, which it makes if need be, and throws `Error` if that has books already.
// The same arguments always give the same books.
#pragma once

#include <QDate>
#include <QString>

namespace talvo {

/// Company "01" with its chart of accounts and working settings, its fiscal year the calendar year of `today`; no
/// owners, units or postings.
void makeStarterBooks(const QString& path, QDate today);

/// The Starter with the wells, owners and vendors of a made-up operator and of a small second company, "02".
/// Nothing is posted. What falls due, such as rentals and certificates, does so around `today`.
void makeSampleMasters(const QString& path, QDate today);

struct LargeSizes {
    int units = 500;
    int owners = 2'000;
    int interests = 6'000;  ///< The same number in each unit, at least six.
    int vendors = 1'000;
    int months = 60;           ///< Those whose statements are run and posted; each gives an interest one history row.
    int postings = 1'000'000;  ///< Office entries fill the ledger up to this, if the wells leave room.
    int employees = 200;       ///< Paid every other Friday through all the months.
};

/// Years of a busy operator's work in company "01". The month before `today`'s is entered but not yet run: it holds
/// ten postings to distribute for each unit.
void makeLargeBooks(const QString& path, QDate today, const LargeSizes& sizes = {});

}  // namespace talvo
