/*
 * Moves a year-end form between two states: idle, with blank figures and Save disabled, and
 * loaded, with a payee's figures open for editing. A derived form adds its selectors and amounts
 * and calls finishSelectors(), which creates the year, date and buttons. get() checks the
 * selectors, calls fetch() and keeps the result twice, as oRecord for editing and as loaded_ for
 * comparison. saveAdjustment() hands both to post() and returns to idle.
 */
#include "screens/year_end/adjustment_form.h"

#include "base/dates.h"

namespace talvo {

adjustment_form::adjustment_form(const FormOptions& options, const QString& page, const Record& blank)
    : frm_data(options), selectors_(body().section(page)), blank_(blank)
{
    oRecord = blank_;
}

void adjustment_form::finishSelectors(std::vector<combox*> payee, const QString& getCaption)
{
    // The order matters later: the first selector keeps its value after a save and the others are
    // cleared.
    payee_ = std::move(payee);
    taxYear_ = &selectors_.add<txt>("Get Data for Year", 4).picture("9999");
    taxYear_->set_value(QString::number(today().year()));
    date_ = &selectors_.add<date_calendar>("Adjustment Date").flagged();
    date_->set_value(QDate(today().year(), 1, 1));
    selectors_.button(getCaption, [this] { get(); });
    save_ = &addButton("Save", [this] { saveAdjustment(); });
    addCloseButton("Cancel");
    toIdle();
}

txtnumeric& adjustment_form::amount(Panel& panel, const QString& label, const Column<Decimal>& column, bool negative)
{
    txtnumeric& field = panel.add<txtnumeric>(label, column, "99999999.99").canBeNegative(negative).editWatch();
    // The first amount added is the one that gets the focus after loading.
    amounts_.push_back(&field);
    return field;
}

void adjustment_form::getFor(const QStringList& keys)
{
    // Stops at the shorter of the two lists, so missing keys leave their selectors as they are and
    // surplus keys are ignored.
    for (size_t index = 0; index < payee_.size() && index < static_cast<size_t>(keys.size()); ++index)
        payee_[index]->set_value(keys[static_cast<qsizetype>(index)]);
    get();
}

void adjustment_form::get()
{
    if (!leaveField()) return;
    QStringList keys;
    for (combox* selector : payee_) {
        if (!selector->formValid()) return;
        if (selector->get_validvalue().isEmpty()) {
            dialogs().warn(selector->cDisplayName() + " not found.");
            selector->mySetFocus();
            return;
        }
        keys << selector->get_validvalue();
    }
    // Text that is not a number gives 0, so an empty year is refused here too.
    if (taxYear() < 1900) {
        dialogs().warn("Enter the year whose figures are to be adjusted.");
        taxYear_->mySetFocus();
        return;
    }
    const std::optional<Record> figures = fetch();
    if (!figures) {
        // Leaving the figures of the last payee on show would let Save adjust them for this one.
        toIdle();
        dialogs().inform(nothingToAdjust());
        return;
    }
    // Both start out equal; typing changes oRecord, while loaded_ keeps the figures from before.
    oRecord = loaded_ = *figures;
    loadedKeys_ = keys;
    loadedYear_ = taxYear();
    // The usual correction is made early in the next year, for the year just closed: it has to be dated in it.
    date_->set_value(QDate(loadedYear_, 1, 1));
    bEditMode = true;
    save_->enableIt(true);
    refreshForm();
    afterGet();
    if (!amounts_.empty()) amounts_.front()->mySetFocus();
}

void adjustment_form::saveAdjustment()
{
    if (!bEditMode || !validateInput()) return;
    for (size_t index = 0; index < payee_.size(); ++index) {
        // get() stores one key for each selector, so the index is valid whenever bEditMode is set.
        if (payee_[index]->get_validvalue() == loadedKeys_[static_cast<qsizetype>(index)]) continue;
        dialogs().warn("The figures shown are those of " + loadedKeys_.join(" ") + ". Press Get to load those of " +
                       payee_[index]->cDisplayName() + " " + payee_[index]->get_validvalue() +
                       " before adjusting them.");
        return;
    }
    const QDate date = adjustmentDate();
    // Both ends belong to the year: for 2023, 01/01/2023 and 12/31/2023 pass without a question
    // and 01/01/2024 asks. The loaded year counts, not the one now typed in the field.
    if ((date < QDate(loadedYear_, 1, 1) || date > QDate(loadedYear_, 12, 31)) &&
        !dialogs().ask("The Adjustment Date " + date.toString("MM/dd/yyyy") + " does not lie in " +
                           QString::number(loadedYear_) + ", whose figures are shown, so the adjustment will not " +
                           "count in that year.  Do you want to continue?",
                       Answer::No))
        return;
    // If post() throws, the lines below are not reached, so the form stays loaded with what the
    // user typed.
    post(loaded_, oRecord);
    saidAdjusted();
    toIdle();
    afterSave();
    if (payee_.size() > 1) {
        // Starts at 1 to keep the company for the next payee.
        for (size_t index = 1; index < payee_.size(); ++index) payee_[index]->clear();
    }
    if (!payee_.empty()) payee_.front()->mySetFocus();
}

void adjustment_form::toIdle()
{
    // With the mode off, saveAdjustment() returns at once, so the cleared keys are not compared.
    bEditMode = false;
    oRecord = blank_;
    loaded_ = Record();
    loadedKeys_.clear();
    if (save_) save_->enableIt(false);
    refreshForm();
}

}  // namespace talvo
