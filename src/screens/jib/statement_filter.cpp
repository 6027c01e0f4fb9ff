/*
 * Turns the fields of the statement conditions into the parameter structures that the run, the
 * calculation and the sanity check take. The controls are created by the member initialisers in
 * the header, and the constructor then sets them up for one of two uses. parameters() is the
 * central reading of the form, and ranges() is derived from it. The two month fields and the 100%
 * check exist only for a run, so their pointers are null otherwise and forRun_ guards each use.
 */
#include "screens/jib/statement_filter.h"

#include "base/dates.h"

namespace talvo {

StatementFilter::StatementFilter(Panel& body, Use use) : forRun_(use == Use::Run), sides_(body.row())
{
    minCheck_.canBeNegative(false).enableIt(false);
    // The amount can be entered only while the override is ticked. Unticking also resets it to 0,
    // since parameters() reads the field whether it is enabled or not.
    relOWhd_.onChange([this] {
        minCheck_.enableIt(relOWhd_.get_value());
        if (!relOWhd_.get_value()) minCheck_.set_value(0);
    });
    if (forRun_) {
        for (txt* month : {prodMonth_, opMonth_})
            month->picture("99/9999").required().set_value(body.form().today().toString("MM/yyyy"));
        // Leaves before the saving of choices below, which is for the summary only.
        return;
    }
    for (Control* field : std::initializer_list<Control*>{
             &owners_.from, &owners_.to, &units_.from, &units_.to, &begCat_, &endCat_, &doNetOut_, &listBal_, &subtNeg_,
             &perPage_, &minCheck_, &typReport_, &working_, &royalty_, &override_})
        field->bSaveState = true;
}

QString StatementFilter::ownerTypes() const
{
    QString letters;
    if (working_.get_value()) letters += ownerType::working;
    if (royalty_.get_value()) letters += ownerType::royalty;
    if (override_.get_value()) letters += ownerType::overriding;
    // All three kinds ticked give a single blank instead of the letters, while none ticked gives
    // an empty string. The comparison relies on the order of the three lines above; working and
    // royalty alone stay "WR".
    return letters == "WRO" ? " " : letters;
}

RunParameters StatementFilter::parameters() const
{
    // The option buttons count from 1, hence the subtraction below: the initial choice 3 takes
    // types[2], both. This order must match the captions "Revenue", "Expense", "Both" in the
    // header.
    const QStringList types{statementType::revenue, statementType::expenses, statementType::both};
    return {.mcompnum = company_.get_validvalue(),
            .mwro = ownerTypes(),
            .begown = owners_.from.get_validvalue(),
            .endown = owners_.to.get_validvalue(),
            .begunit = units_.from.get_validvalue(),
            .endunit = units_.to.get_validvalue(),
            .begcat = begCat_.get_value(),
            .endcat = endCat_.get_value(),
            .begdate = begDate_.get_value(),
            .enddate = endDate_.get_value(),
            .donetout = doNetOut_.get_value(),
            .listbal = listBal_.get_value(),
            .subtneg = subtNeg_.get_value(),
            .prodmonth = forRun_ ? prodMonth_->get_value() : QString(),
            .opmonth = forRun_ ? opMonth_->get_value() : QString(),
            .stmdate = dateText(stmDate_.get_value()),
            .typreport = types[typReport_.get_value() - 1],
            .perpage = perPage_.get_value(),
            .relowhd = relOWhd_.get_value(),
            .minchkamt = minCheck_.get_value(),
            .mcheckdoistatus = forRun_ && checkDoi_->get_value()};
}

ParamObject StatementFilter::ranges() const
{
    const RunParameters run = parameters();
    // The owner range travels as the reference range, and the date is the form's today, not the
    // statement date entered.
    return {.comp = run.mcompnum,
            .date = sides_.form().today(),
            .begReference = run.begown,
            .endReference = run.endown,
            .begUnit = run.begunit,
            .endUnit = run.endunit};
}

bool StatementFilter::hasDates() const
{
    if (begDate_.get_value().isValid() && endDate_.get_value().isValid()) return true;
    sides_.form().dialogs().warn("Please enter a valid Beginning and Ending date.");
    return false;
}

void StatementFilter::proposeDoiCheck()
{
    // forRun_ is tested first because checkDoi_ is null for the summary.
    if (forRun_ && company_.get_validvalue().isEmpty()) checkDoi_->set_value(true);
}

SanityFilter filterOf(const RunParameters& run)
{
    // Filled by position, so the order must match the fields of SanityFilter; exchanging two
    // values of one type would still compile.
    return {run.mcompnum, run.begown,  run.endown,    run.begunit, run.endunit,
            run.begdate,  run.enddate, run.typreport, run.mwro};
}

}  // namespace talvo
