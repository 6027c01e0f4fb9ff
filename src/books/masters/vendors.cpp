/*
 * Brings the vendors' yearly totals in line with the ledger and answers questions about single
 * vendors. `calcBalances` zeroes the totals, scans one calendar year of accounts payable postings,
 * lets `addToYear` sort each into the totals, and stores the result. `adjustValues` goes the other
 * way and turns edited totals into postings. The two are coupled: the accounts, document types and
 * number endings that `corrections` supplies must be ones that `addToYear` recognises, or the next
 * calculation would lose the edit.
 */
#include "books/masters/vendors.h"

#include "base/dates.h"
#include "books/financials/ledger_pass.h"
#include "books/ledger/posting.h"
#include "books/masters/master_rows.h"
#include "books/masters/vendor_withholding.h"
#include "books/mods/m_invoice.h"
#include "catalogue/accounts.h"
#include "catalogue/apcheck.h"
#include "catalogue/bank.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"

namespace talvo {
namespace {

/// An insurance certificate is warned of from this many days before it expires.
constexpr int warningDays = 4;

// `calcBalances` clears, refills and stores just these. `vendor::balance` is not among them, so a
// recalculation leaves what is owed alone.
const Amounts yearTotals{vendor::ytdbalance, vendor::ytd1099r,  vendor::ytd1099s, vendor::ytd1099o,
                         vendor::ytd1099ap,  vendor::ytd1099sp, vendor::bwhdamt,  vendor::taxwhdamt};

/// The end of an invoice's number says in which box of the 1099 its payments count. Null for none.
const Column<Decimal>* boxOf(const QString& docnum)
{
    // Only the ending is looked at, and case matters. The tests do not overlap: a number such as
    // 1047SP fails the test for S because its last letter is P, and one that ends in a digit has
    // no box.
    if (docnum.endsWith(u'R')) return &vendor::ytd1099r;
    if (docnum.endsWith(u'S')) return &vendor::ytd1099s;
    if (docnum.endsWith(u'O')) return &vendor::ytd1099o;
    if (docnum.endsWith(u'A') || docnum.endsWith(u"AP")) return &vendor::ytd1099ap;
    return docnum.endsWith(u"SP") ? &vendor::ytd1099sp : nullptr;
}

void addToYear(Record& payee, const Record& posting)
{
    const Decimal credit = signedAmount(posting);
    const DocType type = posting[tran::doctype];
    const QString glnum = posting[tran::glnum];
    // The sign is turned because purchases are debits: a debit of 200 comes as -200 and raises the
    // year's purchases by 200, while a credit lowers them.
    if (type == DocType::Invoice || type == DocType::JEC || type == DocType::JED)
        payee.add(vendor::ytdbalance, -credit);
    // These tests do not exclude the box below: tax of 24 withheld on an invoice that ends in R
    // counts as withheld and as rental, so with a payment of 76 the box shows the full 100.
    if (glnum == account::federalWithholding) payee.add(vendor::bwhdamt, credit);
    if (glnum == account::stateWithholding) payee.add(vendor::taxwhdamt, credit);

    // A discount is paid to nobody, so neither it nor its reversal by a void counts.
    const bool isPaid = type == DocType::Payment || type == DocType::FedTaxWithheld ||
                        type == DocType::StateTaxWithheld ||
                        (type == DocType::VoidedCheck && glnum != account::discountIncome);
    if (const Column<Decimal>* box = isPaid ? boxOf(posting[tran::docnum]) : nullptr) payee.add(*box, credit);
}

/// The posting by which one of a vendor's totals is corrected.
struct Correction {
    Column<Decimal> total;
    QString glnum;
    DocType doctype;
    SubCode tran_code1;
    const char* subject;
    // Put at the end of the document number, where `boxOf` finds it; empty for withheld taxes,
    // which `addToYear` knows by account.
    const char* ending;
};

// Withheld taxes go to fixed accounts because the account is what identifies them later. The boxes
// take the account that was chosen, since there the ending decides. The year's purchases have no
// entry, so a change to them is not posted.
std::vector<Correction> corrections(const Adjustment1099& chosen)
{
    using enum SubCode;
    constexpr DocType payment = DocType::Payment;
    return {{vendor::bwhdamt, account::federalWithholding, DocType::FedTaxWithheld, VendorWithholdingAdjustment,
             "Fed. Tax", ""},
            {vendor::taxwhdamt, account::stateWithholding, DocType::StateTaxWithheld, VendorWithholdingAdjustment,
             "St. Tax", ""},
            {vendor::ytd1099s, chosen.serviceGL, payment, ServiceAdjustment, "Service", "-S"},
            {vendor::ytd1099r, chosen.rentalGL, payment, RentalAdjustment, "Rental", "-R"},
            {vendor::ytd1099o, chosen.otherGL, payment, OtherAdjustment, "Other", "-O"},
            {vendor::ytd1099ap, chosen.attyPrcdsGL, payment, AttorneyAdjustment, "Attorney Proceeds", "-AP"},
            {vendor::ytd1099sp, chosen.subPymntsGL, payment, SubstituteAdjustment, "Substitute Payments", "-SP"}};
}

/// Posts `row` for the difference, and its counterpart on accounts payable.
void adjustInTran(Invoice& ledger, Record row, const Decimal& difference)
{
    // The amount is posted without its sign, which the side carries instead. Raising a total from
    // 500 to 650 credits 150 to the correction's account and debits 150 to accounts payable;
    // lowering it swaps the sides.
    const QString cd = difference > 0 ? side::credit : side::debit;
    row.set(tran::tran_code, TranCode::AP).set(tran::typ, source::vendor).set(tran::gltranamt, difference.abs());
    ledger.postRow(row.set(tran::cd, cd));
    // Marked as the offset so that `calcBalances` skips it; counted, it would cancel the
    // correction, as both rows have the same document number.
    ledger.postRow(row.set(tran::cd, side::opposite(cd)).set(tran::glnum, account::payable).set(tran::is_offset, true));
}

}  // namespace

b_Vendors::b_Vendors(DataSession& session)
    : bo(session, {.name = "Vendors",
                   .table = vendor::table,
                   .cPKey = {vendor::comp, vendor::number},
                   .cDefaultTag = vendor::tag::vendor,
                   .cDefaultOrder = {vendor::comp, vendor::number}})
{
}

bool b_Vendors::updateBalance(const QString& comp, const QString& number, const Decimal& amount)
{
    return session().update(vendor::table, vendor::comp == comp && vendor::number == number, [&](Record& payee) {
        payee.add(vendor::balance, amount).add(vendor::ytdbalance, amount);
    }) > 0;
}

Decimal b_Vendors::calcFedWhd(const QString& comp, const QString& number, const Decimal& amount) const
{
    return vendorWithholding(session(), comp, number, amount).federal;
}

Decimal b_Vendors::calcStWhd(const QString& comp, const QString& number, const Decimal& amount) const
{
    return vendorWithholding(session(), comp, number, amount).state;
}

QString b_Vendors::getInsuranceMessage(const QString& comp, const QString& number) const
{
    const std::optional<Record> payee = getRecordObjectByKey({comp, number});
    if (!payee || (*payee)[vendor::certify] != flag::yes) return {};
    const QDate expiry = (*payee)[vendor::certexp];
    const QDate today = session().today();
    const QString who = "Vendor " + (*payee)[vendor::name].trimmed();
    // This comes before the comparisons because an invalid date sorts before any valid one and
    // would be reported as expired.
    if (!expiry.isValid()) return who + " Insurance expire date is blank.";
    if (expiry < today) return who + " Insurance expired on " + dateText(expiry);
    if (expiry == today) return who + " Insurance expires today.";
    // On 10 March a certificate that expires on 14 March is warned of, one that expires on 15
    // March is not.
    return expiry <= today.addDays(warningDays) ? who + " Insurance expires on " + dateText(expiry) : QString();
}

bool b_Vendors::doesCompHaveVendors(const QString& comp) const
{
    return isDuplicate({comp});
}

bool b_Vendors::copySetOfVendor(const QString& fromComp, const QString& toComp)
{
    return copyToCompany(session(), vendor::table, fromComp, toComp,
                         {vendor::ytd1099s, vendor::ytd1099r, vendor::ytd1099o, vendor::balance, vendor::ytdbalance,
                          vendor::taxwhdamt, vendor::bwhdamt});
}

int b_Vendors::deleteVendorForCompany(const QString& comp)
{
    return markDeleted(session(), vendor::table, vendor::comp == comp, true);
}

int b_Vendors::recallVendorForCompany(const QString& comp)
{
    // This is no exact undo: vendors that were deleted singly beforehand come back as well.
    return markDeleted(session(), vendor::table, vendor::comp == comp, false);
}

void b_Vendors::keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo)
{
    // Limits the change to rows whose reference is a vendor; without it, rows of another source
    // with the same number would be renumbered too.
    const Condition namesVendor = tran::typ == source::vendor;
    std::vector<NumberUse> uses{{tran::table, tran::comp, tran::reference, namesVendor},
                                {rtran::table, tran::comp, tran::reference, namesVendor},
                                {bank::table, bank::comp, bank::reference, namesVendor},
                                {apcheck::table, apcheck::ckcomp, apcheck::ckvend},
                                scannedUse(scanned::kind::vendor)};
    std::ranges::copy(convertedRegisterUses(session(), tran::reference, namesVendor), std::back_inserter(uses));
    renumber(session(), {vendor::table, vendor::comp, vendor::number}, uses, comp, oldNo, newNo,
             "Changing in Tran.dbf...");
}

Cursor b_Vendors::calcBalances(const ParamObject& params, bool isFileMaint)
{
    Cursor vendors = session().select(vendor::table, {}, properties().cDefaultOrder);
    const ChartIndex index(vendors, {vendor::comp, vendor::number}, {tran::comp, partyNumber});
    // Chosen before the totals are cleared, since the condition may test one of them.
    const std::vector<bool> chosen = whichMeet(vendors, isFileMaint ? params.where : Condition());
    for (Record& payee : vendors) zeroAmounts(payee, yearTotals);

    // The maintenance form chooses by `params.where` alone, so its run starts from empty ranges.
    // In both cases the dates become the calendar year around `params.date`.
    ParamObject year = isFileMaint ? ParamObject() : params.as(ParamKind::Tran);
    year.begDate = getBegYear(params.date);
    year.endDate = getEndYear(params.date);
    const Condition postings = tran::tran_code == TranCode::AP && tran::is_offset == false && isLive();
    session().scan(tran::table, postings && year.buildWhere(), [&](const Record& posting) {
        if (const int row = index.find(posting); row >= 0 && chosen[row]) addToYear(vendors[row], posting);
    });
    storeBalances(session(), vendor::table, vendors, yearTotals);
    return vendors;
}

void b_Vendors::zeroBalances()
{
    zeroStoredAmounts(session(), vendor::table, {}, yearTotals);
}

void b_Vendors::adjustValues(const Adjustment1099& adjustment, const Record& before, const Record& after)
{
    // One transaction spans all the corrections and is committed only after the last is posted.
    Transaction adjusting{session()};
    Invoice ledger(session());
    for (const Correction& correction : corrections(adjustment)) {
        const Decimal difference = after[correction.total] - before[correction.total];
        if (difference.isZero()) continue;
        Record row = ledger.getNewTran(correction.doctype).set(tran::tran_code1, correction.tran_code1);
        row.set(tran::comp, before[vendor::comp]).set(tran::reference, before[vendor::number]);
        // The date decides which year the correction counts in: one of 31 December 2023 is picked
        // up only by a calculation for 2023.
        row.set(tran::trandt, adjustment.trandt).set(tran::glnum, correction.glnum);
        row.set(tran::desc, QString("Adjustment to Vendor ") + correction.subject);
        adjustInTran(ledger, row.set(tran::docnum, QString("VENDOR-ADJ") + correction.ending), difference);
    }
    adjusting.commit();
}

Cursor b_Vendors::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    // Making the report also stores the fresh totals, with zeros for vendors that the saved
    // condition leaves out.
    ParamObject params = getParamObjectX(session());
    params.where = cSaveWhere;
    const std::vector<ListedFigure> figures{{vendor::ytdbalance, "ytdbal"},
                                            {vendor::ytd1099r, "rental"},
                                            {vendor::ytd1099s, "service"},
                                            {vendor::ytd1099o, "other"}};
    return withCountries(session(), withFreshFigures(session(), rows, calcBalances(params, true), figures, order));
}

}  // namespace talvo
