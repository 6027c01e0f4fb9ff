// A report: a layout, the rows to run it over, and its variables. docs/reports.md describes the layouts.
//
// Everything here throws `Error` for a layout that is missing or wrong, or a file that cannot be written; a file is
// written whole or not at all.
#pragma once

#include "data/cursor.h"

#include <QJsonObject>

#include <memory>

namespace talvo {

class Pages;
class Progress;
struct Workplace;

/// The report variables: what a form tells its layout beside the rows. Names match without regard to case.
class ReportManager {
public:
    using Variable = std::pair<QString, Value>;

    ReportManager& set(const QString& name, const Value& value);
    /// Null when there is no such variable.
    const Value* find(const QString& name) const;
    const std::vector<Variable>& variables() const { return variables_; }

private:
    std::vector<Variable> variables_;
};

struct Report {
    /// With the layout named like "ApRegister.frx" or "ApRegister", dated today.
    static Report of(const Workplace& workplace, const QString& layout, Cursor rows, ReportManager variables = {});

    QJsonObject layout;
    Cursor rows;
    ReportManager variables;
    QString company;     ///< For the heading. When it is empty, the rows' `compname` stands there.
    QString conditions;  ///< What the user asked for, in words: "Vendors 00010 to 00020; Unit WELL0001".
    QDate date;
};

/// Lays out no more than its first page until it is asked for others.
std::unique_ptr<Pages> reportPages(Report report);

void exportPdf(const Report& report, const QString& path, Progress* progress = nullptr);
/// One sheet without page breaks, whose numbers and dates are numbers and dates.
void exportSpreadsheet(const Report& report, const QString& path, Progress* progress = nullptr);
// The same files as bytes, for a writer that lays them where the user's name leads.
QByteArray pdfOf(const Report& report, Progress* progress = nullptr);
QByteArray spreadsheetOf(const Report& report, Progress* progress = nullptr);

enum class TextPitch {
    Wide,       ///< 132 columns, 6 lines to the inch.
    Condensed,  ///< 18 characters and 8 lines to the inch, for the layouts that are made for text files.
};
/// Pages of plain text, parted by form feeds. Lines grow longer sooner than cut an amount.
void exportText(const Report& report, const QString& path, TextPitch pitch = TextPitch::Wide,
                Progress* progress = nullptr);
QByteArray textOf(const Report& report, TextPitch pitch = TextPitch::Wide, Progress* progress = nullptr);

}  // namespace talvo
