// The year-end information returns of one company: Forms 1099-MISC and 1099-NEC with their totals form and Form 1096,
// printed on pre-printed stock, and the e-file batch built in the same pass.
//
// The two forms are one run; `FormKind` holds what differs. The amounts are those that the caller has just
// recalculated for the tax year and hands over in memory, so that both passes of a run see the same figures.
#pragma once

#include "books/year_end/form_stock.h"
#include "catalogue/cust.h"
#include "data/cursor.h"

#include <functional>
#include <optional>

namespace talvo {

class DataSession;
class OldPrint;

enum class Form1099 { Misc, Nec };

/// What differs between the two forms.
struct FormKind {
    Form1099 form;
    QString word;        ///< "1099-MISC", in messages and on the alignment prompt.
    int formsPerPage;    ///< On laser stock.
    int ownerFormLines;  ///< The payee form, from the payer's name on.
    int vendorFormLines;
    int gapAfterOwner;  ///< Blank lines after a payee form that is not the last of its page.
    int gapAfterVendor;
    Column<QString> printFlag;
    QString formElement;  ///< Of the batch: "Form1099MISC".
    QString amountsElement;
    QString agenciesElement;
};

const FormKind& kindOf(Form1099 form);

/// The run's choices, as the forms dialog takes them.
struct Run1099 {
    Form1099 form = Form1099::Misc;
    QString mcompnum;
    QString begown, endown;  ///< Empty ends are open.
    QString begven, endven;
    bool paper = true;       ///< The output holds "P".
    bool efile = false;      ///< It holds "F".
    bool countOnly = false;  ///< Count Forms.
    bool b1096only = false;
    /// The 1096 run that follows a first run: its batch would be the first one again, so it makes none.
    bool followUp = false;
    FormStock prttype = FormStock::Laser;
    QString swhattype = "FED";  ///< Or the state filed for.
    bool snotaxtype = false;    ///< Kansas: no withholding to report.
    /// The elements of the Kansas or Idaho reconciliation record, in order, when the state's return dialog gave one.
    std::vector<std::pair<QString, QString>> ostatedata;
    bool prtacctnum = false;
    QString msid;                      ///< The company's state ID.
    QString mcompid;                   ///< Its federal ID as the dialog shows it.
    Decimal minroyl, minrent, minoth;  ///< 1099-MISC.
    Decimal minwork, minserv;          ///< 1099-NEC.
    QString filingyear = "2021";
    bool is1099correction = false;

    bool isFederal() const { return swhattype == "FED"; }
    /// Oklahoma and New Mexico filings take the owners' interests in wells of that state, and the vendors there.
    bool filtersByState() const { return swhattype == "OK" || swhattype == "NM"; }
    const FormKind& kind() const { return kindOf(form); }
};

/// The year's figures, read once.
struct Year1099 {
    Cursor interests;  ///< DOI rows, by company, owner and unit.
    Cursor owners;     ///< CUST rows with their withholding.
    Cursor vendors;    ///< VENDOR rows with their 1099 totals.
    Cursor units;      ///< UNIT rows, for the state of each well.
};

/// Where a payee's forms go: the 1099 address when it is used, else the first.
struct PayeeAddress {
    QString street1, street2, city, state, zip, province, postcode, coucode;
    bool foreign = false;
    bool secondary = false;
};

PayeeAddress addressOf(const Record& party);

enum class PayeeKind { Owner, Vendor };

/// The boxes of one payee's form. Income boxes hold zero where the form shows nothing.
struct Boxes {
    Decimal royalties;                           ///< Owners, 1099-MISC.
    Decimal rents, other, attorney, substitute;  ///< Vendors, 1099-MISC.
    Decimal nonEmpComp;                          ///< 1099-NEC: owners' working interest, vendors' services.
    Decimal fedWithheld, stateWithheld;
};

/// One owner or vendor that the run reports.
struct Payee1099 {
    PayeeKind kind = PayeeKind::Owner;
    QString number;
    std::optional<Record> record;  ///< None for an owner of the interests who has no owner record.
    Boxes year;                    ///< As the year's figures stand, income below zero counted as zero.
    Boxes boxes;                   ///< As the form shows them.
    QString printFlag = "Y";
    /// The payee's withholding is reported on this run's form rather than on the other one.
    bool withholdingHere = true;

    bool isOwner() const { return kind == PayeeKind::Owner; }
    /// It gets a form: "N" is exempt, and a blank flag is neither.
    bool printed() const { return printFlag == "Y"; }
    /// Tax was withheld that this form reports.
    bool withholds() const { return !year.fedWithheld.isZero() || !year.stateWithheld.isZero(); }
    /// The owner's total that the minimum is held against.
    Decimal ownerTotal(Form1099 form) const { return form == Form1099::Misc ? year.royalties : year.nonEmpComp; }
};

/// Which of the two forms reports a payee's withholding, so that it is credited once and on a form that is filed:
/// the one that he is printed on (flag "Y"), where that is only one; else the 1099-NEC when all his income of the
/// year is of its kinds and there is some, and the 1099-MISC otherwise.
Form1099 withholdingForm(const QString& miscFlag, const QString& necFlag, bool miscIncome, bool necIncome);

/// Owners by number, then vendors by number: those whom the run reports or checks.
std::vector<Payee1099> selectPayees(const Run1099& run, const Year1099& year);

// ---- The run

struct Run1099Result {
    bool stopped = false;         ///< The company heading lacks its state or zip.
    bool b1096only = false;       ///< No 1096 run is to follow.
    bool make1099backup = false;  ///< The run went through all the forms.
    QString savedBatch;           ///< The e-file batch in `wf`, when one was made.
};

struct Run1099Services {
    AskAlignment getAlign;
    /// Takes over a saved batch; without it the batch stays in `wf`.
    std::function<void(const QString& path, const QString& email)> review;
};

/// One run of the print program. A first run that leaves `b1096only` false is followed by the 1096 run, which is the
/// same with `b1096only` set.
Run1099Result own1099(OldPrint& oprint, const Run1099& run, const Year1099& year, const Run1099Services& services);

/// "012021_1099.zip" in the data directory, after the earlier one of that name has moved on to the first free
/// "012021_1099_N.zip".
QString snapshotName(const QString& dataDirectory, const QString& comp, const QString& year);

}  // namespace talvo
