/*
 * Describes six tables whose home is the program directory. None of them has a tag or a code list,
 * so no change of an account, owner or other number is declared to reach them. COUNTRY and KVOP
 * are given first rows; the other four are not.
 */
#include "catalogue/country.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/errors.h"
#include "catalogue/kvop.h"
#include "catalogue/maginfo.h"
#include "catalogue/users.h"
#include "catalogue/wwwdata.h"

namespace talvo {

// A definition without .home takes the default place, as PAYTAX does, so a new table for the
// program directory has to name it.
const TableDef users::table{
    .name = "USERS",
    .schema =
        [] {
            return schemaOf({u_id, computer, log_date, log_time, printer, gl_in, unit_in, vendor_in, owner_in, emp_in,
                             prtlib, lstdatadir, dd, stamp, gl_ad, unit_ad, vendor_ad, owner_ad, emp_ad});
        },
    .home = Home::ProgramDirectory,
};

const TableDef wwwdata::table{
    .name = "WWWDATA",
    .schema =
        [] {
            return schemaOf({ver_path, ver_file, con_test, upd, enh08, enh09, enh10, enh11, enh12, enhyear});
        },
    .home = Home::ProgramDirectory,
};

const TableDef country::table{
    .name = "COUNTRY",
    .schema =
        [] {
            // country is the column here, because the table's own scope is searched before the one
            // around it.
            return schemaOf({code, country});
        },
    .firstRows = firstRows::country,
    .home = Home::ProgramDirectory,
};

const TableDef errors::table{
    .name = "ERRORS",
    .schema =
        [] {
            return schemaOf({date, time, program, errornum, message, badcode});
        },
    .home = Home::ProgramDirectory,
};

const TableDef kvop::table{
    .name = "KVOP",
    .schema =
        [] {
            return schemaOf({title, password, hasentered});
        },
    .firstRows = firstRows::kvop,
    .home = Home::ProgramDirectory,
};

const TableDef maginfo::table{
    .name = "MAGINFO",
    .schema =
        [] {
            return schemaOf({state, form, filename, transform, mailto, due});
        },
    .home = Home::ProgramDirectory,
};

}  // namespace talvo
