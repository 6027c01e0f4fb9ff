// Three wells and a vendor, and the ledger read back as short lines.
#pragma once

#include "catalogue/bank.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

namespace talvo {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The constructor gives each test the same vendor and wells, and the helpers type by label into
// whichever form is open.
class TransactionsTest : public ScreenTest {
protected:
    TransactionsTest()
    {
        // The tests lean on two of these values: 74100 is the account of lines that name none, and
        // 28 is the withholding rate.
        addVendor("00042", {{vendor::name, "Prairie Pump & Supply"},
                            {vendor::gl, "74100"},
                            {vendor::add1, "12 Main St"},
                            {vendor::city, "Enid"},
                            {vendor::st, "OK"},
                            {vendor::zip, "73701"},
                            {vendor::bwhdrate, 28}});
        for (const char* well : {"WELL1", "WELL2", "WELL3"}) addUnit(well, {{unit::status, 2}});
    }

    void fill(std::initializer_list<std::pair<const char*, QString>> entries)
    {
        // Entries are typed in the order given, which matters where one field decides how the next
        // is read.
        for (const auto& [label, text] : entries) type(label, text);
    }

    void addLine(std::initializer_list<std::pair<const char*, QString>> entries)
    {
        // Fields that are not named keep what the form already holds.
        fill(entries);
        press("Add Line");
    }

    /// The live rows, each as "account side amount unit".
    QStringList ledger()
    {
        QStringList lines;
        for (const Record& row : session.select(tran::table, tran::tran_id > 0)) {
            // A row without a unit would end in a blank, so trimming gives "10100 C 200.00".
            lines << QStringList{row[tran::glnum], row[tran::cd], row[tran::gltranamt].toString(2), row[tran::lease]}
                         .join(' ')
                         .trimmed();
        }
        return lines;
    }

    /// The text of the form's report.
    QString printed()
    {
        press("Print");
        return pdfText(printToPdf());
    }
};

}  // namespace talvo
