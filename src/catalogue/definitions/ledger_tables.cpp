/*
 * Describes the ledger, bank, A/P check and key tables as constant TableDef values that hold
 * lambdas instead of ready lists. A schema, tag list or code list is built when its lambda is
 * called, so initialising these objects does not read the columns or another table. The tag
 * expressions are FoxPro text over the column names, which the compiler does not check, so a
 * renamed column has to be changed there too. The code lists say, column by column, whether a
 * change of an account, unit, owner, vendor or employee number is carried into the rows.
 */
#include "catalogue/apcheck.h"
#include "catalogue/bank.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/itypes.h"
#include "catalogue/keychg.h"
#include "catalogue/logtran.h"
#include "catalogue/nextkey.h"
#include "catalogue/payregap.h"
#include "catalogue/rtran.h"
#include "catalogue/tran.h"

namespace talvo {

const TableDef tran::table{
    .name = "TRAN",
    .schema =
        [] {
            return schemaOf({tran_id,  inv_id,    offset_id, is_offset, comp,       docnum,     reference,  typ,
                             glnum,    cd,        gltranamt, desc,      lease,      status,     trandt,     inv_date,
                             due_date, dis_date,  dis_amt,   chknum,    doctype,    tran_code,  tran_code1, misc,
                             prod,     produnits, proddt,    uprice,    btu_factor, btu_volume, u_id,       mtime,
                             ctime,    opupd,     co_amt,    wi_amt,    upd_stamp,  isconvert,  fromytd,    fromtran,
                             n_group,  n_balance, notes,     glnumppay});
        },
    .tags =
        [] {
            // Only tran_id is a candidate key, which in FoxPro refuses a second row with the same
            // value; several rows may share an inv_id.
            return Tags{{tag::tran, "tran_id", candidate},
                        {tag::inv, "inv_id"},
                        {tag::reference, "reference"},
                        {tag::trandt, "trandt"}};
        },
    .codes =
        [] {
            // The kinds belong to the column and not to a single row, so a change of an owner, a
            // vendor or an employee number can each reach reference.
            return CodeUses{renumbered(reference, {CodeKind::Owner, CodeKind::Vendor, CodeKind::Employee}),
                            renumbered(glnum, {CodeKind::Account}), renumbered(lease, {CodeKind::Unit}),
                            kept(glnumppay, {CodeKind::Account}, "nothing reads or writes it"),
                            noCode(notes, "a note typed on an invoice")};
        },
};

const TableDef rtran::table{
    .name = "RTRAN",
    .schema =
        [] {
            // Built on TRAN's columns, so a column added there appears here too. The code list is
            // not inherited and needs its own entry for it.
            return tran::table.schema().with({group, dis_days});
        },
    .tags =
        [] {
            return Tags{{tag::rtran, "tran_id", candidate}, {tag::tran, "tran_id"}, {tag::inv, "inv_id"}};
        },
    .codes =
        [] {
            // reference stands in two entries because the kinds part ways: when owner 100 becomes
            // 200 the recurrent row follows, but when employee 100 becomes 200 it keeps 100.
            return CodeUses{renumbered(reference, {CodeKind::Owner, CodeKind::Vendor}),
                            kept(reference, {CodeKind::Employee}, "an employee's change leaves the recurrent entries"),
                            renumbered(glnum, {CodeKind::Account}),
                            renumbered(lease, {CodeKind::Unit}),
                            kept(glnumppay, {CodeKind::Account}, "nothing reads or writes it"),
                            noCode(notes, "a note typed on an invoice")};
        },
};

const TableDef itypes::table{
    .name = "ITYPES",
    .schema =
        [] {
            return schemaOf({i_id, i_type});
        },
    .firstRows = firstRows::itypes,
};

const TableDef logtran::table{
    .name = "LOGTRAN",
    .schema =
        [] {
            return schemaOf({cuser, inv_id, dt, save_id});
        },
    .tags =
        [] {
            return Tags{{tag::logtran, "inv_id", candidate}};
        },
};

const TableDef bank::table{
    .name = "BANK",
    .schema =
        [] {
            return schemaOf({b_id, b_fk_tran, comp, glnum, chknum, typ, reference, cd, gltranamt, trandt, chktype, desc,
                             tran_code, tran_code1, save_id, ldrop});
        },
    .tags =
        [] {
            // SYS(11) turns a date into its Julian day number, so 2451545 is followed by 2451546
            // and text order is date order across months and years. STR(VAL(chknum)) right-aligns
            // the check number in ten places, which puts 99 before 1000; as bare text, 1000 would
            // come first.
            return Tags{{tag::bank, "b_id", candidate},
                        {tag::banka, "comp+glnum+SYS(11,trandt)"},
                        {tag::tran_id, "b_fk_tran"},
                        {tag::report, "comp+glnum+STR(VAL(chknum))+SYS(11,trandt)"}};
        },
    .codes =
        [] {
            return CodeUses{renumbered(reference, {CodeKind::Owner, CodeKind::Vendor, CodeKind::Employee}),
                            renumbered(glnum, {CodeKind::Account})};
        },
};

const TableDef apcheck::table{
    .name = "APCHECK",
    .schema =
        [] {
            return schemaOf({ck_id, ck_fk_inv, ckcomp, ckvend, ckinv, ckamt, ckdsc, ckbwhdamt, cktwhdamt, chkno});
        },
    .tags =
        [] {
            return Tags{{tag::apcheck, "ck_id", candidate},
                        {tag::inv_id, "ck_fk_inv"},
                        {tag::ven_order, "ckcomp+ckvend+ckinv"}};
        },
    .codes = [] { return CodeUses{renumbered(ckvend, {CodeKind::Vendor})}; },
};

const TableDef payregap::table{
    .name = "PAYREGAP",
    .schema =
        [] {
            return schemaOf({comp, number, name, chkno, ckamt});
        },
    .tags =
        [] {
            return Tags{{tag::payregap, "comp+number"}};
        },
    .codes =
        [] {
            return CodeUses{kept(number, {CodeKind::Vendor},
                                 "the register of the last run of A/P checks, emptied when the next one starts")};
        },
};

const TableDef nextkey::table{
    .name = "NEXTKEY",
    .schema =
        [] {
            return schemaOf({tablename, nextkey});
        },
};

const TableDef keychg::table{
    .name = "KEYCHG",
    .schema =
        [] {
            return schemaOf({comp, kind, oldno, newno, changed});
        },
    .codes =
        [] {
            // With 100 changed to 200 and later 200 to 300, the rows stay 100 to 200 and 200 to
            // 300. Carrying the second change into them would make the first row read 100 to 300.
            return CodeUses{noCode(oldno, "the number that a change gave up, as a record of it"),
                            noCode(newno, "the number that a change gave, as a record of it")};
        },
};

}  // namespace talvo
