// The forms that correct a payee's figures of a year: Get loads them, the user types over them, and Save writes what
// differs as rows of history or postings, so that every later calculation gives the typed figures.
//
// Save adjusts the payee that Get loaded. It is refused while a selector shows another one, and it asks when the
// adjustment date lies outside the year that was loaded, in which the adjustment would not count.
#pragma once

#include "ui/screen.h"

namespace talvo {

class adjustment_form : public frm_data {
protected:
    /// `blank` is shown while nothing is loaded.
    adjustment_form(const FormOptions& options, const QString& page, const Record& blank);

    Panel& selectors() { return selectors_; }
    /// A group of amounts, bound to the record under edit, beside the groups before it.
    Panel& group(const QString& caption) { return values_->section(caption); }
    /// A column of the row of groups, in which groups stand one above the other.
    Panel& stack() { return values_->column(); }
    txtnumeric& amount(Panel& panel, const QString& label, const Column<Decimal>& column, bool negative = false);

    /// After the selectors that name the payee, the company first, in the order in which Get checks them: the year,
    /// the date and the Get button.
    void finishSelectors(std::vector<combox*> payee, const QString& getCaption);
    int taxYear() const { return taxYear_->get_value().trimmed().toInt(); }
    QDate adjustmentDate() const { return date_->get_value(); }
    date_calendar& dateField() { return *date_; }
    /// The figures as Get loaded them.
    const Record& loaded() const { return loaded_; }
    /// The keys that Get loaded, in the order of the selectors.
    const QStringList& loadedKeys() const { return loadedKeys_; }

    /// The figures of the year, freshly calculated; none when the payee has no row to adjust.
    virtual std::optional<Record> fetch() = 0;
    /// What is said when there is none.
    virtual QString nothingToAdjust() const = 0;
    /// Writes the differences; throws to refuse.
    virtual void post(const Record& before, const Record& after) = 0;
    virtual void afterGet() {}
    virtual void afterSave() {}
    virtual void saidAdjusted() { dialogs().inform("Adjustments have been made..."); }

    /// Fills the selectors and loads, for a record handed over when the form was opened.
    void getFor(const QStringList& keys);

private:
    void get();
    void saveAdjustment();
    void toIdle();

    Panel& selectors_;
    txt* taxYear_ = nullptr;
    date_calendar* date_ = nullptr;
    Panel* values_ = &body().row();
    std::vector<combox*> payee_;
    std::vector<txtnumeric*> amounts_;
    Record blank_;
    Record loaded_;
    QStringList loadedKeys_;
    int loadedYear_ = 0;
    cmd* save_ = nullptr;
};

}  // namespace talvo
