/*
 * Describes the tables around the statement runs: history, totals, stub lines, withholding lines,
 * a copy of the postings and the last invoice number. JIBHIST, REVTOTAL, REVSTUB and WHDINFO each
 * hold an owner and a unit, under differing column names, and both follow a change of number.
 * JIBREC instead keeps the old numbers until it is filled again.
 */
#include "catalogue/definitions/defining.h"
#include "catalogue/invnum.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/whdinfo.h"

namespace talvo {

const TableDef jibhist::table{
    .name = "JIBHIST",
    .schema =
        [] {
            return schemaOf({comp,     owner,      lnumber,  upd_date,   suspense,   rev,      netrev,
                             tax,      exp,        prepay,   erb,        fedtax,     upd_code, stamp,
                             san_date, upd_date07, rel_date, minchktype, minchkdate, badconv});
        },
    .tags =
        [] {
            // stamp is trimmed and stands last, so its varying length shifts no other part of the
            // key. Two rows of one owner and unit with different stamps have different keys in the
            // first tag but the same key in the second, which brings them together.
            return Tags{{tag::jibhist, "comp+owner+lnumber+ALLTRIM(stamp)"}, {tag::jibhistA, "comp+owner+lnumber"}};
        },
    .codes =
        [] {
            return CodeUses{renumbered(owner, {CodeKind::Owner}), renumbered(lnumber, {CodeKind::Unit})};
        },
};

const TableDef revtotal::table{
    .name = "REVTOTAL",
    .schema =
        [] {
            return schemaOf({rcomp,     rowner,     runit,      rlname,   rprodmonth, rcheckdate, rinvnum,
                             rnegrev,   rostotrev,  rostottax,  rostot,   rostotexp,  rnetrelamt, rtaxrelamt,
                             rnettosus, rtaxtosus,  rpreused,   rpayfund, rcheckamt,  rbwhdamt,   rtwhdamt,
                             rnonrtaxg, rnonrtaxn,  rpasthtax,  rbalfwd,  nettedout,  ramttowhd,  ramtrelwhd,
                             rwhold,    hasupdated, chkprinted, dirdep,   rchecknum});
        },
    .codes =
        [] {
            return CodeUses{renumbered(rowner, {CodeKind::Owner}), renumbered(runit, {CodeKind::Unit})};
        },
};

const TableDef revstub::table{
    .name = "REVSTUB",
    .schema =
        [] {
            return schemaOf({scomp, sowner, sunit, strandate, sproddate, sgldesc, svolume, sprice, sbtu, samount,
                             spercent, sosamount, sclass, stype, snetout, swhold});
        },
    .codes =
        [] {
            return CodeUses{renumbered(sowner, {CodeKind::Owner}), renumbered(sunit, {CodeKind::Unit})};
        },
};

const TableDef whdinfo::table{
    .name = "WHDINFO",
    .schema =
        [] {
            // Repeats REVSTUB's sixteen columns and adds swhddate. The two lists are written out
            // separately, so a column meant for both has to be added twice.
            return schemaOf({scomp, sowner, sunit, strandate, sproddate, sgldesc, svolume, sprice, sbtu, samount,
                             spercent, sosamount, sclass, stype, snetout, swhold, swhddate});
        },
    .tags =
        [] {
            // The unit is not in the key, so the lines of one owner stand together across units.
            return Tags{{tag::whdinfo, "scomp+sowner"}};
        },
    .codes =
        [] {
            return CodeUses{renumbered(sowner, {CodeKind::Owner}), renumbered(sunit, {CodeKind::Unit})};
        },
};

// TRAN's schema is asked for inside the lambda and not while this object is built. C++ sets no
// order between source files for initialising such objects, so an earlier call could meet a TRAN
// definition that is not ready.
const TableDef jibrec::table{
    .name = "JIBREC",
    .schema = [] { return tran::table.schema(); },
    .codes =
        [] {
            // When account 4000 becomes 4100, TRAN's rows change but these read 4000 until the
            // next run copies them. The text is a string literal, which lives as long as the
            // program, so the pointer stays valid after the lambda returns.
            constexpr const char* lastRun = "the postings of the last statement run, copied anew by the next";
            return CodeUses{kept(reference, {CodeKind::Owner, CodeKind::Vendor, CodeKind::Employee}, lastRun),
                            kept(glnum, {CodeKind::Account}, lastRun), kept(lease, {CodeKind::Unit}, lastRun),
                            kept(glnumppay, {CodeKind::Account}, "nothing reads or writes it"),
                            noCode(notes, "a note typed on an invoice")};
        },
};

// arcus holds the place in the invoice numbering, which would be lost if a change of some account
// or owner with the same digits rewrote it.
const TableDef invnum::table{
    .name = "INVNUM",
    .schema = [] { return schemaOf({arcus}); },
    .codes = [] { return CodeUses{noCode(arcus, "the last invoice number issued")}; },
    .firstRows = firstRows::invnum,
};

}  // namespace talvo
