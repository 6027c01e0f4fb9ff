/*
 * Builds the payee line of a stub at fixed columns, with the date and the total to the right of
 * the name.
 */
#include "books/checks/payable_stub.h"

#include "base/picture.h"
#include "base/text.h"
#include "catalogue/codes.h"
#include "output/line_text.h"

namespace talvo {

QString payeeStubLine(const QString& type, const CheckForm& form, const QString& picture)
{
    LineText line;
    if (isBlank(type)) {
        line.at(6, form.payee.name.left(37));
    } else {
        const QString label = type == source::customer   ? "CUSTOMER: "
                              : type == source::employee ? "EMPLOYEE: "
                              : type == source::owner    ? "OWNER: "
                                                         : "VENDOR: ";
        // With a five-character number, label, number, space and name take 13 + 5 + 1 + 18 = 37
        // places, which keeps them clear of the date at column 45.
        line.append(padLeft(label, 13) + padRight(form.payee.number, 5) + ' ' + form.payee.name.left(18));
    }
    return line.at(45, "DATE: " + form.date).at(62, "TOTAL: $" + transform(form.amount, picture).trimmed()).text();
}

}  // namespace talvo
