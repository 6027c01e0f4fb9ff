/*
 * Describes the employee record, the payroll registers and totals, the tax rates and the payroll
 * accounts. Each table about employees holds a company and an employee number, though the number
 * goes by enumb, tenumb, treference or number, and each declares it as an employee's so that it
 * follows a change. The tax tables form a group of their own that shares one schema and has no
 * code list.
 */
#include "catalogue/definitions/defining.h"
#include "catalogue/emp.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payaccts.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"

namespace talvo {

const TableDef emp::table{
    .name = "EMP",
    .schema =
        [] {
            return schemaOf({comp,       enumb,     ename,    eadd1,    eadd2,     eadd3,     ecity,      est,
                             ezip,       ph,        esocsec,  edate,    edob,      etermdate, emarital,   eexempts,
                             eaddfed,    fedexempt, ealien,   epaytype, ehourrate, eovrrate,  epayperiod, eclcode,
                             evacbal,    esicbal,   eded,     ededpre1, ededpre2,  reimburs1, ereghrs,    eovrhrs,
                             evachrs,    eholhrs,   esichrs,  eothpay,  espded1,   espded2,   enetpay,    ew2fname,
                             ew2initial, ew2lname,  ecomment, notes,    directdep, eacctyp,   eaccnum,    abarounum,
                             save_id,    d,         ecomfica});
        },
    .tags =
        [] {
            // LEFT(ename,15) keeps only the first fifteen characters, so longer names that begin
            // alike share a key, which is allowed because the tag is not a candidate. The last tag
            // puts the class between company and number, so the employees of one class stand
            // together within a company.
            return Tags{{tag::emp, "comp+enumb"}, {tag::empa, "LEFT(ename,15)"}, {tag::empb, "comp+eclcode+enumb"}};
        },
    .codes =
        [] {
            return CodeUses{renumbered(enumb, {CodeKind::Employee}), noCode(eclcode, "the employee's class")};
        },
};

const TableDef qtrytd::table{
    .name = "QTRYTD",
    .schema =
        [] {
            // The figures come in pairs, a q column followed by its y column, so a new figure
            // needs both.
            return schemaOf({comp,     enumb,    qreghrs,  yreghrs,  qovrhrs,   yovrhrs,   qvachrs,   yvachrs,
                             qholhrs,  yholhrs,  qsichrs,  ysichrs,  qregpay,   yregpay,   qovrpay,   yovrpay,
                             qvacpay,  yvacpay,  qholpay,  yholpay,  qsicpay,   ysicpay,   qothpay,   yothpay,
                             qtotpay,  ytotpay,  qnetpay,  ynetpay,  qempfiwag, yempfiwag, qempmewag, yempmewag,
                             qfedtax,  yfedtax,  qempfica, yempfica, qcomfica,  ycomfica,  qempmed,   yempmed,
                             qcommed,  ycommed,  qded,     yded,     qspded1,   yspded1,   qspded2,   yspded2,
                             qdedpre1, ydedpre1, qdedpre2, ydedpre2, qreimbrs1, yreimbrs1, qaddfed,   yaddfed,
                             qunused,  yunused,  save_id});
        },
    .tags =
        [] {
            return Tags{{tag::qtrytd, "comp+enumb"}};
        },
    .codes = [] { return CodeUses{renumbered(enumb, {CodeKind::Employee})}; },
};

const TableDef paqtrytd::table{
    .name = "PAQTRYTD",
    .schema =
        [] {
            return schemaOf({tcomp,    tenumb,    treghrs, tovrhrs, tvachrs,   tholhrs,   tsichrs, tregpay,
                             tovrpay,  tvacpay,   tholpay, tsicpay, tothpay,   ttotpay,   tfedtax, taddfed,
                             tempfica, tcomfica,  tempmed, tcommed, tempfiwag, tempmewag, tded,    tdedpre1,
                             tdedpre2, treimbrs1, tspded1, tspded2, tnetpay});
        },
    .tags =
        [] {
            // The key has the same parts in the same order as QTRYTD's, under the t names, so a
            // row here can be matched to the totals of the same employee.
            return Tags{{tag::paqtrytd, "tcomp+tenumb"}};
        },
    .codes = [] { return CodeUses{renumbered(tenumb, {CodeKind::Employee})}; },
};

const TableDef paytran::table{
    .name = "PAYTRAN",
    .schema =
        [] {
            return schemaOf({tcomp, treference, tglnum, tgltranamt, tcd, tdesc, ttrandt, upd_stamp});
        },
    .codes =
        [] {
            // Only employees are named here, whereas TRAN's reference admits owners and vendors
            // too.
            return CodeUses{renumbered(treference, {CodeKind::Employee}), renumbered(tglnum, {CodeKind::Account})};
        },
};

const TableDef payhrs::table{
    .name = "PAYHRS",
    .schema =
        [] {
            return schemaOf({comp, enumb, upd_date, reghrs, ovrhrs, vachrs, holhrs, sichrs, regpay, ovrpay, vacpay,
                             holpay, sicpay, othpay, netpay, totpay, empfiwag, empmewag});
        },
    .codes = [] { return CodeUses{renumbered(enumb, {CodeKind::Employee})}; },
};

// The number is an employee's and follows a change; PAYREGAP uses the same column name for a
// vendor's number and keeps it.
const TableDef payreg::table{
    .name = "PAYREG",
    .schema =
        [] {
            return schemaOf({comp, number, name, chkno, ckamt, dirdep, chkprinted});
        },
    .tags =
        [] {
            return Tags{{tag::payreg, "comp+number"}};
        },
    .codes = [] { return CodeUses{renumbered(number, {CodeKind::Employee})}; },
};

const TableDef paytax::table{
    .name = "PAYTAX",
    .schema =
        [] {
            return schemaOf({sover,     stax,      splus,     mover,     mtax,      mplus,    hover,   htax,
                             hplus,     feexmpamt, ficalim,   empfica,   compfica,  empmed,   compmed, medlim,
                             addempmed, empmedwag, feunemlim, feunemtax, stunemlim, stunemtax});
        },
    .firstRows = firstRows::paytax,
};

// The schema member is copied from the table above while this object is initialised. Objects in
// one file are initialised from top to bottom, so paytax::table has to stay above the yearly
// tables. A column added to PAYTAX reaches both of them, and the rows in firstRows::paytax and
// firstRows::paytax2022 have to fit it.
const TableDef paytax::table2021{
    .name = "TAX2021",
    .schema = paytax::table.schema,
    .firstRows = firstRows::paytax,
    .home = Home::ProgramDirectory,
};

// Differs from TAX2021 only in its name and in the rows it begins with.
const TableDef paytax::table2022{
    .name = "TAX2022",
    .schema = paytax::table.schema,
    .firstRows = firstRows::paytax2022,
    .home = Home::ProgramDirectory,
};

const TableDef payaccts::table{
    .name = "PAYACCTS",
    .schema =
        [] {
            return schemaOf({setting, glnum, until, saved});
        },
    .codes =
        [] {
            // The tables that use renumbered have a company column; this one has none, so a row
            // cannot be picked by company. The account is changed in the shared record itself, and
            // the new number then holds for all companies.
            return CodeUses{
                renumberedInPlace(glnum, {CodeKind::Account}, "in the record of the settings, which all share")};
        },
};

}  // namespace talvo
