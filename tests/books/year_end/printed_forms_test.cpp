// The forms as their lines and columns on the stock: each box where the pre-printed form has it.
#include "books/year_end/printed_forms.h"
#include "forms_1099_test.h"

namespace talvo {
namespace {

/// What was printed, by page and line advance.
struct Sheets {
    // `margin` is the number of printed columns left of the form's column 0: 10 on laser stock, 12
    // on dot-matrix. A test that only searches whole lines can pass 0.
    Sheets(OldPrint& oprint, int margin) : margin(margin)
    {
        // Form feeds part the pages and newlines the lines, so a line's index in its page is its
        // advance, counted from 0.
        for (const QString& page : oprint.out().text().split('\f')) pages.push_back(page.split('\n'));
    }

    /// The text at a line advance and column of the form, `length` long.
    QString at(int page, int advance, int column, int length) const
    {
        // Pages count from 1, and one that was not printed throws here.
        const QStringList& lines = pages.at(page - 1);
        // Past the last line the text is null, and a line that ends early gives fewer than
        // `length` characters, so neither matches a full box text.
        return advance < lines.size() ? lines[advance].mid(margin + column, length) : QString();
    }
    /// The advances of the lines that hold `text`.
    std::vector<int> advancesOf(const QString& text, int page = 1) const
    {
        std::vector<int> found;
        const QStringList& lines = pages.at(page - 1);
        for (int advance = 0; advance < lines.size(); ++advance)
            if (lines[advance].contains(text)) found.push_back(advance);
        return found;
    }

    int margin;
    std::vector<QStringList> pages;
};

// A text expected on a form, placed by the form's own lines, counted from 1, and columns, without
// margin or top skip.
struct Box {
    int line;
    int column;  ///< On laser stock.
    QString text;
    bool moves = true;  ///< Five columns to the left on dot-matrix stock.
};

// Each test starts with one owner, 00010, and one vendor, 00100, prints into `oprint` and reads
// the text back through Sheets. Before printing afresh a test empties oprint.out(), or page 1
// would still be that of the earlier printing.
class PrintedFormsTest : public Forms1099Test {
protected:
    PrintedFormsTest()
    {
        addPayee(cust::table, "00010");
        addPayee(vendor::table, "00100");
        run.prtacctnum = true;
        run.msid = "ST-1";
    }

    // Takes the first row of the owners or vendors and gives `boxes` as both the year's amounts
    // and the form's. The vendor's number is read through cust::number too, so both tables must
    // share that column name.
    Payee1099 payee(PayeeKind kind, Boxes boxes)
    {
        const Cursor rows = kind == PayeeKind::Owner ? year().owners : year().vendors;
        return {.kind = kind, .number = rows[0][cust::number], .record = rows[0], .year = boxes, .boxes = boxes};
    }

    Payer payer()
    {
        return {.name = "Mesa Oil Co",
                .add1 = "100 Main St",
                .city = "Tulsa",
                .zip = "74101-1234",
                .cityLine = "Tulsa  TX 74101-1234",
                .phone = "(918)555-0100",
                .fax = "(918)555-0101",
                .contact = "Dana Books",
                .email = "books@mesa.example",
                .state = "TX",
                .tin = "75-1234567"};
    }

    void expectBoxes(const std::vector<Box>& boxes, FormStock stock, int firstLine)
    {
        const Sheets sheets(oprint, stock == FormStock::Laser ? 10 : 12);
        for (const Box& box : boxes) {
            // Column 36 is read at 10 + 36 = 46 on laser stock and at 12 + 31 = 43 on dot-matrix.
            const int column = box.column - (box.moves && stock == FormStock::DotMatrix ? 5 : 0);
            // Only as many characters as the expected text are read, so what follows on the line
            // is not checked. Amounts are written 12 wide with their leading blanks, which also
            // fixes where they end.
            EXPECT_EQ(sheets.at(1, firstLine + box.line - 1, column, box.text.size()), box.text)
                << "line " << box.line << ", column " << box.column;
        }
    }

    OldPrint oprint{session, printers};
};

TEST_F(PrintedFormsTest, EveryBoxOfTheMiscFormsOnBothStocks)
{
    const std::vector<Box> payerBoxes{{1, 0, "Mesa Oil Co", false},
                                      {2, 0, "100 Main St", false},
                                      {4, 0, "Tulsa  TX 74101-1234", false},
                                      {5, 0, "(918)555-0100", false},
                                      {10, 0, "75-1234567        123-45-6789", false},
                                      {15, 0, "12 Elm St", false},
                                      {19, 0, "Dallas  TX 75201", false},
                                      {22, 0, "00100", false}};
    std::vector<Box> vendor = payerBoxes;
    // No two amounts are alike, so one printed in another's box would not match.
    vendor.insert(vendor.end(), {{1, 36, "      700.00"},
                                 {6, 36, "      650.00"},
                                 {6, 50, "       11.00"},
                                 {13, 0, "Vendor 00100", false},
                                 {13, 50, "       12.00"},
                                 {16, 50, "       13.00"},
                                 {25, 36, "       14.00"},
                                 {25, 53, "TX ST-1"}});
    for (const FormStock stock : {FormStock::Laser, FormStock::DotMatrix}) {
        SCOPED_TRACE(stock == FormStock::Laser ? "laser" : "dot matrix");
        run.prttype = stock;
        oprint.out() = {};
        FormPrinter printer(oprint, run, payer());
        printer.payeeForm(
            payee(
                PayeeKind::Vendor,
                {.rents = 700, .other = 650, .attorney = 13, .substitute = 12, .fedWithheld = 11, .stateWithheld = 14}),
            0);
        // The top skip, and on dot-matrix stock the 4 lines before every form.
        expectBoxes(vendor, stock, stock == FormStock::Laser ? 4 : 8);
    }

    oprint.out() = {};
    run.prttype = FormStock::Laser;
    run.swhattype = "OK";
    FormPrinter printer(oprint, run, payer());
    printer.payeeForm(payee(PayeeKind::Owner, {.royalties = 1500, .fedWithheld = 72}), 0);
    printer.payeeForm(payee(PayeeKind::Vendor, {.rents = 700, .stateWithheld = 35}), 1);
    const Sheets sheets(oprint, 10);
    EXPECT_EQ(sheets.at(1, 7, 36, 12), "     1500.00");
    EXPECT_EQ(sheets.at(1, 4 + 23, 51, 7), "OK ST-1");  // An owner's state line, also without state tax.
    EXPECT_EQ(sheets.at(1, 38 + 24, 36, 22), "       35.00   OK ST-1");
}

TEST_F(PrintedFormsTest, FormsFollowEachOtherAtFixedDistances)
{
    const Payee1099 owner = payee(PayeeKind::Owner, {.royalties = 100});
    const Payee1099 vendor = payee(PayeeKind::Vendor, {.rents = 700});
    struct Case {
        Form1099 form;
        FormStock stock;
        Alignment align;
        std::vector<Payee1099> payees;
        std::vector<int> page1;  ///< Where each form's first line falls.
        // Left empty for dot-matrix stock, whose forms run on down page 1; page 2 is then not
        // looked at.
        std::vector<int> page2;
    };
    // The totals form is counted in, so three owners make four forms. Laser pages hold two
    // 1099-MISC, 34 lines apart, or three 1099-NEC, 22 and then 23 apart. A shift of slot 2
    // carries on to slot 3: with gnskip12 = -1 and gnskip23 = 1 the forms fall at 4, 26 - 1 = 25
    // and 25 + 23 + 1 = 49. Dot-matrix stock takes no shift: gnskip12 = 3 still gives steps of 34.
    const std::vector<Case> cases{
        {Form1099::Misc, FormStock::Laser, {}, {owner, owner, owner}, {4, 38}, {4, 38}},
        {Form1099::Misc, FormStock::Laser, {}, {vendor, owner}, {4, 38}, {4}},
        {Form1099::Misc, FormStock::Laser, {.gnskip12 = -2}, {owner, owner}, {4, 36}, {4}},
        {Form1099::Misc, FormStock::Laser, {.gnskip12 = 2}, {owner, owner}, {4, 40}, {4}},
        {Form1099::Misc,
         FormStock::DotMatrix,
         {.gnskip12 = 3},
         {vendor, owner, vendor, owner},
         {8, 42, 76, 110, 144},
         {}},
        {Form1099::Nec, FormStock::Laser, {}, {owner, vendor, owner}, {4, 26, 49}, {4}},
        {Form1099::Nec, FormStock::Laser, {.gnskip12 = -1, .gnskip23 = 1}, {owner, owner, owner}, {4, 25, 49}, {4}},
        {Form1099::Nec, FormStock::DotMatrix, {}, {owner, owner, owner}, {8, 31, 54, 77}, {}},
    };
    for (const Case& each : cases) {
        run.form = each.form;
        run.prttype = each.stock;
        oprint.out() = {};
        FormPrinter printer(oprint, run, payer());
        printer.align = each.align;
        // The number of forms printed before the next one, which picks its slot. It must go up by
        // one for each form; after the loop it gives the totals form the slot behind the last
        // payee.
        int kount = 0;
        for (const Payee1099& one : each.payees) printer.payeeForm(one, kount++);
        printer.totalsForm({.rents = 700}, kount);
        const Sheets sheets(oprint, 0);
        EXPECT_EQ(sheets.advancesOf("Mesa Oil Co", 1), each.page1) << &each - cases.data();
        if (!each.page2.empty()) EXPECT_EQ(sheets.advancesOf("Mesa Oil Co", 2), each.page2) << &each - cases.data();
    }
}

TEST_F(PrintedFormsTest, TheNecFormsAndTheirPayerBlock)
{
    run.form = Form1099::Nec;
    Payer longer = payer();
    // At 25 characters this street runs past the 20 columns kept for it, and the suite follows
    // after one blank. The short street at the end of the test is padded, so that its suite starts
    // at column 20.
    longer.add1 = "1234 Very Long Road North";
    longer.add2 = "Suite 5";
    FormPrinter printer(oprint, run, longer);
    printer.payeeForm(payee(PayeeKind::Vendor, {.nonEmpComp = 650, .fedWithheld = 6, .stateWithheld = 7}), 0);
    printer.totalsForm({.nonEmpComp = 650, .fedWithheld = 6}, 1);
    expectBoxes({{1, 0, "Mesa Oil Co", false},
                 {2, 0, "1234 Very Long Road North Suite 5", false},
                 {3, 0, "Tulsa  TX 74101-1234", false},
                 {6, 0, "75-1234567        123-45-6789", false},
                 {6, 36, "      650.00"},
                 {8, 0, "Vendor 00100", false},
                 {11, 0, "12 Elm St   ", false},
                 {12, 36, "        6.00"},
                 {13, 0, "Dallas  TX 75201", false},
                 {14, 36, "        7.00     TX ST-1"},
                 {15, 0, "00100", false}},
                FormStock::Laser, 4);
    // The totals form, in slot 2; without state tax its state line moves up to line 14.
    const Sheets sheets(oprint, 10);
    EXPECT_EQ(sheets.at(1, 26 + 1, 0, 33), "1234 Very Long Road North Suite 5");
    EXPECT_EQ(sheets.at(1, 26 + 13, 52, 7), "TX ST-1");

    oprint.out() = {};
    Payer withSuite = payer();
    withSuite.add2 = "Suite 5";
    FormPrinter suite(oprint, run, withSuite);
    suite.totalsForm({}, 0);
    EXPECT_EQ(Sheets(oprint, 10).at(1, 5, 0, 27), "100 Main St         Suite 5");
}

TEST_F(PrintedFormsTest, AnOwnerWithoutAnOwnerRecordGetsThePayerPartAndTheAmount)
{
    for (const Form1099 form : {Form1099::Misc, Form1099::Nec}) {
        run.form = form;
        oprint.out() = {};
        FormPrinter printer(oprint, run, payer());
        // Both amounts are 300 so that one payee serves both forms; the last check, a single line
        // with 300.00, shows that the other form's amount stays off. Without a record the TIN
        // prints as zeros.
        printer.payeeForm({.number = "00077", .boxes = {.royalties = 300, .nonEmpComp = 300}}, 0);
        const bool misc = form == Form1099::Misc;
        expectBoxes({{misc ? 10 : 6, 0, "75-1234567        000-00-0000", false}, {misc ? 4 : 6, 36, "      300.00"}},
                    FormStock::Laser, 4);
        const Sheets sheets(oprint, 10);
        EXPECT_TRUE(sheets.advancesOf("00077").empty());
        EXPECT_EQ(sheets.advancesOf("300.00").size(), 1);
    }
}

TEST_F(PrintedFormsTest, ABlankStateKeepsItsPlacesAndAControlCharacterPrintsAsABlank)
{
    // Changed before payee() reads the row. The empty state still takes its two columns: two
    // blanks after the city, two for the state and one before the zip make the five expected.
    change(cust::table, {{cust::st, ""}, {cust::add1, QString("12") + QChar(2) + "Elm St"}});
    for (const Form1099 form : {Form1099::Misc, Form1099::Nec}) {
        run.form = form;
        oprint.out() = {};
        FormPrinter printer(oprint, run, payer());
        printer.payeeForm(payee(PayeeKind::Owner, {.royalties = 100}), 0);
        const bool misc = form == Form1099::Misc;
        expectBoxes({{misc ? 15 : 11, 0, "12 Elm St", false}, {misc ? 19 : 13, 0, "Dallas     75201", false}},
                    FormStock::Laser, 4);
    }
}

TEST_F(PrintedFormsTest, Form1096)
{
    FormPrinter printer(oprint, run, payer());
    printer.align.mln = 2;
    printer.form1096(3, 73.92_d, 2250);
    const Sheets sheets(oprint, 10);
    // The top skip, 3 lines, and then line 1.
    EXPECT_EQ(sheets.at(1, 6, 3, 11), "Mesa Oil Co");
    // The phone loses its parentheses, and both it and the fax below start at column 29.
    EXPECT_EQ(sheets.at(1, 14, 0, 41), padRight("Dana Books", 25) + "    918 555-0100");
    EXPECT_EQ(sheets.at(1, 16, 0, 41), padRight("books@mesa.example", 29) + "918 555-0101");
    EXPECT_EQ(sheets.at(1, 18, 0, 37), padRight("75-1234567", 34) + "  3");
    EXPECT_EQ(sheets.at(1, 18, 41, 12), "       73.92");
    EXPECT_EQ(sheets.at(1, 18, 57, 12), "     2250.00");
    EXPECT_EQ(sheets.at(1, 27, 6, 1), "X");

    oprint.out() = {};
    // The count has three columns, 34 to 36; 1000 needs four, so asterisks fill them.
    printer.form1096(1000, 0, 0);
    EXPECT_EQ(Sheets(oprint, 10).at(1, 18, 34, 3), "***");
}

TEST_F(PrintedFormsTest, AlignmentSamplesStandWhereTheFormsOfTheirSlotsPrint)
{
    for (const Form1099 form : {Form1099::Misc, Form1099::Nec}) {
        run.form = form;
        oprint.out() = {};
        FormPrinter printer(oprint, run, payer());
        // The shifts differ so that each slot is tested: the 1099-NEC forms fall at 4, 26 + 1 = 27
        // and 27 + 23 - 1 = 49.
        printer.align = {.gnskip12 = 1, .gnskip23 = -1};
        printer.alignmentPage();
        // Puts the real forms on page 2, since the form in the first slot starts on the page at
        // hand and would otherwise join the samples.
        oprint.eject();
        int kount = 0;
        for (int slot = 0; slot < kindOf(form).formsPerPage; ++slot)
            printer.payeeForm(payee(PayeeKind::Owner, {.royalties = 100, .nonEmpComp = 100}), kount++);
        const Sheets sheets(oprint, 10);
        EXPECT_EQ(sheets.advancesOf("My Little Oil Company", 1), sheets.advancesOf("Mesa Oil Co", 2));
        const int amountLine = form == Form1099::Misc ? 4 + 3 : 4 + 5;
        // The sample amount ends where a printed amount does.
        EXPECT_EQ(sheets.at(1, amountLine, 36, 12).trimmed().size(), form == Form1099::Misc ? 9 : 8);
    }
}

}  // namespace
}  // namespace talvo
