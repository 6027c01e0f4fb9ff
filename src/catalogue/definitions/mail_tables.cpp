/*
 * Describes the mailing list and three plain address tables; only MAIL has tags, and none of the
 * four has a code list.
 */
#include "catalogue/definitions/defining.h"
#include "catalogue/mail.h"

namespace talvo {

using namespace mail;

const TableDef mail::table{
    .name = "MAIL",
    .schema =
        [] {
            return schemaOf({m_id, name, address, address2, city, state, zip, code, source, datelstprn, dateadded,
                             numofprns, save_id});
        },
    .tags =
        [] {
            // Both keys are folded to upper case, so a search value has to be folded too: Oak Farm
            // in Waco is indexed under OAK FARM and WACO.
            return Tags{{tag::mail, "upper(name)+upper(city)"}, {tag::mailc, "upper(city)+upper(name)"}};
        },
};

const TableDef mail::majors{
    .name = "MAJORS",
    .schema =
        [] {
            return schemaOf({name, address, city, state, zip});
        },
};

const TableDef mail::inquiry{
    .name = "INQUIRY",
    .schema =
        [] {
            return schemaOf({name, address, address2, city, state, zip});
        },
};

const TableDef mail::newlist{
    .name = "NEWLIST",
    .schema =
        [] {
            return schemaOf({name, address, address2, city, state, zip});
        },
};

}  // namespace talvo
