/*
 * Maps the fields of three payee forms to elements of a batch document and writes a user's entries
 * back through a PayeeEditor. Each table row ties a label to an element, the parent it is created
 * under and the kind that decides how its text is cleaned. writePayee walks the form's table in
 * order, passing each entry through written before setting it. The changes gather in the editor's
 * copy of the payee, so the last step has to be save or add for them to reach the file.
 */
#include "books/efile/payee_changes.h"

#include "base/decimal.h"
#include "base/text.h"

#include <QRegularExpression>

namespace talvo {
namespace {

using F = PayeeField;

// The initialisers run label, element, parent, kind, width, foreign, domestic; what is left out
// means Text, 25 wide, for either address. So a row ending in 18, true is for a foreign address
// only. The first fourteen rows, down to the zip extension, also begin the nec table: adding or
// removing one among them means changing the count there.
const std::vector<F> misc{{"Identification Number", "TIN", "Payee", F::Number, 9},
                          {"First", "FirstName", "Payee"},
                          {"Initial", "MiddleInitial", "Payee", F::Text, 1},
                          {"Last", "LastName", "Payee"},
                          {"IRS Association Name", "AssociationName", "Payee", F::Text, 40},
                          {"Province", "ForeignStateOrProvince", "Payee", F::Text, 18, true},
                          {"Post Code", "ForeignPostalCode", "Payee", F::Text, 15, true},
                          {"Country Code", "CountryCode", "Payee", F::Country, 2, true},
                          {"Address Line 1", "Addr1", "Payee"},
                          {"Address Line 2", "Addr2", "Payee"},
                          {"City", "City", "Payee"},
                          {"State", "USState", "Payee", F::State, 2, false, true},
                          {"Zip Code", "USZipCode", "Payee", F::Zip, 5, false, true},
                          {"Zip Extension", "USZipExt", "Payee", F::Zip, 4, false, true},
                          {"Rents", "Rents", "ReturnAmountsForm1099MISC", F::Amount},
                          {"Royalties", "Royalties", "ReturnAmountsForm1099MISC", F::Amount},
                          {"Other Income", "OtherIncome", "ReturnAmountsForm1099MISC", F::Amount},
                          {"Federal income tax withheld", "FITWithh", "ReturnAmountsForm1099MISC", F::Amount},
                          {"State tax withheld", "StateTaxWithhOne", "ReturnAmountsForm1099MISC", F::Amount},
                          {"State (Box16)", "StateNameOne", "Form1099MISC", F::State, 2},
                          {"Type of TIN", "TypeOfTIN", "Payee", F::TinType, 1},
                          {"Attorney Proceeds", "GrossAttorneyProc", "ReturnAmountsForm1099MISC", F::Amount},
                          {"Substitute Payments", "SubstitutePymnts", "ReturnAmountsForm1099MISC", F::Amount}};

// Has to stay below misc: objects at namespace scope in one source file are initialised in the
// order of their definitions, and this one copies from that table.
const std::vector<F> nec = [] {
    std::vector<F> fields(misc.begin(), misc.begin() + 14);
    fields.insert(fields.end(), {{"Federal income tax withheld", "FITWithh", "ReturnAmountsForm1099NEC", F::Amount},
                                 {"Nonemployee compensation", "NonEmpComp", "ReturnAmountsForm1099NEC", F::Amount},
                                 {"State tax withheld", "StateTaxWithhOne", "ReturnAmountsForm1099NEC", F::Amount},
                                 {"State (Box 6)", "StateNameOne", "Form1099NEC", F::State, 2},
                                 {"Type of TIN", "TypeOfTIN", "Payee", F::TinType, 1}});
    return fields;
}();

const std::vector<F> w2{{"Identification Number", "TIN", "Payee", F::Number, 11},
                        {"First Name", "FirstName", "Payee", F::Text, 40},
                        {"Initial", "MiddleInitial", "Payee", F::Text, 1},
                        {"Last Name", "LastName", "Payee", F::Text, 40},
                        {"Address Line 1", "Addr1", "Payee", F::Text, 27},
                        {"Address Line 2", "Addr2", "Payee"},
                        {"City", "City", "Payee"},
                        {"State", "USState", "Payee", F::State, 2},
                        {"Zip Code", "USZipCode", "Payee", F::Zip, 5},
                        {"Zip Extension", "USZipExt", "Payee", F::Zip, 4},
                        {"Federal income tax withheld", "FITWithh", "ReturnAmountsFormW2", F::Amount},
                        {"Medicare tax withheld", "MedicareWithh", "ReturnAmountsFormW2", F::Amount},
                        {"Medicare wages and tips", "MedWagesAndTips", "ReturnAmountsFormW2", F::Amount},
                        {"Social security wages", "SocSecWages", "ReturnAmountsFormW2", F::Amount},
                        {"Social security tax withheld", "SocSecWithh", "ReturnAmountsFormW2", F::Amount},
                        {"State income tax", "StateTaxWithhOne", "ReturnAmountsFormW2", F::Amount},
                        {"State wages, tips etc.", "StateWagesTipsEtcOne", "ReturnAmountsFormW2", F::Amount},
                        {"Wages, tips, other compensation", "WagesTipsOtherComp", "ReturnAmountsFormW2", F::Amount},
                        {"State (Box15)", "StateNameOne", "FormW2", F::State, 2}};

// Text that does not parse counts as a default Decimal, not as an error.
Decimal amountOf(const QString& text)
{
    return Decimal::parse(text.trimmed().toStdString()).value_or(Decimal());
}

// The field's kind alone decides the result; an entry longer than field.width is stored whole.
QString written(const PayeeField& field, const QString& typed)
{
    static const QRegularExpression brackets(R"([()\-])");
    static const QRegularExpression blanks(R"([()\- ])");
    // A pasted line break or other control character would reach the batch: it goes as a blank, as the batch's own.
    const QString entry = withoutControlCharacters(typed);
    // An amount gets two decimals, so 12.5 becomes 12.50, and a zero becomes 0.00, which makes
    // setValue remove the element. A Number of 12-3456789 becomes 123456789, but a space inside it
    // stays; a Zip loses its spaces too.
    switch (field.kind) {
    case F::Amount: return amountOf(entry).toString(2);
    case F::Number: return QString(entry).remove(brackets).trimmed();
    case F::Zip: return QString(entry).remove(blanks);
    case F::TinType: return entry.trimmed().toUpper();
    default: return entry.trimmed();
    }
}

}  // namespace

const std::vector<PayeeField>& payeeFields(PayeeForm form)
{
    return form == PayeeForm::Misc ? misc : form == PayeeForm::Nec ? nec : w2;
}

// An amount that is absent or unreadable shows as 0.00, since it goes through amountOf; the other
// kinds show their text.
QString shownValue(const PayeeEditor& editor, const PayeeField& field)
{
    const QString value = editor.value(field.element).value_or(QString()).trimmed();
    return field.kind == F::Amount ? amountOf(value).toString(2) : value;
}

// The comparison is exact: a missing element, or text such as True or 1, counts as domestic.
bool hasForeignAddress(const PayeeEditor& editor)
{
    return editor.value("ForeignAddress") == "true";
}

void writePayee(PayeeEditor& editor, PayeeForm form, PayeeAction action, const QHash<QString, QString>& entries,
                const QDateTime& now)
{
    const bool adding = action == PayeeAction::Add;
    // An added payee is taken as domestic even when its source is foreign, since the foreign
    // elements are cleared from the copy just below.
    const bool foreign = !adding && hasForeignAddress(editor);
    const QString formElement = form == PayeeForm::Misc ? "Form1099MISC" : "Form1099NEC";
    if (adding) {
        // The copy keeps what holds for the whole batch, but not what belonged to the payee it was made from.
        for (const char* own : {"NameSuffix", "ForeignAddress", "ForeignStateOrProvince", "ForeignPostalCode",
                                "CountryCode", "StateIncomeOne"})
            editor.setValue(own, "Payee", {});
    }
    for (const PayeeField& field : payeeFields(form)) {
        // Elements of the other kind of address are passed over, not cleared. For the rest, a key
        // missing from entries reads as an empty string, and setValue then removes the element.
        if ((field.foreign && !foreign) || (field.domestic && foreign)) continue;
        editor.setValue(field.element, field.parent, written(field, entries.value(field.element)));
    }
    // Vendors' 1099-MISC forms state the income on which state tax was withheld, and only then.
    if (form == PayeeForm::Misc) {
        // Removed first, so that an old figure does not outlive a state tax that is now zero. The
        // boxes are read back after the loop and so include the new entries: rents of 1000.00 and
        // royalties of 250.00, with 50.00 of state tax, give 1250.00.
        editor.setValue("StateIncomeOne", "Payee", {});
        Decimal income;
        for (const char* box : {"Royalties", "Rents", "OtherIncome", "GrossAttorneyProc", "SubstitutePymnts"})
            income += amountOf(editor.value(box).value_or(QString()));
        if (!amountOf(editor.value("StateTaxWithhOne").value_or(QString())).isZero())
            editor.setValue("StateIncomeOne", "ReturnAmountsForm1099MISC", income.toString(2));
    }
    if (form == PayeeForm::W2 || !adding) return editor.save();
    // Seconds since midnight, rounded: 01:00:00.600 gives 3601. With the Julian day they replace
    // the account number that came with the copy.
    const int seconds = qRound(now.time().msecsSinceStartOfDay() / 1000.0);
    editor.setValue("AcctNumber", formElement,
                    QString::number(now.date().toJulianDay()) + '-' + QString::number(seconds));
    editor.add(true, now);
}

}  // namespace talvo
