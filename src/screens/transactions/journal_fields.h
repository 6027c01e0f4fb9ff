// The fields that the screens of G/L entries share: the source, the heading, the inputs of a line and the totals.
#pragma once

#include "books/ledger/production.h"
#include "ui/controls/date_calendar.h"
#include "ui/forms/expression_creator.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

/// Whom a posting concerns: with a type, one of that file; without, any text.
class SourceFields {
public:
    explicit SourceFields(Panel& panel);

    QString reference() const { return hasType() ? onFile.get_validvalue() : freeText.get_value(); }
    /// Shows the field that goes with the type, and empties the other.
    void followType();
    /// Has the type and the lookup narrow a list, and be remembered.
    void addTo(expression_creator& filter);

    txt& type;
    lookup::mastersource& onFile;
    txt& freeText;

private:
    bool hasType() const { return !isBlank(type.get_value()) && type.get_value() != source::balanceForward; }
};

class JournalHeading {
public:
    explicit JournalHeading(Panel& panel);

    void copyTo(Heading& heading) const;
    void show(const Heading& heading);

private:
    Panel& row_;

public:
    Panel& left = row_.column();
    Panel& right = row_.column();
    lookup::company& company = left.add<lookup::company>();
    date_calendar& date = left.add<date_calendar>("Transaction Date");
    txt& docnum = left.add<txt>("Document Number").like(tran::docnum).upper();
    txt& chknum = left.add<txt>("Check Number").like(tran::chknum);
    SourceFields source{right};
};

/// The inputs and grid columns of a line. The account decides which of them apply.
class JournalLine {
public:
    enum class Btu { Without, With };
    JournalLine(invoice_master& form, SourceFields& source, Btu btu);

    /// Another account has been entered, and the production fields have followed it.
    std::function<void(const QString& glnum)> onAccount;

    bool isRevenue() const;
    /// Refuses a line that is neither a debit nor a credit.
    bool confirmSide();
    Sale sale() const;
    /// Takes the amount and, for revenue, the description.
    void take(const Extension& extension);
    /// For `onItemEdit`, ahead of the template's.
    void prepareFor(const Record& line);
    /// All but the side and the production date.
    void clear();

private:
    void accountEntered();
    void unitEntered();
    void enableFor(const QString& glnum);

    invoice_master& form_;
    Panel& row_ = form_.posting().row();
    Panel& left_ = row_.column();
    Panel& middle_ = row_.column();
    Panel& right_ = row_.column();
    QString editedAccount_;
    std::optional<QString> saveUnitNumber_;

public:
    lookup::gl& account;
    txt& cd;
    lookup::unit& unit;
    status& level;
    date_calendar& prodDate;
    txt& prodType;
    txtnumeric& volume;
    txtnumeric& btuFactor;
    txtnumeric& btuVolume;
    txtnumeric& price;
    txt& description;
    cntcalculator& amount;

    /// Under the amount.
    Panel& lastColumn() const { return right_; }
};

struct Sides {
    Decimal debits;
    Decimal credits;
};

/// `sums` and the lines of the document on `form`.
Sides addLines(Sides sums, const invoice_master& form);

struct JournalTotals {
    void show(const Sides& sums, const Decimal& difference);

    Panel& panel;
    txtnumeric& debits = panel.amount("Total Debits");
    txtnumeric& credits = panel.amount("Total Credits");
    txtnumeric& difference = panel.amount("Difference");
};

}  // namespace talvo
