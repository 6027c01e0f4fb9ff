/*
 * Prints a single check and its void forms for the G/L or the A/P, through one Writer whose Kind
 * decides the layout, the stub columns, the numbering and the paper feed. write looks up the
 * payee, tests the stub room and the amount, sets up the printer where needed, splits the lines
 * into stubs and asks for consent; the forms themselves are printed only after that.
 * printQuickChecks runs quickchk over a batch and goes by its result to decide what stays.
 */
#include "books/checks/quickchk.h"

#include "base/codes.h"
#include "base/dates.h"
#include "base/picture.h"
#include "books/checks/check_run.h"
#include "books/checks/payable_stub.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/vendor.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

// The picture is 13 characters wide, and the amount columns of the A/P stub are spaced by it: 39 +
// 13 = 52 and 52 + 13 = 65. A wider picture would run them into each other.
constexpr char stubPicture[] = "######,###.##";

enum class Kind { GeneralLedger, Payable };

/// None when the number is not on file.
std::optional<Payee> findPayee(DataSession& session, const QuickCheckPrint& check)
{
    if (isBlank(check.payeeType)) return check.payee;
    const Key key{check.company, check.payee.number};
    if (check.payeeType == source::employee) {
        const std::optional<Record> row = session.table(emp::table).find(emp::tag::emp, key);
        if (!row) return std::nullopt;
        return Payee{check.payee.number, (*row)[emp::ename], (*row)[emp::eadd1], (*row)[emp::eadd2],
                     (*row)[emp::eadd3]};
    }
    // Owners and customers share one table; whatever is neither employee nor vendor is sought
    // there.
    const std::optional<Record> row = check.payeeType == source::vendor
                                          ? session.table(vendor::table).find(vendor::tag::vendor, key)
                                          : session.table(cust::table).find(cust::tag::cust, key);
    return row ? std::optional(domesticPayeeOf(*row)) : std::nullopt;
}

QString payeeInWords(const QuickCheckPrint& check)
{
    if (isBlank(check.payeeType)) return check.payee.name.trimmed();
    const QString kind = check.payeeType == source::vendor     ? "Vendor "
                         : check.payeeType == source::owner    ? "Owner "
                         : check.payeeType == source::customer ? "Company "
                                                               : "Employee ";
    return kind + check.payee.number.trimmed();
}

class Writer {
public:
    Writer(OldPrint& oprint, const QuickCheckPrint& check, Kind kind)
        : oprint_(oprint), dialogs_(oprint.session().dialogs()), check_(check), payable_(kind == Kind::Payable),
          composer_(oprint, check.stock, payable_ ? checkType::payable : checkType::quick)
    {
    }

    QuickCheckResult write()
    {
        const std::optional<Payee> payee = findPayee(oprint_.session(), check_);
        if (!payee) dialogs_.warn(payeeInWords(check_) + " is not on file.  Nothing has been printed.");
        // These tests come before the printer dialog, and the first that fails stops the rest, so
        // the user gets one warning and no paper is used.
        if (!payee || !stubHoldsRows(dialogs_, composer_.rowsPerStub()) ||
            !amountFitsCheck(dialogs_, payeeInWords(check_), check_.amount))
            return QuickCheckResult::Declined;

        if (payable_ || oprint_.printer == noPrinter) {
            dialogs_.inform(QString(doNotLoadChecks) + '\n' + willCountChecks +
                            "\nERRORS if any will be printed to printer!");
            if (!setUpCheckPrinter(composer_, alignmentCheck(), formEnd())) return QuickCheckResult::NoPrinter;
        }
        QStringList rows;
        for (const QuickCheckPrint::Line& line : check_.lines) rows << stubRow(line);
        const std::vector<QStringList> stubs = splitIntoStubs(rows, composer_.rowsPerStub());
        if (!confirmCount(stubs.size())) return QuickCheckResult::Declined;
        print(*payee, stubs);
        return QuickCheckResult::Printed;
    }

private:
    FormEnd formEnd() const { return payable_ ? FormEnd::ByStock : FormEnd::LineFeeds; }

    bool confirmCount(size_t forms)
    {
        const QString whose = payable_ ? "" : " for " + payeeInWords(check_);
        const QString count = "Total Checks required" + whose + " = " + QString::number(forms);
        return dialogs_.show({count + '\n' + wantToContinue, Icon::Question, Buttons::YesNo, "Veldmarsh"}) ==
               Answer::Yes;
    }

    /// The further forms of an A/P check take the next numbers; those of a G/L check repeat its own.
    void print(const Payee& payee, const std::vector<QStringList>& stubs)
    {
        oprint_.reSetupPrinter();
        CheckNumbers numbers(composer_.layout(), check_.number.toLongLong(), 1);
        for (const QStringList& stub : stubs) {
            const bool first = &stub == &stubs.front();
            const qint64 number = numbers.take();
            // Only the first form carries the money; the others are made out for zero, so the
            // amount is paid once.
            CheckForm form = formFor(payee, check_.date, first ? check_.amount : 0, check_.memo);
            form.stub += stub;
            // Set after formFor has built the stub line, which therefore keeps the vendor's number
            // while the face shows the mark.
            if (payable_ && form.amount.isZero()) form.payee.number = voidMark;
            if (payable_ && !first) form.number = padCheckNum(number);
            // FormEnd::LineFeeds never ejects, so a further G/L form needs the page feed here.
            if (!payable_ && !first) oprint_.eject();
            composer_.print(form, formEnd());
        }
        oprint_.close();
    }

    CheckForm formFor(const Payee& payee, QDate date, const Decimal& amount, const QString& memo) const
    {
        CheckForm form{check_.number, dateText(date), amount, payee, memo};
        // These three lines are the heading that CheckLayout::rowsPerStub leaves room for; adding
        // one means changing headingLines there.
        form.stub << payeeStubLine(check_.payeeType, form, stubPicture) << ""
                  << (payable_ ? "     EXPENSE  DESC.         UNIT NUM.   AMOUNT PAID   BACKUP W/H      TAX W/H"
                               : "     EXPENSE ACCT.   DESC.                            UNIT NUM.   AMOUNT PAID");
        return form;
    }

    CheckForm alignmentCheck() const
    {
        CheckForm form = formFor({"00001", "Alignme Vendor", "5000 Payme", "Suite 1", "Anyplace, CA  80000"},
                                 oprint_.session().today(), 0, "1234-567-8");
        // The sample bears the number of the real check, so this mark and the zero amount are what
        // show it to be void.
        form.payee.number = "**VOID**";
        return form;
    }

    QString stubRow(const QuickCheckPrint::Line& line) const
    {
        const auto amount = [](const Decimal& number) { return transform(number, stubPicture); };
        LineText row;
        row.at(6, line.account.trimmed() + '-' + check_.company.trimmed());
        if (!payable_)
            return row.at(22, line.description.left(30)).at(55, line.unit).at(65, amount(line.amount)).text();
        row.at(15, line.description.left(13)).at(29, line.unit);
        // The line's amount is before withholding, so both parts come off here: 1,000.00 with
        // 100.00 backup and 50.00 state prints 850.00, 100.00 and 50.00.
        row.at(39, amount(line.amount - line.backupWithholding - line.stateWithholding));
        return row.at(52, amount(line.backupWithholding)).at(65, amount(line.stateWithholding)).text();
    }

    OldPrint& oprint_;
    Dialogs& dialogs_;
    const QuickCheckPrint& check_;
    // Must stay declared ahead of composer_: members are initialized in the order of their
    // declaration, and composer_ picks its check type by payable_.
    bool payable_;
    CheckComposer composer_;
};

}  // namespace

QuickCheckResult quickchk(OldPrint& oprint, const QuickCheckPrint& check)
{
    return Writer(oprint, check, Kind::GeneralLedger).write();
}

bool printQuickChecks(OldPrint& oprint, CheckStock stock, std::vector<QuickCheckPrint>& batch)
{
    for (auto check = batch.begin(); check != batch.end();) {
        check->stock = stock;
        const QuickCheckResult result = quickchk(oprint, *check);
        if (result == QuickCheckResult::NoPrinter) break;
        // Taking a check out as soon as it is printed keeps the next run from printing it again.
        // Of three checks with the second declined, the first and third go, the second stays and
        // the result is false.
        check = result == QuickCheckResult::Printed ? batch.erase(check) : check + 1;
    }
    return batch.empty();
}

QuickCheckResult apquickchk(OldPrint& oprint, const QuickCheckPrint& check)
{
    return Writer(oprint, check, Kind::Payable).write();
}

}  // namespace talvo
