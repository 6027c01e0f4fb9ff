/*
 * Describes the master records: companies, accounts, units, owners, vendors, land and the tables
 * that hang on them. Most keys begin with comp, so a number is looked up within its company and
 * may occur again in another. Rows that share the leading parts of a key stand next to each other
 * in the index, so the order of the parts decides what can be listed together. Apart from c_id in
 * ACTION no tag here is a candidate, so the index itself accepts two rows with an equal key.
 */
#include "catalogue/action.h"
#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/land.h"
#include "catalogue/ldesc.h"
#include "catalogue/scanned.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"

namespace talvo {

const TableDef glmhed::table{
    .name = "GLMHED",
    .schema =
        [] {
            return schemaOf({compnum,    compname,   compadd1,   compadd2,  compcity,   compstate,  compzip,
                             compph,     compfax,    contact,    email,     compid,     compidtype, fiscalyear,
                             lstyrclose, convytd,    payupd,     revupd,    apupd,      frm941bx15, unclaimday,
                             e_issetup,  e_userid,   e_fname,    e_lname,   efilacctyp, e_agree_07, e_agree_08,
                             e_agree_09, e_agree_10, usrconsent, echgedown, echgedven,  san_upd07,  san_misrev,
                             fixed6510b, save_id});
        },
    .tags =
        [] {
            return Tags{{tag::glmhed, "compnum"}};
        },
};

const TableDef gl::table{
    .name = "GL",
    .schema =
        [] {
            return schemaOf({comp, glnum, gldesc, gltype, glms, glcol, glbal, ytdbal, compmtd, compytd, save_id,
                             oe_compytd, cashcode, inactive});
        },
    .tags =
        [] {
            // Account 4000 of one company and account 4000 of another have separate keys, since
            // comp leads.
            return Tags{{tag::gl, "comp+glnum"}};
        },
    .codes = [] { return CodeUses{renumbered(glnum, {CodeKind::Account})}; },
};

const TableDef afe::table{
    .name = "AFE",
    .schema =
        [] {
            return schemaOf({comp,      afenumber,  afenum,     afedesc,    afelim,     afemonbal, afeytdbal, afebal,
                             workmtd,   workytd,    workltd,    compmtd,    compytd,    compltd,   month,     monthp,
                             oe_afebal, oe_compltd, oe_workltd, oe_compytd, oe_workytd, save_id});
        },
    .tags =
        [] {
            // The second tag leaves out comp and the account, so the rows of one unit stand
            // together whatever their company.
            return Tags{{tag::afe, "comp+afenumber+afenum"}, {tag::lease, "afenumber"}};
        },
    .codes =
        [] {
            // The two names are close but hold different codes: for unit 100 and account 5000,
            // afenumber is 100 and afenum is 5000. With the kinds swapped, a unit's new number
            // would be written into the account column.
            return CodeUses{renumbered(afenumber, {CodeKind::Unit}), renumbered(afenum, {CodeKind::Account})};
        },
};

const TableDef unit::table{
    .name = "UNIT",
    .schema =
        [] {
            return schemaOf({comp,      number,    masunit, name,     lease,     prosp,     city,     st,
                             county,    ccode,     apinum,  status,   budget,    comment1,  comment2, wipercent,
                             crpercent, cepercent, closed,  inactive, notes,     save_id,   crev,     ctax,
                             cexp,      wrev,      wtax,    wexp,     oilmon,    oilytd,    oilltd,   gasmon,
                             gasytd,    gasltd,    omonth,  gmonth,   oe_oilltd, oe_gasltd, totwi,    comrevper,
                             comexpper, ph,        zip,     gasmont,  gasytdt,   oilmont,   oilytdt});
        },
    .tags =
        [] {
            return Tags{{tag::unit, "comp+number"}};
        },
    .codes =
        [] {
            // When unit 100 becomes 200, the row whose number is 100 is changed, but a row whose
            // masunit is 100 still reads 100 afterwards.
            return CodeUses{
                renumbered(number, {CodeKind::Unit}),
                kept(masunit, {CodeKind::Unit}, "a master unit keeps its number when one of its units changes")};
        },
};

const TableDef doi::table{
    .name = "DOI",
    .schema =
        [] {
            return schemaOf({comp,      owner,     lnumber,   cowner,    suspense,  begsusp,   endsusp,
                             netoutdoi, owntype,   orgpre,    dorecchk,  dorecdt,   balpre,    taxsusmon,
                             taxsusytd, taxsusltd, taxrelytd, netsusmon, netsusytd, netsusltd, grevrelytd,
                             expytd,    totexpytd, tax,       rev,       exp,       comment1,  comment2,
                             updexp,    updrev,    sttaxsus,  grssusltd, suspcode,  save_id});
        },
    .tags =
        [] {
            // The tags hold the same parts in a different order: the first lines up the units of
            // one owner, the second the owners of one unit. With owners A and B both in units 1
            // and 2, the first gives A1, A2, B1, B2 and the second 1A, 1B, 2A, 2B.
            return Tags{{tag::doi, "comp+owner+lnumber"}, {tag::doia, "comp+lnumber+owner"}};
        },
    .codes =
        [] {
            return CodeUses{renumbered(owner, {CodeKind::Owner}), renumbered(lnumber, {CodeKind::Unit})};
        },
};

const TableDef doihist::table{
    .name = "DOIHIST",
    .schema =
        [] {
            // stamp is in neither tag, so the rows for one owner in one unit have equal keys, and
            // a reader that needs them in stamp order has to sort them.
            return schemaOf({comp, owner, lnumber, tax, rev, exp, stamp});
        },
    .tags =
        [] {
            return Tags{{tag::doihist, "comp+owner+lnumber"}, {tag::doihista, "comp+lnumber+owner"}};
        },
    .codes =
        [] {
            // The history follows both numbers, so it can still be matched to DOI after a change.
            return CodeUses{renumbered(owner, {CodeKind::Owner}), renumbered(lnumber, {CodeKind::Unit})};
        },
};

const TableDef cust::table{
    .name = "CUST",
    .schema =
        [] {
            return schemaOf(
                {comp,       number,     name,      add1,       add2,       city,       st,         zip,
                 ph,         otherph,    fax,       terms,      code,       fedid,      email,      emailop,
                 directdep,  netout,     prt1099,   prt1099nec, irsname,    fname,      lname,      mi,
                 suffix,     asname,     useaddrv,  useadd1099, add12,      add22,      city2,      st2,
                 zip2,       ph2,        otherph2,  fax2,       foreign1,   foreign2,   province1,  province2,
                 coucode1,   coucode2,   postcode1, postcode2,  opcomment1, opcomment2, balance,    ytdbalance,
                 minwthytd,  minwthmon,  taxwhd,    taxwhdamt,  bwhdamt,    bwhdrate,   comment1,   comment12,
                 comment13,  minckamt,   hasminchk, isonsus,    nonrsttaxg, nonrsttaxn, pasthsttax, nonrtaxgwh,
                 nonrtaxnwh, pasthtaxwh, fedidtype, email_list, inactive,   save_id,    cusacctyp,  cusaccnum,
                 abarounum,  notes,      dopt20,    emailquin,  emailowdet, emailowpnl});
        },
    .tags =
        [] {
            // The number is an owner's, although the table is called CUST. VENDOR, UNIT and PAYREG
            // use the same column name for other kinds of number, so an entry copied from one
            // table to another must have its CodeKind changed.
            return Tags{{tag::cust, "comp+number"}};
        },
    .codes = [] { return CodeUses{renumbered(number, {CodeKind::Owner})}; },
};

const TableDef vendor::table{
    .name = "VENDOR",
    .schema =
        [] {
            return schemaOf({comp,      number,    name,       add1,      add2,       city,     st,        zip,
                             ph,        fax,       otherph,    contact,   email,      fedid,    fedidtype, directdep,
                             exp1099,   certify,   certexp,    prt1099,   prt1099nec, acctnum,  gl,        irsname,
                             fname,     lname,     mi,         asname,    suffix,     terms,    comment,   comment2,
                             comment3,  balance,   ytdbalance, ytd1099r,  ytd1099s,   ytd1099o, ytd1099ap, ytd1099sp,
                             taxwhd,    taxwhdamt, bwhdamt,    bwhdrate,  save_id,    inactive, notes,     venacctyp,
                             venaccnum, abarounum, add12,      add22,     city2,      st2,      zip2,      ph2,
                             fax2,      otherph2,  contact2,   useaddvn,  useadd1099, foreign1, foreign2,  province1,
                             province2, coucode1,  coucode2,   postcode1, postcode2});
        },
    .tags =
        [] {
            return Tags{{tag::vendor, "comp+number"}};
        },
    .codes =
        [] {
            // Inside the lambda gl is this table's own column and not the scope of the GL table,
            // because names are looked up in the vendor scope before talvo. A change of account
            // 5000 to 5100 thus also reaches the vendors whose gl is 5000.
            return CodeUses{renumbered(number, {CodeKind::Vendor}), renumbered(gl, {CodeKind::Account})};
        },
};

const TableDef action::table{
    .name = "ACTION",
    .schema =
        [] {
            return schemaOf({comp, pnum, lnum, type, freq, remarks, nextdate, c_id, save_id});
        },
    .tags =
        [] {
            // nextdate stands without comp, so the actions of all companies run in one date order.
            return Tags{{tag::action, "c_id", candidate}, {tag::actiona, "nextdate"}};
        },
    .codes = [] { return CodeUses{noCode(type, "the kind of action")}; },
};

const TableDef land::table{
    .name = "LAND",
    .schema =
        [] {
            return schemaOf({comp,    pnum,     pname,    lnum,    lname,    status,   state,    county,  section,
                             lowner,  block,    survey,   townsp,  lrange,   adddesc,  ldate,    effdate, expdate,
                             lterm,   termcom,  rentdate, rentamt, shutdate, shutamt,  bonusamt, ytdcost, ltdcost,
                             lnetrev, royoil,   roygas,   oroil,   orgas,    wioil,    wigas,    lgross,  lnet,
                             cogross, conet,    addacres, adddate, unnet,    gropro,   netpro,   addpro,  prodate,
                             counnet, cogropro, conetpro, volume,  lpage,    abstract, comment,  save_id});
        },
    .tags =
        [] {
            return Tags{{tag::land, "comp+pnum+lnum"}};
        },
    .codes =
        [] {
            // Section 12 and owner 12 are alike only in their digits, so the location columns are
            // declared to hold no code. lowner does name a kind but is left alone: when owner 12
            // becomes 30, a land record that says 12 still says 12.
            return CodeUses{noCode(status, "the lease's status"),
                            noCode(section, "part of the legal location"),
                            kept(lowner, {CodeKind::Owner}, "typed on the land record, not looked up among the owners"),
                            noCode(block, "part of the legal location"),
                            noCode(townsp, "part of the legal location"),
                            noCode(lrange, "part of the legal location")};
        },
};

const TableDef ldesc::table{
    .name = "LDESC",
    .schema =
        [] {
            // As with gl in VENDOR, unit is the column here and not the scope of the UNIT table.
            return schemaOf({comp, unit, ldesc});
        },
    .tags =
        [] {
            return Tags{{tag::ldesc, "comp+unit"}};
        },
    .codes = [] { return CodeUses{renumbered(unit, {CodeKind::Unit})}; },
};

const TableDef scanned::table{
    .name = "SCANNED",
    .schema =
        [] {
            return schemaOf({comp, reference, typ, trandt, docnum, docname, notes});
        },
    .tags =
        [] {
            // The documents of one reference stand together, ordered by typ.
            return Tags{{tag::scanned, "comp+reference+typ"}};
        },
    .codes =
        [] {
            // Unlike TRAN, which has the unit in lease, this table may hold a unit's number in
            // reference itself, so a change of any of the four kinds has to look here.
            return CodeUses{
                renumbered(reference, {CodeKind::Owner, CodeKind::Vendor, CodeKind::Employee, CodeKind::Unit})};
        },
};

}  // namespace talvo
