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
            return Tags{{tag::jibhist, "comp+owner+lnumber+ALLTRIM(stamp)"}, {tag::jibhistA, "comp+owner+lnumber"}};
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
};

const TableDef revstub::table{
    .name = "REVSTUB",
    .schema =
        [] {
            return schemaOf({scomp, sowner, sunit, strandate, sproddate, sgldesc, svolume, sprice, sbtu, samount,
                             spercent, sosamount, sclass, stype, snetout, swhold});
        },
};

const TableDef whdinfo::table{
    .name = "WHDINFO",
    .schema =
        [] {
            return schemaOf({scomp, sowner, sunit, strandate, sproddate, sgldesc, svolume, sprice, sbtu, samount,
                             spercent, sosamount, sclass, stype, snetout, swhold, swhddate});
        },
    .tags =
        [] {
            return Tags{{tag::whdinfo, "scomp+sowner"}};
        },
};

const TableDef jibrec::table{
    .name = "JIBREC",
    .schema = [] { return tran::table.schema(); },
};

const TableDef invnum::table{
    .name = "INVNUM",
    .schema = [] { return schemaOf({arcus}); },
    .firstRows = firstRows::invnum,
};

}  // namespace talvo
