// The conditions of a statement run. The run and its preliminary summary ask for them alike.
#pragma once

#include "books/statements/jib.h"
#include "books/statements/run_parameters.h"
#include "ui/screen.h"

namespace talvo {

class StatementFilter {
public:
    /// Only the run asks for its months and the 100% check. Only the summary remembers the choices.
    enum class Use { Run, Summary };
    StatementFilter(Panel& body, Use use);

    RunParameters parameters() const;
    /// For `calcJibValues`.
    ParamObject ranges() const;
    /// Says so when one is missing.
    bool hasDates() const;
    /// Ticks the 100% check on a workstation that has made no run yet.
    void proposeDoiCheck();
    /// For further check boxes.
    Panel& choices() const { return choices_; }

private:
    QString ownerTypes() const;

    const bool forRun_;
    Panel& sides_;
    Panel& left_ = sides_.column();
    lookup::company& company_ = left_.section("Company").add<lookup::company>().remembered();
    Range<lookup::owner> owners_ = left_.section("Owner").range<lookup::owner>("Owner");
    Range<lookup::unit> units_ = left_.section("Unit").range<lookup::unit>("Unit");
    Panel& period_ = left_.section("Transaction Date");
    date_calendar& begDate_ = period_.add<date_calendar>("Beginning Date", DefaultDate::None).optional();
    date_calendar& endDate_ = period_.add<date_calendar>("Ending Date", DefaultDate::None).optional();
    Panel& groups_ = left_.section("JIB Expenses");
    txt& begCat_ = groups_.add<txt>("Beginning Group").picture("99").initially("71");
    txt& endCat_ = groups_.add<txt>("Ending Group").picture("99").initially("75");

    Panel& right_ = sides_.column();
    Panel& shown_ = right_.section("Dates to Show");
    txt* prodMonth_ = forRun_ ? &shown_.add<txt>("PRODUCTION MONTH to show on the Checks") : nullptr;
    txt* opMonth_ = forRun_ ? &shown_.add<txt>("OPERATING MONTH to show on Statements") : nullptr;
    date_calendar& stmDate_ = shown_.add<date_calendar>("STATEMENT DATE to show on Statements");
    Panel& choices_ = right_.section("Options");
    chk& doNetOut_ = choices_.add<chk>("Net Out Current Expenses && Prior Balance From Revenue", true);
    chk& listBal_ = choices_.add<chk>("Print Prior Expenses", true);
    chk& subtNeg_ = choices_.add<chk>("Subtract Negative Sales from Check", true);
    chk& perPage_ = choices_.add<chk>("Print One Unit Per Page");
    chk* checkDoi_ = forRun_ ? &choices_.add<chk>("Check DOI Status is Equal to 100%").remembered() : nullptr;
    chk& relOWhd_ = choices_.add<chk>("Override Minimum Check Amount Specified in Owner File");
    txtnumeric& minCheck_ = choices_.row().add<txtnumeric>("MINIMUM CHECK AMOUNT (0= no minimum)", "999999.99");
    Panel& kinds_ = right_.row();
    opt& typReport_ =
        kinds_.section("Statement Type").add<opt>("").options({"Revenue", "Expense", "Both"}).initially(3);
    Panel& types_ = kinds_.section("Print Statements For");
    chk& working_ = types_.add<chk>("Working Interest", true);
    chk& royalty_ = types_.add<chk>("Royalty", true);
    chk& override_ = types_.add<chk>("Override", true);
};

SanityFilter filterOf(const RunParameters& run);

}  // namespace talvo
