// Made-up postings, and a folder to put reports of them in.
#pragma once

#include "base/error.h"
#include "output/report/report.h"
#include "support/pdf.h"
#include "support/printers.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace talvo {

// Holds the rows, variables and folder that a test fills, prints and reads back. Each test gets a
// fresh fixture, so nothing carries over.
class ReportTest : public testing::Test {
protected:
    // Returns the appended row, so that a caller can chain setValue to change or add columns. The
    // date and company are the same for each posting unless so changed.
    Record& post(const QString& vendor, const QString& desc, Decimal amount)
    {
        Record& row = rows.append().setValue("vendor", vendor).setValue("desc", desc).setValue("amount", amount);
        return row.setValue("trandt", QDate(2021, 3, 5)).setValue("compname", "Red Mesa Oil");
    }

    static QJsonObject json(const QByteArray& text)
    {
        QJsonParseError fault;
        const QJsonObject object = QJsonDocument::fromJson(text, &fault).object();
        // EXPECT and not ASSERT, which cannot stand in a function that returns a value. After a
        // fault the test is marked failed and goes on with the object returned.
        EXPECT_EQ(fault.error, QJsonParseError::NoError) << text.toStdString();
        return object;
    }

    Report report(const QByteArray& layout) const
    {
        return {json(layout), rows, variables, {}, "All vendors", QDate(2021, 7, 15)};
    }

    QString pdfOf(const Report& report) const
    {
        // The file has one name, so a second call overwrites the first. Read a PDF before making
        // the next.
        exportPdf(report, folder.filePath("report.pdf"));
        return folder.filePath("report.pdf");
    }
    QString pdfOf(const QByteArray& layout) const { return pdfOf(report(layout)); }

    /// The message of the `Error` that `act` throws.
    static std::string refusal(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const Error& error) {
            return error.what();
        }
        // Returned when nothing was thrown, so that the comparison fails with readable words.
        // Exceptions other than Error pass through.
        return "no error";
    }

    static constexpr char listing[] = R"json({
        "title": "Register",
        "columns": [
            {"value": "desc", "head": "Description"},
            {"value": "trandt", "head": "Date", "repeat": false},
            {"value": "amount", "head": "Amount", "total": true},
            {"value": "running(amount, 'report')", "head": "Balance"}],
        "groups": [{"by": "vendor", "head": "{vendor} ({count()})", "total": "Total {vendor}"}]})json";

    QTemporaryDir folder;
    ReportManager variables;
    Cursor rows{{{"vendor", FieldType::Character, 10},
                 {"desc", FieldType::Character},
                 {"trandt", FieldType::Date, 8},
                 {"amount", FieldType::Numeric, 16, 2},
                 {"compname", FieldType::Character, 30}}};
};

}  // namespace talvo
