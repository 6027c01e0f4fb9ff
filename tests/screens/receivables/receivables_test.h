// A customer, and invoices as a colleague would have entered them.
#pragma once

#include "books/mods/m_invoice_ar.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/payables.h"
#include "support/pdf.h"

#include <QFile>

namespace talvo {

// Base of the receivables screen tests. Setup goes straight into the tables and the books through
// the same session, so a test opens only the forms it is about.
class Receivables : public ScreenTest {
protected:
    Receivables()
    {
        addOwner("10001", {{cust::name, "Ann Lee"},
                           {cust::code, "C"},
                           {cust::terms, 30},
                           {cust::add1, "12 Main St"},
                           {cust::city, "Enid"},
                           {cust::st, "OK"},
                           {cust::zip, "73701"},
                           {cust::email, "ann@example.com"}});
        addUnit("WELL1", {{unit::name, "Hartley 1-A"}, {unit::status, 2}});
        change(glmhed::table, {{glmhed::compname, "Caliche Oil Company"},
                               {glmhed::compadd1, "410 Caliche Street"},
                               {glmhed::compcity, "Abilene"},
                               {glmhed::compstate, "TX"},
                               {glmhed::compzip, "79601"},
                               {glmhed::compph, "(325)555-0100"}});
        change(install::table, {{install::glyn, "Y"}, {install::arhead, "YY"}, {install::arcom[1], "Thank you."}});
    }

    // Invoice date and due date are both daysOld days before today, so daysOld is also the number
    // of days past due. Returns the invoice id that pay() and getInvoiceBal() take.
    int post(const QString& docnum, const Decimal& amount, int daysOld = 0, const QString& owner = "10001",
             const QString& comp = "01")
    {
        const QDate day = today.addDays(-daysOld);
        return postInvoice(books, amount,
                           {.comp = comp, .reference = owner, .docnum = docnum, .inv_date = day, .due_date = day});
    }

    // Starts from the payment row that the books draft for the invoice, then fills in bank account
    // 10100, the amount and check 501. An amount above the balance is accepted and leaves the
    // balance negative.
    void pay(int invId, const Decimal& amount)
    {
        Record row = books.newInvoiceJE(invId, DocType::Payment);
        books.addInvoicePay({row.set(tran::glnum, "10100").set(tran::gltranamt, amount).set(tran::chknum, "501")});
    }

    /// "11300 D 167.00" for each live row that meets `which`.
    QStringList postings(const Condition& which = {})
    {
        QStringList lines;
        // An empty condition adds no limit. The lines come in the order of the select, which
        // callers compare with ElementsAre.
        for (const Record& row : session.select(tran::table, tran::tran_id > 0 && which))
            lines << row[tran::glnum] + ' ' + row[tran::cd] + ' ' + row[tran::gltranamt].toString(2);
        return lines;
    }

    /// Presses Print and answers the text on the paper, which is kept as `name` beside the screenshots.
    std::string print(const QString& name)
    {
        shot(name);
        press("Print");
        const QString path = printToPdf();
        // Copies only when TALVO_SHOTS names a folder. QFile::copy does not replace a file, so
        // prints need different names if each is to be kept.
        if (const QString shots = qEnvironmentVariable("TALVO_SHOTS"); !shots.isEmpty())
            QFile::copy(path, shots + '/' + name + ".pdf");
        return pdfText(path).toStdString();
    }

    // Built before the constructor's body runs, on the session that ScreenTest provides.
    InvoiceAR books{session};
};

}  // namespace talvo
