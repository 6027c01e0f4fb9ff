// Forms W-2 of one company and tax year, printed as lines and columns on pre-printed stock (two forms to a laser
// page, or continuous dot-matrix forms) with a subtotal form at the end, and the e-file batch built in the same pass.
//
// The amounts are those of the year's rows that the caller has just rebuilt, the rows its payroll reports print.
// Lines of a form count from 1, columns from 0 after the margin.
#pragma once

#include "books/masters/on_file.h"
#include "books/year_end/form_stock.h"
#include "data/cursor.h"

namespace talvo {

class DataSession;
class OldPrint;

struct W2Run {
    QString mcompnum;
    QString begemp, endemp;  ///< Empty ends are open.
    QString mcode;           ///< The class; empty for all.
    QString mfid, msid;      ///< The federal and state IDs as typed.
    bool paper = true;       ///< "P" of the print mode.
    bool efile = false;      ///< "F".
    FormStock prttype = FormStock::Laser;
    QString filingyear = "2021";
    QString swhattype = "FED";
    std::vector<std::pair<QString, QString>> ostatedata;  ///< Kansas or Idaho's return, in order.

    bool isFederal() const { return swhattype == "FED"; }
};

/// The boxes of one W-2, or the sums of the subtotal form.
struct W2Boxes {
    Decimal wages;  ///< Box 1, and the state wages.
    Decimal fedTax, ssWages, ssTax, medWages, medTax;
    Decimal codeD;   ///< Box 12: the first pre-tax deduction, a retirement plan.
    Decimal codeDD;  ///< Box 12: the employer's health coverage.
    Decimal caf;     ///< Box 14: the second pre-tax deduction.
    Decimal stateTax;

    W2Boxes& operator+=(const W2Boxes& other);
};

/// What the settings say about the boxes.
struct W2Settings {
    bool preTax = false;         ///< The two pre-tax deductions are in use.
    bool stateTax = false;       ///< Special deduction 1 is state income tax.
    bool employeeState = false;  ///< The state line shows the employee's state.
    Decimal ficalim;
    Decimal medicareThreshold;  ///< The wages past which the Additional Medicare tax is withheld.
};

W2Settings w2Settings(DataSession& session);
W2Boxes w2Boxes(const Record& yearTotals, const W2Settings& settings);

/// One employee's form, or with none the alignment sample.
struct W2Employee {
    Record employee;  ///< EMP
    W2Boxes boxes;
};

class W2Printer {
public:
    W2Printer(OldPrint& oprint, const W2Run& run, const CompanyHeading& company, W2Settings settings);

    Alignment align{.mln = 2, .gnskip12 = 0, .gnskip23 = 0, .gnmargin = 4};
    bool answeredAlignment = false;

    void form(const W2Employee& employee);
    void subtotalForm(const W2Boxes& totals);
    /// Two sample forms, and the page out.
    void alignmentPass();

    FormFace face(const W2Employee& employee) const;
    FormFace subtotalFace(const W2Boxes& totals) const;
    W2Employee sample() const;

private:
    bool laser() const { return run_.prttype == FormStock::Laser; }
    void lead();
    void after(int padding);
    void printFace(const FormFace& face);
    void employerBlock(FormFace& face) const;
    QString stateCode(const Record& employee) const;

    OldPrint& oprint_;
    const W2Run& run_;
    const CompanyHeading company_;
    const W2Settings settings_;
    QString cityLine_;
    int forms_ = 0;
    int skipped_ = 0;  ///< Of the top skip, since it was last re-armed.
};

struct W2Result {
    bool stopped = false;       ///< The company heading lacks its state or zip.
    bool makew2backup = false;  ///< The run reached its printing.
    int quantity = 0;           ///< Payees in the batch.
    QString savedBatch;
    QByteArray envelope;  ///< Of the batch, when the run went through.
};

struct W2Services {
    AskAlignment getAlign;
    std::function<void(const QString& path, const QString& email)> review;
};

/// The run over the employees of `yearTotals`, the rows rebuilt for the tax year.
W2Result payw2(OldPrint& oprint, const W2Run& run, const Cursor& yearTotals, const W2Services& services);

}  // namespace talvo
