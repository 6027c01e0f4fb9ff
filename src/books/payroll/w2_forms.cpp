/*
 * Checks, prints and e-files the W-2 forms of one company. payw2() builds a W2Program, whose
 * constructor picks the employees and pairs them with the caller's year rows; go() then checks
 * them, compares the taxes with the rates, asks for the alignment and runs the forms. w2Boxes()
 * turns a year row into box amounts, and printForms() hands the same amounts to W2Printer, to the
 * running subtotal and to the batch. W2Printer counts forms and skipped lines as it goes, so its
 * calls must follow the order in which the forms leave the printer.
 */
#include "books/payroll/w2_forms.h"

#include "base/picture.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/w2_batch.h"
#include "books/year_end/efile_batch.h"
#include "books/year_end/error_list.h"
#include "books/year_end/payee_checks.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytax.h"
#include "catalogue/qtrytd.h"
#include "data/session.h"
#include "data/table_access.h"
#include "output/old_print.h"
#include "outside/installation.h"

#include <map>

namespace talvo {
namespace {

/// What the check says of a number with a control character in it.
const QString unfiled = ": it holds a control character, so it is neither filed nor printed.";

// The lines of a face, and the distance from the top of one form to the top of the next: 2 lines
// ahead of the face, 22 of the face and 9 of padding make 33.
constexpr int formLines = 22;
constexpr int formLength = 33;
// These rates serve only the comparison in warnOfTaxesOffTheRates(), whose message spells them out
// as 6.2%, 1.45% and 0.9%; a change here needs the same change in that text.
const Decimal socialSecurityRate = 0.062_d;
const Decimal medicareRate = 0.0145_d;
const Decimal additionalMedicareRate = 0.009_d;

QString amount11(const Decimal& value)
{
    return str(value, 11, 2);
}

// The replacement runs over the joined line, so a comma inside the city name turns into a blank as
// well as the one set here.
QString employeeCityLine(const Record& e)
{
    return QString(e[emp::ecity].trimmed() + ",  " + e[emp::est] + " " + numberOrNone(e[emp::ezip]).trimmed())
        .replace(',', ' ');
}

}  // namespace

// Adds field by field, so a box added to W2Boxes must be added here too, or the subtotal form
// would leave it out.
W2Boxes& W2Boxes::operator+=(const W2Boxes& other)
{
    wages += other.wages;
    fedTax += other.fedTax;
    ssWages += other.ssWages;
    ssTax += other.ssTax;
    medWages += other.medWages;
    medTax += other.medTax;
    codeD += other.codeD;
    codeDD += other.codeDD;
    caf += other.caf;
    stateTax += other.stateTax;
    return *this;
}

W2Settings w2Settings(DataSession& session)
{
    const Record settings = session.table(install::table).first().value_or(session.table(install::table).blank());
    const Record rates = session.table(paytax::table).first().value_or(session.table(paytax::table).blank());
    return {.preTax = settings[install::usepreded] == "Y",
            .stateTax = settings[install::statetax] == "Y",
            .employeeState = settings[install::useempst],
            .ficalim = rates[paytax::ficalim],
            .medicareThreshold = rates[paytax::empmedwag]};
}

// With pre-tax deductions in use, box 1 is the total pay less both of them, and they show up again
// as code D and CAF: pay of 50,000 with 2,000 and 1,000 gives 47,000, D 2,000 and CAF 1,000. With
// the switch off, box 1 is the full 50,000 and both codes are zero, which keeps them off the form.
// Box 3 is capped at the wage limit, box 5 is not, and the taxes are copied as the row holds them.
W2Boxes w2Boxes(const Record& y, const W2Settings& settings)
{
    using namespace qtrytd;
    const Decimal preTax = settings.preTax ? y[ydedpre1] + y[ydedpre2] : Decimal();
    return {.wages = y[ytotpay] - preTax,
            .fedTax = y[yfedtax],
            .ssWages = std::min(y[yempfiwag], settings.ficalim),
            .ssTax = y[yempfica],
            .medWages = y[yempmewag],
            .medTax = y[yempmed],
            .codeD = settings.preTax ? y[ydedpre1] : Decimal(),
            .codeDD = y[yded[5]],
            .caf = settings.preTax ? y[ydedpre2] : Decimal(),
            .stateTax = y[yspded1]};
}

// ---- The faces

W2Printer::W2Printer(OldPrint& oprint, const W2Run& run, const CompanyHeading& company, W2Settings settings)
    : oprint_(oprint), run_(run), company_(company), settings_(settings),
      cityLine_(company.city.trimmed() + "  " + company.state.trimmed() + " " + numberOrNone(company.zip))
{
}

void W2Printer::employerBlock(FormFace& face) const
{
    face.put(3, 0, numberOrNone(run_.mfid));
    face.put(5, 0, company_.name);
    face.put(6, 0, company_.add1);
    const bool twoLines = !isBlank(company_.add2);
    face.put(7, 0, twoLines ? company_.add2 : cityLine_);
    if (twoLines) face.put(8, 0, cityLine_);
}

QString W2Printer::stateCode(const Record& employee) const
{
    return settings_.employeeState ? employee[emp::est] : company_.state;
}

FormFace W2Printer::face(const W2Employee& payee) const
{
    const Record& e = payee.employee;
    const W2Boxes& b = payee.boxes;
    FormFace face(formLines);
    face.put(1, 17, numberOrNone(e[emp::esocsec]));
    employerBlock(face);
    face.put(3, 45, amount11(b.wages));
    face.put(3, 66, amount11(b.fedTax));
    face.put(5, 45, amount11(b.ssWages));
    face.put(5, 66, amount11(b.ssTax));
    face.put(7, 45, amount11(b.medWages));
    face.put(7, 66, amount11(b.medTax));
    if (!laser()) face.put(11, 0, e[emp::enumb]);
    face.put(13, 0, e[emp::ew2fname].trimmed() + " " + e[emp::ew2initial]);
    face.put(13, 23, e[emp::ew2lname]);
    // Box 12 has its slots one under the other: D in the first, DD in the next free one.
    int slot = 13;
    if (!b.codeD.isZero()) {
        face.put(13, 66, "D   " + amount11(b.codeD).trimmed());
        slot = 15;
    }
    face.put(15, 0, e[emp::eadd1]);
    if (!b.codeD.isZero()) face.put(15, 51, "X");
    if (!b.codeDD.isZero()) face.put(slot, 66, "DD   " + amount11(b.codeDD).trimmed());
    const bool secondLine = e[emp::eadd2].trimmed().size() > 1;
    face.put(16, 0, secondLine ? e[emp::eadd2] : employeeCityLine(e));
    if (secondLine) face.put(17, 0, employeeCityLine(e));
    if (!b.caf.isZero()) face.put(20, 50, "CAF " + str(b.caf, 10, 2).trimmed());
    if (settings_.stateTax) face.put(22, 0, stateCode(e));
    face.put(22, 4, run_.msid);
    if (settings_.stateTax) {
        face.put(22, 23, str(b.wages, 10, 2));
        face.put(22, 36, str(b.stateTax, 9, 2));
    }
    return face;
}

FormFace W2Printer::subtotalFace(const W2Boxes& t) const
{
    FormFace face(formLines);
    employerBlock(face);
    face.put(3, 45, amount11(t.wages));
    face.put(3, 62, amount11(t.fedTax));
    face.put(5, 45, amount11(t.ssWages));
    face.put(5, 62, amount11(t.ssTax));
    face.put(7, 45, amount11(t.medWages));
    face.put(7, 62, amount11(t.medTax));
    face.put(13, 0, "SUB-TOTAL");
    int slot = 13;
    if (!t.codeD.isZero()) {
        face.put(13, 66, "D   " + amount11(t.codeD).trimmed());
        slot = 15;
    }
    if (!t.codeDD.isZero()) face.put(slot, 66, "DD   " + amount11(t.codeDD).trimmed());
    if (!t.caf.isZero()) face.put(19, 50, "CAF " + str(t.caf, 10, 2).trimmed());
    if (settings_.stateTax) face.put(22, 0, company_.state);
    face.put(22, 4, run_.msid);
    face.put(22, settings_.preTax ? 23 : 25, str(t.wages, 10, 2));
    face.put(22, 36, str(t.stateTax, 9, 2));
    return face;
}

// Builds the placeholder as a row of the EMP schema in a cursor of its own, so face() can print it
// like a real employee. Its boxes are zero, so no D, DD or CAF appears on the sample.
W2Employee W2Printer::sample() const
{
    Cursor one(emp::table.schema());
    Record& e = one.append();
    e.set(emp::enumb, "XXXXX").set(emp::esocsec, "XXX-XX-XXXX");
    e.set(emp::ew2fname, "EMPLOYEE").set(emp::ew2initial, "X").set(emp::ew2lname, "NAME");
    e.set(emp::eadd1, "STREET ADDRESS 1").set(emp::eadd2, "STREET ADDRESS 2");
    e.set(emp::ecity, "CITY").set(emp::est, "ST").set(emp::ezip, "99999-9999");
    return {.employee = e, .boxes = {}};
}

// ---- Where the forms lie on the stock

void W2Printer::lead()
{
    // The top skip is not repeated until after() sets skipped_ back at the end of a laser page. On
    // continuous stock nothing sets it back, so it is spent once: if the user raises it from 2 to
    // 4 after a sample, only 2 more lines go out.
    for (; skipped_ < align.mln; ++skipped_) oprint_.line();
    // The second form of a laser page, where forms_ is odd, gets 2 lines plus the chosen gap, a
    // negative gap counting as 0. The first form of a laser page gets only the top skip; a
    // continuous form gets the 2 lines each time.
    if (!laser() || forms_ % 2 == 1) oprint_.blankLines(2 + (laser() ? std::max(align.gnskip12, 0) : 0));
}

void W2Printer::after(int padding)
{
    ++forms_;
    if (laser() && forms_ % 2 == 0) {
        skipped_ = 0;
        // answeredAlignment is still false during the samples, where alignment() closes the print
        // job itself, and in a run without paper; neither sends an eject.
        if (answeredAlignment) oprint_.eject();
        return;
    }
    oprint_.blankLines(padding);
}

void W2Printer::printFace(const FormFace& face)
{
    // The user's margin comes on top of 2 columns for laser or 5 for continuous stock: a margin of
    // 4 makes 6 or 9. Blank lines go out empty, without the margin.
    const int margin = (laser() ? 2 : 5) + align.gnmargin;
    for (const QString& line : face.lines()) oprint_.line(isBlank(line) ? QString() : QString(margin, ' ') + line);
}

// The steps must stay in this order, since lead() reads the form count that after() raises. The
// padding is 33 - 2 - 22 = 9 lines, which after() replaces by the end of the page behind the
// second laser form.
void W2Printer::form(const W2Employee& employee)
{
    lead();
    printFace(face(employee));
    after(formLength - 2 - formLines);
}

// On laser stock this form takes the second place on the page after an odd number of employees,
// and the top of a new page after an even one. It does not go through after(), so it sends no
// eject; printForms() closes the job behind it.
void W2Printer::subtotalForm(const W2Boxes& totals)
{
    lead();
    printFace(subtotalFace(totals));
    if (!laser()) oprint_.blankLines(formLength - 2 - formLines);
    forms_ = 0;
}

// Two forms fill one laser page, and the count returns to 0 so that the real forms start at the
// first place of a page again.
void W2Printer::alignmentPass()
{
    const W2Employee placeholder = sample();
    form(placeholder);
    form(placeholder);
    forms_ = 0;
}

// ---- The run

namespace {

// A company that is not found gets an empty heading, and a blank name becomes "No Name", so the
// check of the filer in go() meets a name in either case.
CompanyHeading headingOf(DataSession& session, const QString& comp)
{
    CompanyHeading company = findCompanyHeading(session, comp).value_or(CompanyHeading());
    if (isBlank(company.name)) company.name = "No Name";
    return company;
}

// Holds one run from selection to result and is good for a single go(), as count_ is added to and
// not set back. The constructor settles employees_ and totals_, so the checks, the tax comparison
// and the printing walk the same people in the same order.
class W2Program {
public:
    W2Program(OldPrint& oprint, const W2Run& run, const Cursor& yearTotals, const W2Services& services)
        : oprint_(oprint), session_(oprint.session()), dialogs_(session_.dialogs()), run_(run), services_(services),
          company_(headingOf(session_, run.mcompnum)), settings_(w2Settings(session_)),
          printer_(oprint, run, company_, settings_)
    {
        for (const Record& row : yearTotals)
            if (row[qtrytd::comp] == run.mcompnum) totals_[row[qtrytd::enumb]] = &row;
        // Numbers are compared as text and both ends are included. An empty first number lets
        // everyone in from the start, as nothing sorts before an empty text.
        const QString end = run.endemp.isEmpty() ? QString("ZZZZZ") : run.endemp;
        // This order, by Social Security number within the company, is also the order of the forms
        // and of the payees in the batch.
        for (const Record& e : session_.select(emp::table, emp::comp == run.mcompnum, {emp::comp, emp::esocsec})) {
            if (e[emp::enumb] < run.begemp || e[emp::enumb] > end) continue;
            if (!run.mcode.isEmpty() && e[emp::eclcode] != run.mcode) continue;
            employees_.push_back(e);
        }
    }

    // The result tells how far the run came: stopped for an incomplete company heading, an empty
    // result when the user declines or nothing is to be printed, and makew2backup alone when the
    // printer setup is cancelled. quantity and envelope are filled only after the forms have gone
    // through.
    W2Result go()
    {
        if (!filerIsComplete(dialogs_, company_.name, company_.state, company_.zip, "W2")) return {.stopped = true};
        const Installation installation(session_.workplace().cProgramDirectory);
        const QString schema =
            run_.efile ? installation.required("efile_batch_schema") : installation.value("efile_batch_schema");
        BatchW2 batch(run_, company_, settings_, schema);
        printer_.align.gnmargin = run_.paper ? 4 : 0;
        if (!checkAndCount()) return {};
        warnOfTaxesOffTheRates();
        if (run_.paper) {
            // One more than the employees' forms, for the subtotal: 12 employees need 13.
            dialogs_.inform("Total " + QString::number(count_ + 1) +
                            " W2 Forms required\n"
                            "Please Insert W-2 Forms in the printer");
            if (!alignment()) return {};
        }
        W2Result result{.makew2backup = true};
        if (!printForms(batch)) return result;
        result.quantity = batch.payees();
        result.envelope = batch.envelope();
        if (run_.efile) {
            try {
                result.savedBatch = saveEnvelope(session_.dataDirectory().path(), result.envelope);
            } catch (const Error& refused) {
                // A folder that this user may not write is his to have mended, not a fault of the program.
                dialogs_.stop("The W-2 e-file batch could not be saved: " + refused.message());
                return result;
            }
            // With a review callback the file lasts only as long as the call, so the callback must
            // be finished with it when it returns; savedBatch is emptied because its file is gone.
            // Without one the file stays and its path is returned.
            if (services_.review) {
                services_.review(result.savedBatch, company_.email.trimmed());
                QFile::remove(result.savedBatch);
                result.savedBatch.clear();
            }
        }
        return result;
    }

private:
    const Record* totalsOf(const Record& e) const
    {
        const auto found = totals_.find(e[emp::enumb]);
        return found == totals_.end() ? nullptr : found->second;
    }

    bool paidInFilingYear(const Record& e) const
    {
        const int year = run_.filingyear.toInt();
        return hasPayrollBetween(session_, run_.mcompnum, e[emp::enumb], QDate(year, 1, 1), QDate(year, 12, 31));
    }

    /// The company's own fields, as the employees' are checked: a number with a control character in it goes out as
    /// none, and for an e-file a text with one goes out with a blank.
    bool checkCompany(SanityErrors& errors) const
    {
        const QString heading = "Company " + run_.mcompnum.trimmed();
        bool ok = true;
        for (const auto& [field, number] : std::vector<std::pair<QString, QString>>{
                 {"Federal ID Number", run_.mfid}, {"Phone", company_.phone}, {"Fax", company_.fax}})
            if (holdsControlCharacter(number)) {
                errors.write(heading + " -- Invalid " + field + unfiled);
                ok = false;
            }
        if (!run_.efile) return ok;
        for (const QString& field : fieldsWithControlCharacters({{"Name", company_.name},
                                                                 {"Address 1", company_.add1},
                                                                 {"Address 2", company_.add2},
                                                                 {"City", company_.city},
                                                                 {"State", company_.state},
                                                                 {"E-mail", company_.email}})) {
            errors.write(heading + " -- Control character in " + field + ", which the e-file gets as a blank.");
            ok = false;
        }
        return ok;
    }

    // Collects the faults of all employees and the company before asking once, so the user sees
    // the whole list and may still go on. False means that he declined or that no form would be
    // printed. count_ rises only for a year row whose pay is not zero, the test that printForms()
    // applies too; the two must stay alike, or the number of forms announced would be wrong.
    bool checkAndCount()
    {
        SanityErrors errors(session_, SanityErrors::formsW2);
        bool ok = true;
        for (const Record& e : employees_) {
            const Record* year = totalsOf(e);
            if (year && (*year)[qtrytd::ytotpay].isZero()) continue;
            // Deleting an employee deletes his row of totals too: one who had no payroll in the year needs no W-2,
            // while the wages of one who had would be missing.
            if (!year && e.isDeleted() && !paidInFilingYear(e)) continue;
            session_.progress().say({}, "Checking Sanity of Employee file : " + e[emp::ename].trimmed());
            // One without totals is listed below and gets no form, so no form is asked for him.
            if (year) ++count_;
            const QString name = e[emp::ename].trimmed();
            const auto fault = [&](bool found, const QString& text) {
                if (!found) return;
                errors.write(name + text);
                ok = false;
            };
            fault(isBlank(e[emp::ew2fname]), " -- Missing W2 First Name");
            fault(isBlank(e[emp::ew2lname]), " -- Missing W2 Last Name");
            fault(isBlank(e[emp::ecity]), " -- Missing City.");
            fault(isBlank(e[emp::est]), " -- Missing State.");
            fault(strippedNumber(e[emp::ezip]).isEmpty() && !holdsControlCharacter(e[emp::ezip]), " -- Missing Zip.");
            fault(holdsControlCharacter(e[emp::ezip]), " -- Invalid Zip" + unfiled);
            // The length test asks for the dashes as well: 123-45-6789 has 11 characters and
            // passes it, while 123456789 has 9 and is listed.
            fault(e[emp::esocsec].trimmed().size() < 11 || !isNineDigitTaxId(e[emp::esocsec]),
                  " -- Incorrect or Missing Social Security Number.");
            fault(!year, " -- QTR & YTD records not found in QTRYTD file.");
            if (run_.efile) {
                const QStringList blanked = fieldsWithControlCharacters({{"W2 First Name", e[emp::ew2fname]},
                                                                         {"W2 Middle Initial", e[emp::ew2initial]},
                                                                         {"W2 Last Name", e[emp::ew2lname]},
                                                                         {"Address 1", e[emp::eadd1]},
                                                                         {"Address 2", e[emp::eadd2]},
                                                                         {"City", e[emp::ecity]},
                                                                         {"State", e[emp::est]}});
                for (const QString& field : blanked)
                    fault(true, " -- Control character in " + field + ", which the e-file gets as a blank.");
            }
        }
        session_.progress().closeStatus();
        // The &= calls checkCompany() even when an employee has already failed; with && the
        // company's faults would then be missing from the list.
        ok &= checkCompany(errors);
        if (!ok) {
            errors.report(oprint_.printers());
            if (!dialogs_.ask("Sanity check failed for Employee file.\nYou should Abort and add missing information "
                              "for Employees.\n**Failure to have data correct can result in fines by I.R.S.\nWould "
                              "you like to continue anyway?"))
                return false;
        }
        if (count_ == 0) {
            dialogs_.inform("Nothing to print for specified conditions");
            return false;
        }
        return true;
    }

    /// An employee's checks of the filing year, as the pay history holds them.
    struct Checks {
        int all = 0;
        int pastThreshold = 0;  ///< Those that withheld the Additional Medicare tax, each truncated to the cent.
    };

    // The rows must come in date order, because the Medicare wages are added up check by check to
    // find those past the threshold. Rows with zero total pay do not count as checks.
    std::map<QString, Checks> checksOfTheYear() const
    {
        const int year = run_.filingyear.toInt();
        std::map<QString, Checks> checks;
        std::map<QString, Decimal> medicareWages;
        for (const Record& paid : session_.select(payhrs::table,
                                                  payhrs::comp == run_.mcompnum &&
                                                      within(payhrs::upd_date, QDate(year, 1, 1), QDate(year, 12, 31)),
                                                  {payhrs::upd_date})) {
            if (paid[payhrs::totpay].isZero()) continue;
            Checks& his = checks[paid[payhrs::enumb]];
            ++his.all;
            Decimal& wages = medicareWages[paid[payhrs::enumb]];
            wages += paid[payhrs::empmewag];
            // The check that crosses the threshold counts too: with a threshold of 200,000 and
            // 195,000 so far, a check of 10,000 brings 205,000 and is counted. One whose Medicare
            // wages are zero or negative is not.
            if (wages > settings_.medicareThreshold && paid[payhrs::empmewag] > Decimal()) ++his.pastThreshold;
        }
        return checks;
    }

    /// Boxes 4 and 6 against what the rates give on boxes 3 and 5, as the Form 941 holds a quarter's taxes: beyond
    /// the rounding of the year's checks, the ledger lacks tax that was withheld, or holds tax that was not.
    void warnOfTaxesOffTheRates()
    {
        const std::map<QString, Checks> checks = checksOfTheYear();
        QStringList found;
        for (const Record& e : employees_) {
            const Record* year = totalsOf(e);
            if (!year || (*year)[qtrytd::ytotpay].isZero()) continue;
            const W2Boxes b = w2Boxes(*year, settings_);
            const auto paid = checks.find(e[emp::enumb]);
            const Checks his = paid == checks.end() ? Checks() : paid->second;
            const Decimal rounding = checksRounding(his.all);
            const Decimal socialSecurity = b.ssWages * socialSecurityRate;
            // Only the part above the threshold bears the extra rate. With a threshold of 200,000,
            // wages of 210,000 give 210,000 x 0.0145 + 10,000 x 0.009 = 3,045 + 90 = 3,135.
            const Decimal over = std::max(b.medWages - settings_.medicareThreshold, Decimal());
            const Decimal medicare = b.medWages * medicareRate + over * additionalMedicareRate;
            const QString name = e[emp::ename].trimmed();
            if ((b.ssTax - socialSecurity).abs() > rounding) {
                found << QString("%1: box 4 shows %2, where 6.2% of the %3 of box 3 is %4.")
                             .arg(name, b.ssTax.grouped(2), b.ssWages.grouped(2), socialSecurity.round(2).grouped(2));
            }
            // Truncating the Additional Medicare tax can lose up to a cent on each check that
            // bears it, so 3 such checks widen the allowance by 0.03.
            if ((b.medTax - medicare).abs() > rounding + Decimal(his.pastThreshold) * 0.01_d) {
                found << QString("%1: box 6 shows %2, where 1.45% of the %3 of box 5, and 0.9% of the %4 of it over "
                                 "%5, are %6.")
                             .arg(name, b.medTax.grouped(2), b.medWages.grouped(2), over.grouped(2),
                                  settings_.medicareThreshold.grouped(2), medicare.round(2).grouped(2));
            }
        }
        if (found.isEmpty()) return;
        dialogs_.warn("The tax withheld on these W-2s differs from what the rates give on their wages by more than the "
                      "rounding of their checks, a cent for each and another for each that withheld the Additional "
                      "Medicare tax:\n\n" +
                      found.join('\n') +
                      "\n\nThe ledger may lack tax that was withheld, or hold it on an account that no payroll "
                      "setting names: look into it before filing.");
    }

    /// The alignment prompt, with two sample forms each time the user asks. False when it is cancelled.
    bool alignment()
    {
        AlignmentPrompt prompt{
            .which = "W2", .values = printer_.align, .asksGap12 = run_.prttype == FormStock::Laser, .asksGap23 = false};
        while (true) {
            const std::optional<AlignmentAnswer> answer = services_.getAlign(prompt);
            if (!answer) return false;
            // The answer goes into the prompt as well, so that the next round starts from the
            // values just tried.
            printer_.align = prompt.values = answer->values;
            if (!answer->printSample) break;
            ++prompt.samplesPrinted;
            if (!oprint_.reSetupPrinter()) continue;
            printer_.alignmentPass();
            oprint_.close();
        }
        // Set only after the last sample, as after() takes it for the sign that full laser pages
        // are to be ejected.
        printer_.answeredAlignment = true;
        return true;
    }

    // An e-file run without paper also sends its forms through printer_, but the printer is
    // neither set up nor closed here. The boxes are worked out once per employee and serve the
    // form, the subtotal and the batch, so the three agree.
    bool printForms(BatchW2& batch)
    {
        if (run_.paper && !oprint_.setupPrinter()) {
            dialogs_.inform("W2 has been canceled.");
            return false;
        }
        W2Boxes totals;
        for (const Record& e : employees_) {
            const Record* year = totalsOf(e);
            if (!year || (*year)[qtrytd::ytotpay].isZero()) continue;
            const W2Employee employee{.employee = e, .boxes = w2Boxes(*year, settings_)};
            printer_.form(employee);
            totals += employee.boxes;
            batch.addPayee(employee);
        }
        printer_.subtotalForm(totals);
        if (run_.paper) oprint_.close();
        return true;
    }

    // Members are initialised in this order: session_ has to exist before dialogs_, company_ and
    // settings_, and the last two before printer_, which is built from them.
    OldPrint& oprint_;
    DataSession& session_;
    Dialogs& dialogs_;
    const W2Run& run_;
    const W2Services& services_;
    CompanyHeading company_;
    W2Settings settings_;
    W2Printer printer_;
    // Points into the caller's yearTotals, which must stay alive and unchanged while this object
    // exists. If an employee number occurs twice there, the later row counts.
    std::map<QString, const Record*> totals_;
    std::vector<Record> employees_;
    int count_ = 0;
};

}  // namespace

// The data folder is tested before the user is asked anything. The W2Program lives for this one
// expression, so the references it keeps to the arguments stay valid for the whole run.
W2Result payw2(OldPrint& oprint, const W2Run& run, const Cursor& yearTotals, const W2Services& services)
{
    refuseIfOnlyRead(oprint.session().dataDirectory());
    return W2Program(oprint, run, yearTotals, services).go();
}

}  // namespace talvo
