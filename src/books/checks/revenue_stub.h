// The stubs of the revenue checks: each owner's statement lines under the headings of their units, parted into forms.
#pragma once

#include "books/checks/check_composer.h"
#include "xbase/tables/table.h"

#include <QHash>

namespace talvo {

class RevenueStubs {
public:
    /// Reads the company's lines from `REVSTUB`.
    RevenueStubs(const CheckComposer& composer, QString company);

    /// One stub for each form that `owner` takes, at least one. `title` is the first line of each.
    std::vector<QStringList> stubsOf(const QString& owner, const QString& title);
    /// A stub without an owner's lines.
    QStringList heading(const QString& owner, const QString& title) const;

private:
    QString unitHeading(const QString& owner, const QString& unit);
    /// As "(Royalty)": of the owner's interest in `unit`, or without one of its first interest.
    QString ownerTypeOf(const QString& owner, const QString& unit = {}) const;
    QString detailLine(const Record& line) const;
    bool isFull(int linesUsed, int rowsListed, int linesWanted, bool lastRow) const;

    const CheckComposer& composer_;
    const CheckLayout& layout_;
    QString company_;
    Table units_;
    Table interests_;
    /// The types of the company's interests, read in one pass when first asked for: by owner, and by owner and unit.
    struct OwnerTypes {
        QHash<QString, QString> ofOwner;
        QHash<std::pair<QString, QString>, QString> ofInterest;
    };
    mutable std::optional<OwnerTypes> ownerTypes_;
    QHash<QString, std::vector<Record>> linesOfOwner_;
    QHash<QString, Record> unitsRead_;
};

}  // namespace talvo
