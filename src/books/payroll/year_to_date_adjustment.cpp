// A correction of an employee's year-to-date figures: the taxes and deductions become postings, the pay and hours a
// row of differences in the pay history, so that the next rebuild shows what was typed.
#include "base/text.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/tran.h"

namespace talvo {
namespace {

// A total whose change becomes a pair of ledger postings of the same amount, one on the account
// that `liability` names and the opposite one on that of `offset`. Both columns are read from the
// payroll settings, so the accounts are known only once a settings row is at hand.
struct Correction {
    Column<Decimal> total;
    Column<QString> liability;
    Column<QString> offset;
    QString desc;
    // Set where a rise of the total debits the liability account instead of crediting it.
    bool negated = false;
};

/// The name of a deduction: its heading in the settings, when it has one.
QString named(const QString& item, const Record& settings, const Column<QString>& heading)
{
    // A heading of "Dental" turns "Deduction 1" into "Deduction 1 (Dental)"; one of spaces alone
    // counts as none.
    const QString shown = settings[heading].trimmed();
    return shown.isEmpty() ? item : item + " (" + shown + ")";
}

// Built anew for each settings row, since the last description takes its words from there. The
// rebuild hands a posting's account and description to `kindOf` to find its total, so a changed
// text here has to be checked against that too.
std::vector<Correction> corrections(const Record& settings)
{
    using namespace qtrytd;
    namespace in = install;
    return {{yempfica, in::empficagl, in::payexpgl, "Adjustment to Emp Fica"},
            {ycomfica, in::coficagl, in::coeficagl, "Adjustment to Co. Fica"},
            {yempmed, in::empmedgl, in::payexpgl, "Adjustment to Emp Medicare"},
            {ycommed, in::comedgl, in::coemedgl, "Adjustment to Co. Medicate"},
            {yfedtax, in::fedtaxgl, in::payexpgl, "Adjustment to Fed. Tax"},
            {yded[1], in::ded1gl, in::payexpgl, "Adjustment to Ded1"},
            {yded[2], in::ded2gl, in::payexpgl, "Adjustment to Ded2"},
            {yded[3], in::ded3gl, in::payexpgl, "Adjustment to Ded3"},
            {yded[4], in::ded4gl, in::payexpgl, "Adjustment to Ded4"},
            {yded[5], in::ded5gl, in::payexpgl, "Adjustment to Ded5"},
            {yspded1, in::spded1gl, in::payexpgl, "Adjustment to SpDed1"},
            {yspded2, in::spded2gl, in::payexpgl, "Adjustment to SpDed2"},
            {ydedpre1, in::dedpre1gl, in::payexpgl, "Adjustment to Ded Pre Tax1"},
            {yreimbrs1, in::dedreim1gl, in::payexpgl, "Adjustment to Reimbursement", true},
            {ydedpre2, in::dedpre2gl, in::payexpgl, "Adjustment to " + settings[in::heddedpre2]}};
}

/// The year's pay and hours and the column of the pay history that takes their difference.
const std::vector<std::pair<Column<Decimal>, Column<Decimal>>>& historyDifferences()
{
    using namespace qtrytd;
    // These are the same history columns that the rebuild sums into the year. A total added here
    // but not in `historyColumns` would be stored and never shown again.
    static const std::vector<std::pair<Column<Decimal>, Column<Decimal>>> columns{
        {yreghrs, payhrs::reghrs}, {yregpay, payhrs::regpay},     {yovrhrs, payhrs::ovrhrs},
        {yovrpay, payhrs::ovrpay}, {yvachrs, payhrs::vachrs},     {yvacpay, payhrs::vacpay},
        {yholhrs, payhrs::holhrs}, {yholpay, payhrs::holpay},     {ysichrs, payhrs::sichrs},
        {ysicpay, payhrs::sicpay}, {ytotpay, payhrs::totpay},     {yothpay, payhrs::othpay},
        {ynetpay, payhrs::netpay}, {yempfiwag, payhrs::empfiwag}, {yempmewag, payhrs::empmewag}};
    return columns;
}

/// What each correction is called where it is refused.
QString itemOf(const Correction& correction, const Record& settings)
{
    using namespace qtrytd;
    namespace in = install;
    static const std::vector<std::pair<QString, QString>> plain{{yempfica.qname(), "Employee FICA"},
                                                                {ycomfica.qname(), "Company FICA"},
                                                                {yempmed.qname(), "Employee Medicare"},
                                                                {ycommed.qname(), "Company Medicare"},
                                                                {yfedtax.qname(), "Federal Tax"}};
    // Columns are matched by their qualified name, first against the items with fixed names, then
    // against those that can carry a heading.
    for (const auto& [column, item] : plain) {
        if (correction.total.qname() == column) return item;
    }
    const std::vector<std::tuple<Column<Decimal>, QString, Column<QString>>> headed{
        {yded[1], "Deduction 1", in::hedded1},
        {yded[2], "Deduction 2", in::hedded2},
        {yded[3], "Deduction 3", in::hedded3},
        {yded[4], "Deduction 4", in::hedded4},
        {yded[5], "Deduction 5", in::hedded5},
        {yspded1, "Special Deduction 1", in::hedspded1},
        {yspded2, "Special Deduction 2", in::hedspded2},
        {ydedpre1, "Pre-Tax Deduction 1", in::heddedpre1},
        {ydedpre2, "Pre-Tax Deduction 2", in::heddedpre2},
        {yreimbrs1, "Reimbursement", in::hedreimb1}};
    for (const auto& [column, item, heading] : headed) {
        if (correction.total.qname() == column.qname()) return named(item, settings, heading);
    }
    // Reached only by an entry of `corrections` that neither list above names.
    return correction.desc;
}

}  // namespace

// Gives the name of the first changed item, in the order of `corrections`, that lacks one of its
// two accounts, and an empty string when every change can be posted. It writes nothing.
QString b_Employees::unpostableChange(const Record& before, const Record& after)
{
    const Record settings = session().table(install::table).first().value_or(session().table(install::table).blank());
    for (const Correction& correction : corrections(settings)) {
        // A missing account bars only a change of its own item: without one for deduction 3,
        // federal tax can still be corrected.
        if (after[correction.total] == before[correction.total]) continue;
        if (isBlank(settings[correction.liability]) || isBlank(settings[correction.offset]))
            return itemOf(correction, settings);
    }
    return {};
}

// Posts the difference between `after` and `before` rather than the new totals, so `before` must
// hold the figures that the ledger and the history give now; stale ones would shift the result by
// what they are off.
void b_Employees::adjustValues(const QtrYtdAdjustment& adjustment, const Record& before, const Record& after)
{
    // A posting to no account would be read back as another item's by the next rebuild.
    if (const QString item = unpostableChange(before, after); !item.isEmpty())
        throw Error(item + " has no G/L account in the payroll settings, so its change cannot be posted.");
    const Record settings = session().table(install::table).first().value_or(session().table(install::table).blank());
    if (!invoice_) invoice_ = std::make_unique<Invoice>(session());
    // The postings and the history row are committed together, so that taxes are not corrected
    // without the pay they belong to.
    Transaction adjusting{session()};
    for (const Correction& correction : corrections(settings)) {
        Decimal difference = after[correction.total] - before[correction.total];
        if (difference.isZero()) continue;
        // A reimbursement raised from 50 to 70 gives -20 here, hence a debit of 20 on its
        // liability account and a credit on the offset.
        if (correction.negated) difference = -difference;
        Record row = invoice_->getNewTran(DocType::StateTaxWithheld);
        row.set(tran::comp, adjustment.comp).set(tran::reference, adjustment.reference);
        // The rebuild picks postings by this date, so it must lie in the year being corrected, and
        // it decides the quarter as well.
        row.set(tran::trandt, adjustment.trandt).set(tran::desc, correction.desc);
        row.set(tran::gltranamt, difference.abs()).set(tran::docnum, "PAYROLL").set(tran::typ, source::employee);
        row.set(tran::tran_code, TranCode::Payroll).set(tran::tran_code1, SubCode::PayrollAdjustment);
        // Zero was skipped above, so the sign settles the side: federal tax raised from 300 to 320
        // credits the liability with 20, lowered to 290 debits it with 10.
        const QString cd = difference > Decimal() ? side::credit : side::debit;
        // The first side goes out as a copy, because the second reuses `row` and overwrites its
        // account and side.
        invoice_->postRow(Record(row).set(tran::glnum, settings[correction.liability]).set(tran::cd, cd));
        invoice_->postRow(row.set(tran::glnum, settings[correction.offset]).set(tran::cd, side::opposite(cd)));
    }

    const auto& differences = historyDifferences();
    const bool paidOtherwise =
        std::ranges::any_of(differences, [&](const auto& pair) { return after[pair.first] != before[pair.first]; });
    if (paidOtherwise) {
        Table history = session().table(payhrs::table);
        Record row = history.blank();
        row.set(payhrs::comp, before[qtrytd::comp]).set(payhrs::enumb, before[qtrytd::enumb]);
        row.set(payhrs::upd_date, adjustment.trandt);
        // Regular pay corrected from 5,000 to 4,800 is stored as -200, and unchanged columns as 0.
        // Total and net pay are differences of their own, not worked out from the other columns.
        for (const auto& [total, column] : differences) row.set(column, after[total] - before[total]);
        history.append(row);
    }
    adjusting.commit();
}

}  // namespace talvo
