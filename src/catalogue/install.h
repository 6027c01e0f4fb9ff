// One row: the settings of a data directory.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::install {

// The names of the decks of interest.
inline constexpr Series<QString, 1, 8> revdesc{"revdesc#", 10};
inline constexpr Series<QString, 1, 8> taxdesc{"taxdesc#", 10};
inline constexpr Series<QString, 1, 8> expdesc{"expdesc#", 10};

// Operating statements.
inline constexpr Column<QString> opsetup{"opsetup", 28};  ///< "Y" or "N" for each `StatementOption`.
inline constexpr Column<int> oppagesize{"oppagesize", 2};
inline constexpr Column<int> opstfontsz{"opstfontsz", 2};
inline constexpr Column<int> mxpgprfile{"mxpgprfile", 3};  ///< Pages to a print file.

// State withholding, in per cent, and its accounts.
inline constexpr Column<Decimal> twhdrate{"twhdrate", 5, 2};
inline constexpr Column<Decimal> nonrrateg{"nonrrateg", 5, 2};  ///< Oklahoma non-resident.
inline constexpr Column<Decimal> pasthrate{"pasthrate", 5, 2};  ///< Oklahoma pass-through entity.
inline constexpr Column<Decimal> nonrraten{"nonrraten", 5, 2};  ///< New Mexico non-resident.
inline constexpr Column<QString> ok_nr_gl{"ok_nr_gl", 5};
inline constexpr Column<QString> ok_pt_gl{"ok_pt_gl", 5};
inline constexpr Column<QString> nm_nr_gl{"nm_nr_gl", 5};

// A/R invoices and past-due notices.
inline constexpr Series<QString, 1, 3> arcom{"arcom#", 70};
inline constexpr Column<QString> arhead{"arhead", 2};    ///< "Y" or "N" for the company's address, then for its phone.
inline constexpr Column<int> optinvpos{"optinvpos", 1};  ///< The heading: 1 left, 2 center, 3 right.
inline constexpr Column<QString> aremsubj{"aremsubj", 50};
inline constexpr Column<int> invrecord{"invrecord"};  ///< Lines: 1 by amount, 2 as entered.
inline constexpr Series<QString, 1, 8> arpast{"arpast#", 100};
inline constexpr Column<int> pastduepos{"pastduepos", 1};
inline constexpr Column<QString> pasthead{"pasthead", 2};

// Payroll captions and switches.
inline constexpr Column<QString> hedded1{"hedded1", 9};
inline constexpr Column<QString> hedded2{"hedded2", 9};
inline constexpr Column<QString> hedded3{"hedded3", 9};
inline constexpr Column<QString> hedded4{"hedded4", 9};
inline constexpr Column<QString> hedded5{"hedded5", 11};
inline constexpr Column<QString> hedspded1{"hedspded1", 9};
inline constexpr Column<QString> hedspded2{"hedspded2", 9};
inline constexpr Column<QString> heddedpre1{"heddedpre1", 9};
inline constexpr Column<QString> heddedpre2{"heddedpre2", 9};
inline constexpr Column<QString> hedreimb1{"hedreimb1", 9};
inline constexpr Column<QString> hedemp{"hedemp", 12};
inline constexpr Column<QString> statetax{"statetax", 1};  ///< "Y": special deduction 1 is state income tax.
inline constexpr Column<QString> updategl{"updategl", 1};  ///< "Y": payroll shows on financial reports.
inline constexpr Column<QString> usepreded{"usepreded", 1};
inline constexpr Column<QString> askpreded{"askpreded", 1};
inline constexpr Column<QString> useded5{"useded5", 1};
inline constexpr Column<QString> paystub{"paystub", 1};
inline constexpr Column<bool> useempst{"useempst"};  ///< The W-2 shows the employee's state.

// Payroll accounts: expenses, then liabilities.
inline constexpr Column<QString> payexpgl{"payexpgl", 5};
inline constexpr Column<QString> coeficagl{"coeficagl", 5};
inline constexpr Column<QString> coemedgl{"coemedgl", 5};
inline constexpr Column<QString> cofutagl{"cofutagl", 5};
inline constexpr Column<QString> cosutagl{"cosutagl", 5};
inline constexpr Column<QString> empficagl{"empficagl", 5};
inline constexpr Column<QString> empmedgl{"empmedgl", 5};
inline constexpr Column<QString> coficagl{"coficagl", 5};
inline constexpr Column<QString> comedgl{"comedgl", 5};
inline constexpr Column<QString> fedtaxgl{"fedtaxgl", 5};
inline constexpr Column<QString> futagl{"futagl", 5};
inline constexpr Column<QString> sutagl{"sutagl", 5};
inline constexpr Column<QString> ded1gl{"ded1gl", 5};
inline constexpr Column<QString> ded2gl{"ded2gl", 5};
inline constexpr Column<QString> ded3gl{"ded3gl", 5};
inline constexpr Column<QString> ded4gl{"ded4gl", 5};
inline constexpr Column<QString> ded5gl{"ded5gl", 5};
inline constexpr Column<QString> spded1gl{"spded1gl", 5};
inline constexpr Column<QString> spded2gl{"spded2gl", 5};
inline constexpr Column<QString> dedreim1gl{"dedreim1gl", 5};
inline constexpr Column<QString> dedpre1gl{"dedpre1gl", 5};
inline constexpr Column<QString> dedpre2gl{"dedpre2gl", 5};

// Printing and other programs.
inline constexpr Column<bool> pdfass{"pdfass"};  ///< Open PDF files with the desktop's viewer, not `pdfexe`.
inline constexpr Column<QString> pdfexe{"pdfexe", 50};
inline constexpr Column<QString> xlsexe{"xlsexe", 50};
inline constexpr Column<bool> usecussize{"usecussize"};  ///< Print laser checks in the size `prt_normal`.
inline constexpr Column<int> prt_normal{"prt_normal", 2};
inline constexpr Column<bool> prtwithesc{"prtwithesc"};  ///< Print with escape codes.
inline constexpr Column<int> cpoff{"cpoff", 3};
inline constexpr Column<QString> cpoffstr{"cpoffstr", 30};
inline constexpr Column<QString> cponstr{"cponstr", 30};
inline constexpr Column<bool> report7a{"report7a"};
inline constexpr Column<bool> chkalnfix{"chkalnfix"};
inline constexpr Column<QString> cfdepexp{"cfdepexp", 41};  ///< A caption of the cash flow statement.
inline constexpr Column<QString> cfretearn{"cfretearn", 41};

// Entry and listings.
inline constexpr Column<QString> glyn{"glyn", 1};        ///< "Y": an account fills in the line's description.
inline constexpr Column<QString> apkeep{"apkeep", 1};    ///< "Y": an A/P line's values stay for the next.
inline constexpr Column<bool> apinvchk{"apinvchk"};      ///< No warning of an invoice number used before.
inline constexpr Column<bool> editapinv{"editapinv"};    ///< Changing the account keeps the description.
inline constexpr Column<bool> trangldrop{"trangldrop"};  ///< Drop-down filters in a listing.
inline constexpr Column<bool> doiuodrop{"doiuodrop"};
inline constexpr Column<bool> ltduseall{"ltduseall"};  ///< Life to date goes past the report's last day.
inline constexpr Column<bool> flagyear{"flagyear"};    ///< Warn of a date outside the working one's.
inline constexpr Column<bool> flagmonth{"flagmonth"};
inline constexpr Column<QString> wflog{"wflog", 1};  ///< "Y": log the e-file traffic.

// Marks of the upgrades and repairs that are done.
inline constexpr Column<int> betaexp{"betaexp"};  ///< The level of the layouts.
inline constexpr Column<int> enhyear{"enhyear", 4};
inline constexpr Column<bool> hasexp00{"hasexp00"};
inline constexpr Column<bool> hasexp01{"hasexp01"};
inline constexpr Column<bool> hasexp01a{"hasexp01a"};
inline constexpr Column<bool> hasexp02{"hasexp02"};
inline constexpr Column<bool> hasexp03{"hasexp03"};
inline constexpr Column<bool> hasexp04{"hasexp04"};
inline constexpr Column<bool> hasexp05{"hasexp05"};
inline constexpr Column<bool> hasexp05a{"hasexp05a"};
inline constexpr Column<bool> hasexp06{"hasexp06"};
inline constexpr Column<bool> hasexp08{"hasexp08"};
inline constexpr Column<bool> hasexp08a{"hasexp08a"};
inline constexpr Column<bool> hasexp09{"hasexp09"};
inline constexpr Column<bool> hasexp10{"hasexp10"};
inline constexpr Column<bool> hasexp11{"hasexp11"};
inline constexpr Column<bool> hasexp12{"hasexp12"};
inline constexpr Column<bool> san1099_12{"san1099_12"};
inline constexpr Column<bool> doihist{"doihist"};
inline constexpr Column<bool> balcon08{"balcon08"};
inline constexpr Column<QDate> convdate{"convdate"};  ///< 01/01/1900 when never converted.
inline constexpr Column<QDate> convytd{"convytd"};
inline constexpr Column<bool> fixed6181{"fixed6181"};
inline constexpr Column<bool> fixed6363{"fixed6363"};
inline constexpr Column<bool> fixed6369{"fixed6369"};
inline constexpr Column<bool> fixed6393{"fixed6393"};
inline constexpr Column<bool> fixed6395{"fixed6395"};
inline constexpr Column<bool> fixed6504{"fixed6504"};
inline constexpr Column<bool> fixed6510{"fixed6510"};
inline constexpr Column<bool> fixed6553{"fixed6553"};
inline constexpr Column<bool> fixed6553a{"fixed6553a"};
inline constexpr Column<bool> fixed7612{"fixed7612"};
inline constexpr Column<bool> fixedapbnk{"fixedapbnk"};
inline constexpr Column<bool> chked6465{"chked6465"};
inline constexpr Column<int> cnt6465{"cnt6465"};
inline constexpr Column<QString> defaultco{"defaultco", 2};

// Without effect; kept so that all directories have the same columns.
inline constexpr Column<bool> autocomp{"autocomp"};
inline constexpr Column<bool> autofill{"autofill"};
inline constexpr Column<QString> emaillib{"emaillib", 1};
inline constexpr Column<int> lefmargin1{"lefmargin1", 2};
inline constexpr Column<int> sppercent{"sppercent", 2};
inline constexpr Column<int> sptamt{"sptamt", 2};
inline constexpr Column<int> sposamt{"sposamt", 2};
inline constexpr Column<bool> detintable{"detintable"};

extern const TableDef table;

}  // namespace talvo::install
