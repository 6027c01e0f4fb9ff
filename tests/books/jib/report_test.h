// The fixture for reports of the line printer.
#pragma once

#include "catalogue/tran.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <gmock/gmock.h>

namespace talvo {

class LineReportTest : public BooksTest {
public:
    using BooksTest::BooksTest;

    /// A March posting in deck 1. Credits are positive.
    void post(const QString& unit, const QString& glnum, const Decimal& amount, int status = 1)
    {
        addRow(tran::table, {{tran::comp, firstCompany},
                             {tran::lease, unit},
                             {tran::glnum, glnum},
                             {tran::status, status},
                             {tran::tran_id, getKey(session, "tran")},
                             {tran::trandt, QDate(2021, 3, 15)},
                             {tran::cd, amount < 0 ? "D" : "C"},
                             {tran::gltranamt, amount.abs()}});
    }

    /// The printed lines that hold `text`, with single blanks.
    QStringList lines(const QString& text)
    {
        QStringList found;
        for (const QString& line : oprint.out().text().split('\n'))
            if (line.contains(text)) found << line.simplified();
        return found;
    }

    RecordingPrinters printers;
    OldPrint oprint{session, printers};
};

}  // namespace talvo
