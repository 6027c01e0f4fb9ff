/*
 * Finds owners whose suspense has outlasted their company's limit, and manages a company's account
 * with the e-file service. The yes-or-no check and the suspense report share one query, the check
 * being stricter about which rows count. Account setup fills a request from the company's row,
 * sends it, and then either explains the returned code to the user or updates the row in memory.
 */
#include "books/masters/companys.h"

#include "books/efile/wage_filer.h"
#include "catalogue/codes.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"

#include <QRegularExpression>

namespace talvo {

b_Companys::b_Companys(DataSession& session)
    : bo(session, {.name = "Companys",
                   .table = glmhed::table,
                   .cPKey = {glmhed::compnum},
                   .cDefaultTag = glmhed::tag::glmhed,
                   .cDefaultOrder = {glmhed::compnum}})
{
}

bool b_Companys::propertyCheck()
{
    // Unless some company has a limit above zero, no row could pass the test below, so the join is
    // not run at all.
    if (!session().locate(glmhed::table, glmhed::unclaimday > 0)) return false;
    // The report also keeps rows of companies without a limit and rows whose suspense has no start
    // date, because a null date compares as earlier than any valid one. Neither proves that a
    // limit has passed, so both are excluded here.
    return getReport_PropertyCheck().find(glmhed::unclaimday > 0 && doi::begsusp != QDate()) != nullptr;
}

Cursor b_Companys::getReport_PropertyCheck()
{
    Cursor suspended = session().query({R"(select h.compnum, h.compname, h.unclaimday, d.lnumber, d.owner, d.begsusp,
                                                  d.comment1, d.comment2
                                           from doi d join glmhed h on h.compnum = d.comp
                                           where d.suspense = ? order by h.compnum, d.owner, d.lnumber)",
                                        flag::yes});
    // The first day of the suspense counts as one of its days.
    const QDate today = session().clock().date();
    // With a limit of 30 on 31 January, the cutoff is 29 days back, 2 January. A suspense that
    // began on 2 January is in its 30th day and stays; one that began on 3 January is removed.
    suspended.removeIf(
        [&](const Record& row) { return row[doi::begsusp] > today.addDays(1 - row[glmhed::unclaimday]); });
    return suspended;
}

namespace {

// Codes with a fixed sentence come from the table, and -8 to -11 are worded separately after it.
// Whatever is left, zero included, ends in the general line, with its number padded on the left to
// five characters.
QString accountSetupMessage(int code, const QString& supportPhone)
{
    static const QHash<int, QString> messages{{-1, "User ID contains invalid characters."},
                                              {-2, "Password contains invalid characters."},
                                              {-3, "User ID must contain at least six characters."},
                                              {-4, "Password must contain at least six characters."},
                                              {-5, "User ID is missing."},
                                              {-6, "Password is missing."},
                                              {-7, "Email is missing."},
                                              {-12, "Client ID is incorrect."},
                                              {-13, "User's first name is missing."},
                                              {-14, "User's last name is missing."},
                                              {-15, "User's address1 is missing."},
                                              {-16, "User's city is missing."},
                                              {-17, "User's state is missing."},
                                              {-18, "User's zip is missing."},
                                              {-19, "User's phone is missing."}};
    if (messages.contains(code)) return messages.value(code);
    if (code == -8 || code == -9)
        return "We are unable to process your Account Setup Information at this time.\nPlease try again later.\n\n"
               "Contact Technical Support at " +
               supportPhone + " if you experience this problem again.";
    if (code == -10)
        return "We are unable to process your request to change your Account Setup Information.\nWe do not have a "
               "record of your User ID/Password.\n\nContact Technical Support at " +
               supportPhone + " and inform them that you have\nreceived Account Setup error -10.";
    if (code == -11)
        return "The User ID you entered cannot be used.\n\nPlease enter a different User ID and send\nthe Account "
               "Setup information again.";
    return "Other Error: " + QString::number(code).rightJustified(5);
}

}  // namespace

bool b_Companys::eFile_AccountSetup(WageFiler& client, Record& company, const QString& password,
                                    const QString& newUserId, const QString& newPassword)
{
    // Only parentheses, hyphens and spaces are taken out, so "(405) 555-0100" is sent as
    // "4055550100". Any other character in a zip or phone number goes through unchanged.
    static const QRegularExpression punctuation(R"([()\- ])");
    const auto digits = [](QString value) { return value.remove(punctuation); };
    const int type = company[glmhed::efilacctyp];
    // A type outside 1 to 3 does not stop the request; it is sent as "Unknown".
    const QString segment = type == 1   ? "Business"
                            : type == 2 ? "Accountant"
                            : type == 3 ? "ThirdPartyAdmin"
                                        : "Unknown";

    Request request = client.accountRequest();
    request.replace("Password", password);
    request.replace("Email", company[glmhed::email]);
    request.replace("ClientId", client.settings().clientId);
    request.replace("FName", company[glmhed::e_fname]);
    request.replace("LName", company[glmhed::e_lname]);
    request.replace("CompanyName", company[glmhed::compname]);
    request.replace("Addr1", company[glmhed::compadd1]);
    request.replace("Addr2", company[glmhed::compadd2]);
    request.replace("City", company[glmhed::compcity]);
    request.replace("State", company[glmhed::compstate]);
    request.replace("Zip", digits(company[glmhed::compzip]));
    request.replace("Phone", digits(company[glmhed::compph]));
    // This is the ID stored in the row, even when the user is changing it. The new one travels
    // separately and replaces it in the row only after the service has accepted the request.
    request.replace("UserID", company[glmhed::e_userid]);
    request.replace("MarketSegment", segment);
    // A value of nothing but spaces counts as no change, here and in the choice of the closing
    // message.
    if (!newUserId.trimmed().isEmpty()) request.replace("NewUserID", newUserId);
    if (!newPassword.trimmed().isEmpty()) request.replace("NewPassword", newPassword);

    const int code = client.accountSetup(request);
    // Only a positive code means acceptance. On any other the method returns before the row is
    // touched, so the caller has nothing to save.
    if (code <= 0) {
        session().dialogs().stop(accountSetupMessage(code, client.settings().supportPhone));
        return false;
    }
    company.set(glmhed::e_issetup, true);
    // Of the two possible changes only the user ID is written to the row; a new password is not.
    if (!newUserId.trimmed().isEmpty()) company.set(glmhed::e_userid, newUserId.trimmed());
    const bool changed = !newUserId.trimmed().isEmpty() || !newPassword.trimmed().isEmpty();
    session().dialogs().inform(changed ? "Your account has been updated." : "Your account has been activated.");
    return true;
}

int b_Companys::eFile_GetNewPassword(WageFiler& client, const QString& userId)
{
    // The ID is trimmed, just as eFile_AccountSetup trims a new one before storing it.
    return client.emailCredentials(userId.trimmed(), "E-File Lost Password Request", "E-File");
}

}  // namespace talvo
