// The division of interest: what one owner holds in one unit, as fractions in eight decks.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::doi {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> owner{"owner", 5};
inline constexpr Column<QString> lnumber{"lnumber", 8};    ///< The unit.
inline constexpr Column<QString> cowner{"cowner", 1};      ///< "Y": the company's own interest.
inline constexpr Column<QString> suspense{"suspense", 1};  ///< "Y": the revenue is held.
inline constexpr Column<QDate> begsusp{"begsusp"};
inline constexpr Column<QDate> endsusp{"endsusp"};
inline constexpr Column<QString> netoutdoi{"netoutdoi", 1};  ///< "Y": may be netted, if the owner nets each unit.
inline constexpr Column<QString> owntype{"owntype", 1};      ///< See `ownerType`.
inline constexpr Column<Decimal> orgpre{"orgpre", 15, 2};    ///< Prepaid in all.
inline constexpr Column<QString> dorecchk{"dorecchk", 1};    ///< "Y": the signed division order has come.
inline constexpr Column<QDate> dorecdt{"dorecdt"};

// Caches, valid only right after they are rebuilt.
inline constexpr Column<Decimal> balpre{"balpre", 15, 2};  ///< What is left of the prepayment.
inline constexpr Column<Decimal> taxsusmon{"taxsusmon", 15, 2};
inline constexpr Column<Decimal> taxsusytd{"taxsusytd", 15, 2};
inline constexpr Column<Decimal> taxsusltd{"taxsusltd", 15, 2};
inline constexpr Column<Decimal> taxrelytd{"taxrelytd", 15, 2};  ///< Tax on released revenue.
inline constexpr Column<Decimal> netsusmon{"netsusmon", 15, 2};
inline constexpr Column<Decimal> netsusytd{"netsusytd", 15, 2};
inline constexpr Column<Decimal> netsusltd{"netsusltd", 15, 2};
inline constexpr Column<Decimal> grevrelytd{"grevrelytd", 15, 2};   ///< Gross revenue released: the 1099 amount.
inline constexpr Series<Decimal, 71, 75> expytd{"exp#ytd", 15, 2};  ///< By expense group.
inline constexpr Column<Decimal> totexpytd{"totexpytd", 15, 2};

// By deck.
inline constexpr Series<Decimal, 1, 8> tax{"tax#", 12, 10};
inline constexpr Series<Decimal, 1, 8> rev{"rev#", 12, 10};
inline constexpr Series<Decimal, 1, 8> exp{"exp#", 12, 10};

inline constexpr Column<QString> comment1{"comment1", 127};
inline constexpr Column<QString> comment2{"comment2", 127};
inline constexpr Column<QDate> updexp{"updexp"};  ///< The last update that posted expenses.
inline constexpr Column<QDate> updrev{"updrev"};  ///< The last that posted revenue.
inline constexpr Column<Decimal> sttaxsus{"sttaxsus", 11, 2};
inline constexpr Column<Decimal> grssusltd{"grssusltd", 11, 2};  ///< Gross revenue in suspense; a cache.
inline constexpr Column<QString> suspcode{"suspcode", 2};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString doi = "doi";
inline const QString doia = "doia";
}  // namespace tag

}  // namespace talvo::doi
