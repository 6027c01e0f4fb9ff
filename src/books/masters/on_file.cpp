/*
 * Finds a company's heading and a country's name by their codes, each with one `locate` in the
 * session, and copies the fields out. A code without a row gives an empty result, not an error.
 */
#include "books/masters/on_file.h"

#include "catalogue/country.h"
#include "catalogue/glmhed.h"
#include "data/session.h"

namespace talvo {

std::optional<CompanyHeading> findCompanyHeading(DataSession& session, const QString& company)
{
    const std::optional<Record> found = session.locate(glmhed::table, glmhed::compnum == company);
    if (!found) return std::nullopt;
    const Record& row = *found;
    return CompanyHeading{
        .name = isBlank(row[glmhed::compname]) ? "No Name" : row[glmhed::compname],
        .add1 = row[glmhed::compadd1],
        .add2 = row[glmhed::compadd2],
        .city = row[glmhed::compcity],
        .state = row[glmhed::compstate],
        .zip = row[glmhed::compzip],
        .id = row[glmhed::compid],
        .phone = row[glmhed::compph],
        .fax = row[glmhed::compfax],
        .email = row[glmhed::email],
        .contact = row[glmhed::contact],
    };
}

CompanyHeading onFile(DataSession& session, const QString& company)
{
    // "00" is turned away before the lookup, so even a row filed under that code would not be
    // used.
    if (company != allCompanies) return findCompanyHeading(session, company).value_or(CompanyHeading{});
    session.dialogs().inform("Cannot use Company 00.");
    return {};
}

QString getCountry(DataSession& session, const QString& code)
{
    // Without this, a row whose own code is blank could lend its name to an address without a
    // country.
    if (isBlank(code)) return {};
    const std::optional<Record> row = session.locate(country::table, country::code == code);
    return row ? (*row)[country::country].trimmed() : QString();
}

}  // namespace talvo
