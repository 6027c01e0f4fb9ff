// Names that printed papers look up by their codes.
#pragma once

#include <QString>

#include <optional>

namespace talvo {

class DataSession;

/// The company code that stands for all companies in reports.
inline constexpr char allCompanies[] = "00";

struct CompanyHeading {
    QString name;  ///< "No Name" when the company has none.
    QString add1;
    QString add2;
    QString city;
    QString state;
    QString zip;
    QString id;  ///< The federal tax number.
    QString phone;
    QString fax;
    QString email;
    QString contact;
};

/// None when the company is not on file. Shows nothing.
std::optional<CompanyHeading> findCompanyHeading(DataSession& session, const QString& company);
/// The heading for a printed paper: blank when the company is not on file, and for "00", which the user is told
/// cannot be used.
CompanyHeading onFile(DataSession& session, const QString& company);

/// The name of the country with this two-letter code; empty when there is none.
QString getCountry(DataSession& session, const QString& code);

}  // namespace talvo
