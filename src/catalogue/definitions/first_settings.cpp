// The settings of a new data directory.
#include "catalogue/codes.h"
#include "catalogue/definitions/defining.h"
#include "catalogue/install.h"
#include "catalogue/invoice_subject.h"
#include "catalogue/statement_options.h"

namespace talvo {
namespace {

using namespace install;

// Sets many text columns in one call. It takes only `Column<QString>`, so numbers, dates and
// logical switches go through `row.set` directly. Should a column be listed twice, the later text
// stays.
void setTexts(Record& row, std::initializer_list<std::pair<Column<QString>, QString>> texts)
{
    for (const auto& [column, text] : texts) row.set(column, text);
}

// Gives each deck its descriptions, then sets the options of owner statements and the rates and
// accounts of the taxes withheld on them.
void setStatements(Record& row)
{
    // A posting's status level picks a deck, so each of the eight gets a description for revenue,
    // tax and expense, 24 columns in all. Deck 3 reads "Status 3" in all three. The series count
    // from 1, as the decks do.
    for (int deck = 1; deck <= deckCount; ++deck)
        for (const auto* names : {&revdesc, &taxdesc, &expdesc})
            row.set((*names)[deck], QString("Status %1").arg(deck));

    using enum StatementOption;
    // All the options share one text column. Each pass feeds the text so far back into
    // `withOption`, so the switches add up; an option missing from the list is never turned on
    // here.
    QString options;
    for (const auto option : {RevenueSubtotals, ExpenseGroupSubtotals, ExpenseSubtotals, AccountDescription,
                              UserDescription, NegativeExpenses, MinimumCheckOwners, SuspenseOwners, AlwaysOn})
        options = withOption(options, option, true);
    row.set(opsetup, options).set(oppagesize, 68).set(opstfontsz, 12).set(mxpgprfile, 25);

    // These rates are per cents, 5 and 6.75, unlike the payroll rates of the tax table, which are
    // fractions such as 0.062. The suffix `_d` makes a Decimal of a rate that is not whole.
    row.set(twhdrate, 5).set(nonrrateg, 6.75_d).set(pasthrate, 5).set(nonrraten, 6.75_d);
    setTexts(row, {{ok_nr_gl, "21046"}, {ok_pt_gl, "21047"}, {nm_nr_gl, "21048"}});
}

void setInvoices(Record& row)
{
    row.set(optinvpos, 1).set(invrecord, 1).set(pastduepos, 1);
    setTexts(
        row,
        {
            {arhead, "YY"},
            {pasthead, "NN"},
            {aremsubj, firstInvoiceSubject},
            {arpast[1],
             "This is in regard to your past due account. Currently, your account has an outstanding balance."},
            {arpast[2], "Please remit your past due amount at your earliest opportunity."},
            {arpast[4], "If there is a reason why you haven’t made a payment, please tell us. We may be able to help."},
            {arpast[6],
             "If you’ve simply overlooked your payment, please make a payment today. If you should have any"},
            {arpast[7], "questions or concerns, please don’t hesitate to call."},
            {arpast[8], "We look forward to hearing from you soon."},
        });
}

// Sets the headings of the deductions, the payroll switches and the accounts that payroll uses.
void setPayroll(Record& row)
{
    setTexts(row, {{hedded1, "Ded 1"},
                   {hedded2, "Ded 2"},
                   {hedded3, "Ded 3"},
                   {hedded4, "Ded 4"},
                   {hedded5, "HEALTH ONLY"},
                   {hedspded1, "State Tax"},
                   {hedspded2, "Sp Ded 2"},
                   {heddedpre1, "Pre Tax $"},
                   {heddedpre2, "CAF"},
                   {hedreimb1, "Reimburse"},
                   {hedemp, "Emp Comment"}});
    // These switches are text columns that hold "Y" or "N", not logical ones, so they take `flag`
    // and not `true`.
    for (const auto& on : {statetax, updategl, askpreded, paystub}) row.set(on, flag::yes);
    for (const auto& off : {usepreded, useded5}) row.set(off, flag::no);
    // Account numbers are text, and no two columns here share one. The first five are in the
    // 77000s, the others in the 22000s and 23000s.
    setTexts(row, {{payexpgl, "77100"},  {coeficagl, "77200"}, {coemedgl, "77205"}, {cofutagl, "77210"},
                   {cosutagl, "77211"},  {empficagl, "22100"}, {empmedgl, "22105"}, {coficagl, "22110"},
                   {comedgl, "22115"},   {fedtaxgl, "22120"},  {futagl, "22125"},   {sutagl, "22126"},
                   {ded1gl, "22130"},    {ded2gl, "22140"},    {ded3gl, "22150"},   {ded4gl, "22160"},
                   {ded5gl, "22165"},    {spded1gl, "22170"},  {spded2gl, "22180"}, {dedreim1gl, "23314"},
                   {dedpre1gl, "23334"}, {dedpre2gl, "23344"}});
}

void setOtherSettings(Record& row)
{
    // The last four are switches too, but stored as letters; the switches in the loop below are
    // logical columns.
    setTexts(row, {{pdfexe, "AcroRd32.exe"},
                   {xlsexe, "Excel.exe"},
                   {cfdepexp, "DEPRECIATION EXPENSES"},
                   {cfretearn, "RETAINED EARNINGS"},
                   {glyn, flag::yes},
                   {apkeep, flag::yes},
                   {wflog, flag::no},
                   {emaillib, flag::no}});
    for (const auto& on : {pdfass, editapinv, ltduseall, autocomp, autofill, detintable}) row.set(on, true);
    row.set(prt_normal, 11).set(sptamt, 1).set(sposamt, 1);
}

/// New books need none of the upgrades and repairs that older ones do.
void markUpToDate(Record& row)
{
    // A real date long past, not a null one, fills both conversion dates.
    const QDate never{1900, 1, 1};
    row.set(betaexp, 91).set(enhyear, 2021).set(convdate, never).set(convytd, never).set(defaultco, "01");
    // Each column here is the mark of one upgrade or repair. A mark that is left out keeps its
    // blank value, so a new one must join this list for new books to count as done.
    for (const auto& done : {hasexp00,  hasexp01,  hasexp01a,  hasexp02,  hasexp03,   hasexp04,  hasexp05,  hasexp05a,
                             hasexp06,  hasexp08,  hasexp08a,  hasexp09,  hasexp10,   hasexp11,  hasexp12,  san1099_12,
                             doihist,   balcon08,  fixed6181,  fixed6363, fixed6369,  fixed6393, fixed6395, fixed6504,
                             fixed6510, fixed6553, fixed6553a, fixed7612, fixedapbnk, chked6465})
        row.set(done, true);
}

}  // namespace

// The table gets exactly one row. The five helpers fill the same record in turn, and no column is
// set by two of them, so their order is free. The append must stay last, since it is what puts the
// finished record into the table.
void firstRows::install(Table& table)
{
    Record row = table.blank();
    setStatements(row);
    setInvoices(row);
    setPayroll(row);
    setOtherSettings(row);
    markUpToDate(row);
    table.append(row);
}

}  // namespace talvo
