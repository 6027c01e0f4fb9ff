/*
 * Describes the tables of settings: program options, check layout, report formats, mail, backup,
 * filters and form state, along with the filer and transmitter records. Most are given first rows,
 * so that they have something to read from the start. The members of each definition have to stand
 * in the order in which TableDef declares them, as C++ demands of designated initialisers, and
 * those left out take their defaults.
 */
#include "catalogue/bakdat.h"
#include "catalogue/chksetup.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/divord.h"
#include "catalogue/esetup.h"
#include "catalogue/filtcond.h"
#include "catalogue/frmstate.h"
#include "catalogue/install.h"
#include "catalogue/repfmt.h"
#include "catalogue/submit.h"
#include "catalogue/transmit.h"

namespace talvo {

const TableDef install::table{
    .name = "INSTALL",
    .schema =
        [] {
            // There is no company column among these, so a setting cannot differ from one company
            // to the next.
            return schemaOf(
                {revdesc,   taxdesc,    expdesc,    opsetup,    oppagesize, opstfontsz, mxpgprfile, twhdrate,
                 nonrrateg, pasthrate,  nonrraten,  ok_nr_gl,   ok_pt_gl,   nm_nr_gl,   arcom,      arhead,
                 optinvpos, aremsubj,   invrecord,  arpast,     pastduepos, pasthead,   hedded1,    hedded2,
                 hedded3,   hedded4,    hedded5,    hedspded1,  hedspded2,  heddedpre1, heddedpre2, hedreimb1,
                 hedemp,    statetax,   updategl,   usepreded,  askpreded,  useded5,    paystub,    useempst,
                 payexpgl,  coeficagl,  coemedgl,   cofutagl,   cosutagl,   empficagl,  empmedgl,   coficagl,
                 comedgl,   fedtaxgl,   futagl,     sutagl,     ded1gl,     ded2gl,     ded3gl,     ded4gl,
                 ded5gl,    spded1gl,   spded2gl,   dedreim1gl, dedpre1gl,  dedpre2gl,  pdfass,     pdfexe,
                 xlsexe,    usecussize, prt_normal, prtwithesc, cpoff,      cpoffstr,   cponstr,    report7a,
                 chkalnfix, cfdepexp,   cfretearn,  glyn,       apkeep,     apinvchk,   editapinv,  trangldrop,
                 doiuodrop, ltduseall,  flagyear,   flagmonth,  wflog,      betaexp,    enhyear,    hasexp00,
                 hasexp01,  hasexp01a,  hasexp02,   hasexp03,   hasexp04,   hasexp05,   hasexp05a,  hasexp06,
                 hasexp08,  hasexp08a,  hasexp09,   hasexp10,   hasexp11,   hasexp12,   san1099_12, doihist,
                 balcon08,  convdate,   convytd,    fixed6181,  fixed6363,  fixed6369,  fixed6393,  fixed6395,
                 fixed6504, fixed6510,  fixed6553,  fixed6553a, fixed7612,  fixedapbnk, chked6465,  cnt6465,
                 defaultco, autocomp,   autofill,   emaillib,   lefmargin1, sppercent,  sptamt,     sposamt,
                 detintable});
        },
    .codes =
        [] {
            // Every account that the settings name follows its new number, or payroll and the statement update
            // would post to a number that the chart no longer has, and the forms read their figures from it.
            CodeUses uses;
            // One entry is made for each of twenty-five account columns. Nothing ties this list to
            // the schema, so a new account column has to be added in both places. If account 2150
            // becomes 2160, a column here that holds 2150 is to be given 2160, while the others
            // stay as they are.
            for (const AnyColumn& account :
                 {empficagl, coficagl, coeficagl, payexpgl, fedtaxgl, ded1gl,   ded2gl,    ded3gl,    ded4gl,
                  ded5gl,    spded1gl, spded2gl,  empmedgl, comedgl,  coemedgl, dedpre1gl, dedpre2gl, dedreim1gl,
                  futagl,    sutagl,   cofutagl,  cosutagl, ok_nr_gl, ok_pt_gl, nm_nr_gl})
                uses.push_back(renumberedInPlace(account, {CodeKind::Account}, "in the settings, which all share"));
            return uses;
        },
    .firstRows = firstRows::install,
};

const TableDef chksetup::table{
    .name = "CHKSETUP",
    .schema =
        [] {
            return schemaOf({prntype, chktype, chkitem, itemrow, itemcol, active, itemlen, content});
        },
    .tags =
        [] {
            // STR without a length gives a whole number right-aligned in ten places, so row 2
            // sorts before row 10 and, within a row, column 5 before column 40. Without it the
            // plus signs would join text to numbers, which FoxPro refuses.
            return Tags{{tag::chksetup, "prntype+chktype+STR(itemrow)+STR(itemcol)"}};
        },
    .codes = [] { return CodeUses{noCode(prntype, "the kind of printer")}; },
    .firstRows = firstRows::chksetup,
};

const TableDef repfmt::table{
    .name = "REPFMT",
    .schema =
        [] {
            return schemaOf(
                {reportname, label, backcolor, forecolor, fontname, fontbold, fontitalic, picture, bordrwidth, value});
        },
    .tags =
        [] {
            // Both parts lose their padding before they are joined, so a search has to trim them
            // in the same way: a padded STUB and a padded TOTAL are found as STUBTOTAL.
            return Tags{{tag::repfmt, "ALLTRIM(reportname)+ALLTRIM(label)"}};
        },
    .firstRows = firstRows::repfmt,
};

const TableDef esetup::table{
    .name = "ESETUP",
    .schema =
        [] {
            return schemaOf(
                {name, email, replyemail, smtpserver, smtpauth, authname, authpass, smtpssl, smtpport, smtpsertyp});
        },
    .firstRows = firstRows::esetup,
};

// The table's file carries .FXP in place of the usual .DBF. FoxPro assumes .DBF when a table is
// opened by its bare name, so code that opens, copies or looks for this one has to go by the
// extension given here.
const TableDef bakdat::table{
    .name = "BAKDAT",
    .schema =
        [] {
            return schemaOf({days, last, next, use, when});
        },
    .firstRows = firstRows::bakdat,
    .extension = ".FXP",
};

const TableDef divord::table{
    .name = "DIVORD",
    .schema =
        [] {
            return schemaOf({comp, field});
        },
    .firstRows = firstRows::divord,
};

const TableDef filtcond::table{
    .name = "FILTCOND",
    .schema =
        [] {
            return schemaOf({filtname, c_cond, n_cond});
        },
    .firstRows = firstRows::filtcond,
};

const TableDef transmit::table{
    .name = "TRANSMIT",
    .schema =
        [] {
            return schemaOf({compnum, compid, compidtype, tranname, trantitle, ctrlcode, trancontct, compph, compext,
                             email, compname, compadd1, compcity, compstate, compzip});
        },
    .tags =
        [] {
            // The key is the company number under the same column name as in GLMHED, so one number
            // finds both records.
            return Tags{{tag::transmit, "compnum"}};
        },
    .codes = [] { return CodeUses{noCode(ctrlcode, "the transmitter's control code")}; },
};

// Unlike TRANSMIT this table has no tag, so there is no index key by which to find a company's
// row.
const TableDef submit::table{
    .name = "SUBMIT",
    .schema =
        [] {
            return schemaOf({comp,   ein,     pin,       compname, compadd1, compadd2,  compcity,
                             compst, compzip, compemail, recvname, recvadd1, recvadd2,  recvcity,
                             recvst, recvzip, conname,   conph,    conemail, connotify, concode});
        },
    .codes = [] { return CodeUses{noCode(pin, "the filer's PIN")}; },
};

// Has the .FXP extension like BAKDAT, but no first rows, so a reader has to cope with a form that
// has no row yet.
const TableDef frmstate::table{
    .name = "FRMSTATE",
    .schema =
        [] {
            return schemaOf({computer, form, save, type, value});
        },
    .extension = ".FXP",
};

}  // namespace talvo
