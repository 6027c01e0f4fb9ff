// The requests for a company's financial statements and ledger listings.
#include "base/dates.h"
#include "books/financials/cash_flow.h"
#include "books/financials/statements.h"
#include "books/financials/trial_balance.h"
#include "books/masters/on_file.h"
#include "books/mods/m_gl.h"
#include "catalogue/accounts.h"
#include "catalogue/tran.h"
#include "screens/bank/bank_fields.h"
#include "screens/financials/financial_report.h"
#include "ui/printing/posting_faults.h"

namespace talvo {
namespace {

/// The ledger, account by account.
class ledger_listing : public financial_report {
protected:
    // Keeps the two ends of the account range and the source filter as members, since selection
    // needs the accounts apart from the filter's expression.
    explicit ledger_listing(const QString& caption) : financial_report({.caption = caption})
    {
        company_.canUse00();
        addPeriod();
        const auto accounts = filter().range<lookup::gl>("G/L Number", tran::glnum);
        begGL_ = &accounts.from;
        endGL_ = &accounts.to;
        // An optional, so that it can be built here, after the account range and before the unit,
        // and not ahead of the constructor's body.
        source_.emplace(filter());
        filter().exact<lookup::unit>(tran::lease).remembered(false);
    }

    /// Its `where` holds all that was asked but the dates.
    ParamObject selection()
    {
        // The accounts are handed over twice, as `begGL` and `endGL` and within `where`, so a
        // report can use either. For all companies no condition on the company is added; for a
        // single one `where` is narrowed to it.
        ParamObject asked = params();
        asked.begGL = begGL_->get_validvalue();
        asked.endGL = endGL_->get_validvalue();
        asked.where = filter().createExpr();
        if (asked.comp != allCompanies) asked.where &= tran::comp == asked.comp;
        return asked;
    }

private:
    lookup::gl* begGL_;
    lookup::gl* endGL_;
    std::optional<SourceFilter> source_;
};

class fin_trialbalance : public ledger_listing {
public:
    fin_trialbalance() : ledger_listing("Print - Trial Balance")
    {
        addLayouts({{"Balances and Activity", "TBAL"},
                    {"Totals Only", "TBAL_Tot"},
                    {"Transaction Detail", "TBAL_Det"},
                    {"Detail with Running Balance", "TBAL_Det_Bal"}});
    }

private:
    // The dates stay out of `where` and travel in the parameters, so the report itself can tell
    // the period from what lies before it.
    Cursor gather(ReportManager&) override
    {
        return getReport_TrialBalance(session(), selection(), excludeInactive_.get_value());
    }

    chk& excludeInactive_ = page().add<chk>("Exclude Inactive Accounts").remembered();
};

class fin_gldetail : public ledger_listing {
public:
    fin_gldetail() : ledger_listing("Print - General Ledger Detail")
    {
        filter().exact<txt1char>("Credit/Debit", tran::cd, "CD ").remembered(false);
        filter().matching<invoice_number>("Document", tran::docnum).remembered(false);
        addLayouts({{"Transaction Detail", "GL_Det"}, {"Totals Only", "GL_Tot"}});
    }

private:
    Cursor gather(ReportManager&) override
    {
        // Unlike the trial balance, this report takes nothing but a condition, so the period has
        // to be joined to it here. Without that the listing would run over all dates.
        const ParamObject asked = selection();
        return getReport_GLDetail(session(), asked.where && within(tran::trandt, asked.begDate, asked.endDate));
    }
};

/// A statement that company "00" consolidates, for which the companies' charts have to agree.
class company_statement : public financial_report {
protected:
    explicit company_statement(const FormOptions& options) : financial_report(options) { company_.canUse00(); }

    // Runs before the report and can call it off. The base has its say first, and a single company
    // needs no further check. For all companies the differences between the charts are shown in a
    // preview, and the user's answer then decides whether the statement is printed.
    bool onBeforeReportIt() override
    {
        if (!financial_report::onBeforeReportIt()) return false;
        if (params().comp != allCompanies) return true;
        Cursor differences = GL(session()).sanity_Consolidated();
        if (differences.empty()) return true;
        // The cursor is moved into the preview and cannot be used after this, so it is tested for
        // being empty first.
        previewReport(Report::of(session().workplace(), "SanFail_Con", std::move(differences)), this);
        return dialogs().ask("Consolidated Sanity check failed.  Do you want to continue?");
    }
};

class fin_balance : public company_statement {
public:
    fin_balance() : company_statement({.caption = "Print - Company Balance Sheet", .layout = "Balance.frx"})
    {
        addEndingDate();
    }

private:
    // A balance sheet stands at one day, so only the ending date is asked for and passed on.
    Cursor gather(ReportManager&) override { return getReport_Balance(session(), params().comp, params().endDate); }
};

class fin_income : public company_statement {
public:
    fin_income() : company_statement({.caption = "Print - Company P&L"})
    {
        addPeriod();
        // The two accounts are only suggestions that can be typed over; gather reads what the
        // fields hold in the end.
        begOffset_ = &page().add<txt>("Beginning Offset G/L").picture("99999").initially(account::expenseOffset);
        endOffset_ = &page().add<txt>("Ending Offset G/L").picture("99999").initially(account::revenueOffset);
        addLayouts({{"Gross and Company Interest", "CoPL"},
                    {"Company Interest Only", "CoPLint"},
                    {"Gross Totals Only", "CoPLgross"},
                    {"Recap by Unit", "CoPLrecap"}});
    }

private:
    // Goes by the layout that was chosen. The recap is gathered by a function of its own and
    // returns early, without the offset accounts and without afterFaults; for all companies it
    // also switches to a layout of its own before the report is made.
    Cursor gather(ReportManager&) override
    {
        ParamObject asked = params();
        if (cReportName == "CoPLrecap.frx") {
            if (asked.comp == allCompanies) cReportName = "CoPLrecap_All.frx";
            return getReport_Income_Recap(session(), asked);
        }
        // `begGL` and `endGL` carry the offset accounts here, not a range to list as in the ledger
        // listings.
        asked.begGL = begOffset_->get_value();
        asked.endGL = endOffset_->get_value();
        return afterFaults(getReport_Income(session(), asked), this);
    }

    txt* begOffset_;
    txt* endOffset_;
};

class fin_income_month : public company_statement {
public:
    fin_income_month() : company_statement({.caption = "Print - Company P&L by Month", .layout = "CoPL_Mon1.frx"})
    {
        addPeriod();
        // Suggests a period from the start of the current year, so that the months of the year so
        // far are on the report.
        begDate_->initially(getBegYear(today()));
    }

private:
    Cursor gather(ReportManager&) override
    {
        const ParamObject asked = params();
        // The company goes by itself and the period as a condition on the transaction date, not as
        // two dates.
        return getReport_IncomeMonth(session(), asked.comp, within(tran::trandt, asked.begDate, asked.endDate));
    }
};

// Built on financial_report directly, so the comparison of the companies' charts in
// company_statement does not run for it, and it does not call canUse00.
class fin_cashflow : public financial_report {
public:
    fin_cashflow() : financial_report({.caption = "Print - Statement of Cash Flows", .layout = "CashFlow.frx"})
    {
        addPeriod();
        page().note("The cash flow code of each account, in the chart of accounts, places it on the statement.");
    }

private:
    Cursor gather(ReportManager&) override { return getReport_CashFlow(session(), params()); }
};

// The names that the forms are loaded by; they must stay the same as those the callers use.
const FormClass<fin_trialbalance> trialBalanceForm{"fin_trialbalance"};
const FormClass<fin_gldetail> detailForm{"fin_gldetail"};
const FormClass<fin_balance> balanceForm{"fin_balance"};
const FormClass<fin_income> incomeForm{"fin_income"};
const FormClass<fin_income_month> monthsForm{"fin_income_month"};
const FormClass<fin_cashflow> cashFlowForm{"fin_cashflow"};

}  // namespace
}  // namespace talvo
