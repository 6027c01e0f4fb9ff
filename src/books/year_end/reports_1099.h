// The 1099 reports that a bookkeeper reads before the forms go out: for each owner of a company a statement of the
// year by unit, with what is reported to the I.R.S., and a page of company totals.
//
// They print with the line printer, 132 columns wide, from the year's figures that the caller has just recalculated
// and stored. Each owner's pages are numbered from 1, and so is the page of company totals. They write nothing.
#pragma once

#include "books/year_end/forms_1099.h"
#include "output/line_text.h"

namespace talvo {

struct OwnerReport1099 {
    Form1099 form = Form1099::Misc;
    QString mcompnum;
    QString begown, endown;  ///< Empty ends are open.
    QString mwro = "RO";     ///< 1099-MISC: the owner types, "R" royalty and "O" override.
    Decimal minimum;         ///< Of the box: royalties, or the working interests' nonemployee compensation.
    int mtaxyear = 2021;
    QString mstmtdate;  ///< The report date, as shown.
    bool mprtzero = false;
    bool msubsti = false;
    bool mdontprintformarkedno1099 = false;
    bool mprntuprleftcorner = false;
    QString mcomment1, mcomment2, mcomment3;
};

/// The owner statements. False, with nothing printed, when no owner has a line; the caller then says so.
bool ownhist(OldPrint& oprint, const OwnerReport1099& run);

/// A line for each owner with its box and its withholding, and the company's totals: no minimum applies.
bool ownhist_sum(OldPrint& oprint, const OwnerReport1099& run);

struct VendorReport1099 {
    Form1099 form = Form1099::Misc;
    QString mcompnum;
    QString mcompid;  ///< As the request shows it: the vendor reports print it as the payer's.
    QString begven, endven;
    Decimal minrent, minoth, minatpcds, minsupyts;  ///< 1099-MISC.
    Decimal minserv;                                ///< 1099-NEC.
    bool mprtmin = false;                           ///< Also vendors below every minimum.
    bool mdontprintformarkedno1099 = false;
    bool msubsfrm = false;
    int mtaxyear = 2021;
    QString mstmtdate;
    QString mcomment1, mcomment2, mcomment3;
};

/// A page for each vendor that has something to report, and a page of totals. False, with nothing printed, when no
/// vendor has one.
bool venhist(OldPrint& oprint, const VendorReport1099& run);
/// A line for each such vendor, and the company's totals.
bool venhist_sum(OldPrint& oprint, const VendorReport1099& run);

/// `amount` right-aligned in the `width` columns from `first` on, by `picture`. An amount too wide for them gives up
/// its separators, then takes the blanks before them: it never loses a digit.
LineText& amountAt(LineText& line, int first, int width, const Decimal& amount, const QString& picture);

}  // namespace talvo
