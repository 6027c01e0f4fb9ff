// The steps of the ledger, its registers and the tables of the statement run.
#include "books/upkeep/expand/expand_steps.h"
#include "books/upkeep/repairs/data_helpers.h"

#include "catalogue/apcheck.h"
#include "catalogue/bank.h"
#include "catalogue/install.h"
#include "catalogue/itypes.h"
#include "catalogue/jibhist.h"
#include "catalogue/payregap.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/rtran.h"
#include "catalogue/tran.h"

namespace talvo::expansion {
namespace {

// Decides whether the ledger's descriptions still need their check numbers rewritten. The
// conversion's word that they are done goes before the stored level; after that, a missing
// settings row or level column means yes.
bool isBefore36(const Looking& looking)
{
    const std::optional<Record>& install = looking.context.install;
    if (looking.context.ledgerWidened) return false;
    // Books without any level are older still.
    if (!install || !install->has(install::betaexp)) return true;
    // Level 35 still gets the rewrite, level 36 does not.
    return install->integer(install->schema().at(install::betaexp)) < 36;
}

/// What the ledger gains; the statement run's copy of it gains the same, so that every value fits.
std::vector<Change> tranChanges(bool withDescriptions)
{
    using namespace tran;
    // The two changes for upd_stamp exclude each other. Where op_stamp is a text column and
    // upd_stamp is missing, the column is renamed and so keeps its values; where op_stamp is
    // missing or of another type, an empty upd_stamp is added. Books that already have upd_stamp
    // are touched by neither.
    std::vector<Change> changes{
        addColumns({misc}),
        addColumns({co_amt, wi_amt}),
        addColumns({ctime}),
        {.test = [](const Looking& looking) { return looking.isCharacter("op_stamp") && looking.lacks(upd_stamp); },
         .alter =
             [](Layout& layout) {
                 // The rename comes first, because the replacement looks the column up under its
                 // new name.
                 layout.rename("op_stamp", upd_stamp.qname());
                 layout.replace(upd_stamp.qname(), upd_stamp);
             }},
        {.test = [](const Looking& looking) { return !looking.isCharacter("op_stamp") && looking.lacks(upd_stamp); },
         .alter = [](Layout& layout) { layout.add(upd_stamp); }},
        addColumns({isconvert}),
        widen(chknum, 10),
        widen(desc, 31),
    };
    // Only TRAN has its descriptions rewritten. JIBREC takes the same columns and widths, but its
    // texts stay as they are.
    if (withDescriptions) {
        // This must stay behind the widening of `desc` to 31, so that the longer text has room. It
        // has no alteration of its own, yet its test alone is enough to have the ledger rewritten.
        // The text is read from the new row, not the old one, so it includes what earlier fills of
        // the step made of it.
        changes.push_back({.test = isBefore36, .fill = [](const Record&, Record& row) {
                               const QString description = row[desc];
                               const QString rewritten = withTenDigitCheckNumber(description);
                               if (rewritten != description) row.set(desc, rewritten);
                           }});
    }
    changes.push_back(addColumns({glnumppay}));
    changes.push_back(addColumns({notes}));
    return changes;
}

// The fills take their values from the old record, so lnumber is copied from `unit` as it was
// stored before the rewrite.
Step exJibHist(const Context& context)
{
    using namespace jibhist;
    // Taken once for the whole step, so every row filled by this run carries the same seconds. A
    // run at 10:15:30 gives 36930.
    const int seconds = context.now.time().msecsSinceStartOfDay() / 1000;
    return {.name = "ExJibHist",
            .table = "JIBHIST",
            .status = "Checking JibHist file...",
            .changes = {
                addColumns({lnumber}, [](const Record& old, Record& row) { row.setValue(lnumber, old.value("unit")); }),
                addColumns({erb}, fillWith(erb, "B")),
                addColumns({fedtax, upd_code}),
                // Rows of one update day share its day number, so an old update is still told apart by its day.
                addColumns({stamp},
                           [seconds](const Record& old, Record& row) {
                               // An update day of 1 January 2000 has the day number 2451545, so
                               // with the seconds above the stamp becomes "2451545 36930". Books
                               // without upd_date, and rows where it is blank, get day 0 and thus
                               // share "0 36930".
                               const QDate day = old.has(upd_date) ? old[upd_date] : QDate();
                               const qint64 julian = day.isValid() ? day.toJulianDay() : 0;
                               row.set(stamp, QString::number(julian) + " " + QString::number(seconds));
                           }),
                addColumns({san_date},
                           [](const Record& old, Record& row) {
                               // Without an old update date there is nothing to copy, and san_date
                               // keeps the blank it was added with.
                               if (old.has(upd_date)) row.set(san_date, old[upd_date]);
                           }),
                addColumns({upd_date07}),
                addColumns({rel_date}),
                addColumns({minchktype}),
                addColumns({minchkdate}),
                addColumns({badconv}),
            }};
}

}  // namespace

std::vector<Step> ledgerSteps(const Context& context)
{
    // The tables are created first, because the later steps for JIBREC, ITYPES and PAYREGAP are
    // not optional: run on books without these tables, they would report a missing file and keep
    // the books from being marked. The steps run in the order listed, and none of them stops the
    // next when it fails. LOGTRAN is only created here and has no step for its columns in this
    // list.
    return {
        createStep("CreateJibRecords", "JIBREC", "Checking JIB Records file..."),
        createStep("CreateInvoiceTypes", "ITYPES", "Checking Invoice type file..."),
        createStep("CreateLogFile", "LOGTRAN", "Log file..."),
        createStep("CreatePayregAP", "PAYREGAP", "Payreg A/P file..."),
        {.name = "ExTran", .table = "TRAN", .status = "Checking Tran file...", .changes = tranChanges(true)},
        {.name = "ExJibRec",
         .table = "JIBREC",
         .status = "Checking JIB Records file...",
         .changes = tranChanges(false)},
        {.name = "ExRTran",
         .table = "RTRAN",
         .status = "Checking Recurrent Transaction file...",
         .changes = {addColumns({rtran::opupd}), addColumns({rtran::misc}), addColumns({rtran::ctime})}},
        exJibHist(context),
        seedStep(
            "ExITypes", "ITYPES", "Checking ITypes file...",
            [](const Record& row) { return row[itypes::i_id] == DocType::VoidedCheck; },
            [](Record& row) { row.set(itypes::i_id, DocType::VoidedCheck).set(itypes::i_type, "Voided Check"); }),
        {.name = "ExRevStub",
         .table = "REVSTUB",
         .status = "Checking Revstub...",
         .changes = {addColumns({revstub::sprice}), addColumns({revstub::sbtu})}},
        {.name = "ExRevtotal",
         .table = "REVTOTAL",
         .status = "Checking Revtotal file...",
         .changes = {addColumns({revtotal::dirdep}), widen(revtotal::rchecknum, 10)}},
        {.name = "ExBank",
         .table = "BANK",
         .status = "Checking Bank file...",
         .changes = {widen(bank::chknum, 10), addColumns({bank::ldrop}, fillWith(bank::ldrop, 0))}},
        {.name = "ExPayRegAP",
         .table = "PAYREGAP",
         .status = "Checking PAYREGAP file...",
         .changes = {widen(payregap::chkno, 10)}},
        {.name = "ExAPCheck",
         .table = "APCHECK",
         .status = "Checking APCHECK file...",
         .changes = {widen(apcheck::chkno, 10)}},
        // Books that never had the registers of the earlier edition do without them.
        {.name = "ExARREG_D",
         .table = "ARREG_D",
         .status = "Checking ExARREG_D file...",
         .changes = {addColumns({tran::glnumppay})},
         .optional = true},
        {.name = "ExAPREG_D",
         .table = "APREG_D",
         .status = "Checking ExAPREG_D file...",
         .changes = {addColumns({tran::notes})},
         .optional = true},
    };
}

}  // namespace talvo::expansion
