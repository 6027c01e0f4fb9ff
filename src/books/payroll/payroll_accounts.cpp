/*
 * Builds the table of payroll kinds from the settings and uses it to tell which kind a ledger
 * posting belongs to. `payrollKinds` pairs each kind's account setting with its quarter and year
 * columns and the descriptions its postings bear; the other functions look kinds up in that table
 * or name them. The lookups return pointers into the caller's vector, which must outlive them and
 * stay unchanged.
 */
#include "books/payroll/payroll_accounts.h"

#include "catalogue/accounts.h"
#include "catalogue/install.h"
#include "catalogue/qtrytd.h"

namespace talvo {
namespace {

// A blank caption leaves just "P/R TOT", since trimming takes the last space. Two kinds with blank
// captions then bear the same description, and `kindOf` can tell them apart by account only.
QString captioned(const Record& install, const Column<QString>& caption)
{
    return ("P/R TOT " + install[caption]).trimmed().toUpper();
}

}  // namespace

std::vector<PayrollKind> payrollKinds(const Record& install)
{
    using namespace qtrytd;
    namespace in = install;
    // Order counts twice. `kindOf` falls back on the earliest kind that shares an account, and
    // `kindName` reads the first description, so the "P/R TOT" one must lead. Descriptions are
    // matched whole and in upper case, so altering a letter here stops postings that bear the old
    // text from matching.
    std::vector<PayrollKind> kinds{
        {in::fedtaxgl, qfedtax, yfedtax, {"P/R TOT FEDERAL TAX", "ADJUSTMENT TO FED. TAX"}},
        {in::empficagl, qempfica, yempfica, {"P/R TOT EMPLOYEE FICA", "ADJUSTMENT TO EMP FICA"}},
        {in::coficagl, qcomfica, ycomfica, {"P/R TOT EMPLOYER FICA", "ADJUSTMENT TO CO. FICA"}},
        {in::empmedgl, qempmed, yempmed, {"P/R TOT EMP'EE MEDICARE", "ADJUSTMENT TO EMP MEDICARE"}},
        {in::comedgl, qcommed, ycommed, {"P/R TOT EMP'ER MEDICARE", "ADJUSTMENT TO CO. MEDICATE"}},
    };
    const std::array<Column<QString>, 5> dedAccounts{in::ded1gl, in::ded2gl, in::ded3gl, in::ded4gl, in::ded5gl};
    const std::array<Column<QString>, 5> dedCaptions{in::hedded1, in::hedded2, in::hedded3, in::hedded4, in::hedded5};
    for (int n = 1; n <= 5; ++n) {
        // The column arrays are indexed from 1 and the local ones from 0: for n = 3, `qded[3]`
        // goes with `dedAccounts[2]`, which is `ded3gl`.
        const auto i = static_cast<size_t>(n - 1);
        kinds.push_back({dedAccounts[i],
                         qded[n],
                         yded[n],
                         {captioned(install, dedCaptions[i]), QString("ADJUSTMENT TO DED%1").arg(n)}});
    }
    kinds.push_back({in::spded1gl, qspded1, yspded1, {captioned(install, in::hedspded1), "ADJUSTMENT TO SPDED1"}});
    kinds.push_back({in::spded2gl, qspded2, yspded2, {captioned(install, in::hedspded2), "ADJUSTMENT TO SPDED2"}});
    kinds.push_back(
        {in::dedpre1gl, qdedpre1, ydedpre1, {captioned(install, in::heddedpre1), "ADJUSTMENT TO DED PRE TAX1"}});
    kinds.push_back({in::dedreim1gl,
                     qreimbrs1,
                     yreimbrs1,
                     {captioned(install, in::hedreimb1), "ADJUSTMENT TO REIMBURSEMENT"},
                     true});
    // Unlike the kinds above, the adjustment text also comes from the caption, so changing the
    // caption changes both descriptions that this kind recognises.
    kinds.push_back(
        {in::dedpre2gl,
         qdedpre2,
         ydedpre2,
         {captioned(install, in::heddedpre2), ("ADJUSTMENT TO " + install[in::heddedpre2]).trimmed().toUpper()}});
    return kinds;
}

// The name must match exactly, case included. `forCompany` matters for "FICA" and "MEDICARE" only,
// choosing the employer's account setting over the employee's. An unknown name, or a kind absent
// from `kinds`, gives null.
const PayrollKind* kindNamed(const std::vector<PayrollKind>& kinds, const QString& name, bool forCompany)
{
    namespace in = install;
    const std::vector<std::pair<QString, Column<QString>>> named{{"FEDTAX", in::fedtaxgl},
                                                                 {"DED1", in::ded1gl},
                                                                 {"DED2", in::ded2gl},
                                                                 {"DED3", in::ded3gl},
                                                                 {"DED4", in::ded4gl},
                                                                 {"DED5", in::ded5gl},
                                                                 {"SPDED1", in::spded1gl},
                                                                 {"SPDED2", in::spded2gl},
                                                                 {"DEDREIM1", in::dedreim1gl},
                                                                 {"DEDPRE1", in::dedpre1gl},
                                                                 {"DEDPRE2", in::dedpre2gl},
                                                                 {"FICA", forCompany ? in::coficagl : in::empficagl},
                                                                 {"MEDICARE", forCompany ? in::comedgl : in::empmedgl}};
    const auto found = std::ranges::find(named, name, &std::pair<QString, Column<QString>>::first);
    if (found == named.end()) return nullptr;
    const auto kind = std::ranges::find_if(
        kinds, [&](const PayrollKind& each) { return each.account.qname() == found->second.qname(); });
    return kind == kinds.end() ? nullptr : &*kind;
}

// "P/R TOT FEDERAL TAX" becomes "FEDERAL TAX", the prefix being 8 characters long. The bare "P/R
// TOT" of a blank caption lacks the final space and is returned whole.
QString kindName(const PayrollKind& kind)
{
    const QString& desc = kind.descriptions.front();
    return desc.startsWith("P/R TOT ") ? desc.mid(8) : desc;
}

QString returnKindName(const PayrollKind& kind)
{
    // The two arrays run in parallel, so a column and its name must keep the same position in
    // both.
    for (size_t at = 0; at < form941TaxColumns.size(); ++at)
        if (form941TaxColumns[at].qname() == kind.account.qname()) return form941TaxNames[at];
    return kindName(kind);
}

std::vector<QString> adjustmentOffsetAccounts(const Record& settings)
{
    return {settings[install::payexpgl], settings[install::coeficagl], settings[install::coemedgl]};
}

const PayrollKind* kindOf(const std::vector<PayrollKind>& kinds, const Record& install, const QString& glnum,
                          const QString& desc)
{
    // A posting without an account is nobody's. Leaving here also keeps it from matching kinds or
    // offset accounts whose setting is blank.
    if (glnum.isEmpty()) return nullptr;
    const QString described = desc.trimmed().toUpper();
    const auto bears = [&](const PayrollKind& kind) {
        return std::ranges::find(kind.descriptions, described) != kind.descriptions.end();
    };
    const PayrollKind* first = nullptr;
    for (const PayrollKind& kind : kinds) {
        if (install[kind.account] != glnum) continue;
        // Account and description together settle it at once. If only the account fits, the first
        // such kind is remembered and the search goes on, since several kinds may share one
        // account.
        if (bears(kind)) return &kind;
        if (!first) first = &kind;
    }
    // The update's and the adjustments' own descriptions tell the kind wherever the posting went: to an account that
    // the settings named before they were changed, or that another kind has taken over since. Only where a single
    // kind bears the description; and an adjustment's other side, which bears its kind's description on an expense
    // account, is nobody's.
    const PayrollKind* borne = nullptr;
    for (const PayrollKind& kind : kinds) {
        if (!bears(kind)) continue;
        // A second bearer makes the description ambiguous, so the account alone decides, and the
        // result is null if no kind has it.
        if (borne) return first;
        // No kind reaching this point has the posting's account. With "P/R TOT FEDERAL TAX" on an
        // account now set for `ded1gl`, `first` is the deduction, but the federal tax kind is
        // borne and wins.
        borne = &kind;
    }
    if (!borne) return first;
    const std::vector<QString> offsets = adjustmentOffsetAccounts(install);
    // Only adjustments can be an offset; a "P/R TOT" posting keeps its kind on whatever account it
    // lies. The offset yields null even where `first` found a kind by account.
    const bool offset = described.startsWith("ADJUSTMENT TO ") &&
                        (std::ranges::find(offsets, glnum) != offsets.end() || !account::isBalanceSheet(glnum));
    return offset ? nullptr : borne;
}

}  // namespace talvo
