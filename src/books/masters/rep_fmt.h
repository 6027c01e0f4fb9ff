// The look that the user chose for the operating statement: colours, borders, the logo and the rows of the heading.
#pragma once

#include "data/bo.h"

namespace talvo {

class RepFmt : public bo {
public:
    /// What `getValue` and `setValue` answer for an item that has no row.
    static constexpr char missing[] = "ERROR";

    explicit RepFmt(DataSession& session);

    QString cReportName = "OPSTMT";

    /// `getValue("ReportTitle", repfmt::backcolor)`
    Value getValue(const QString& label, const AnyColumn& field);
    /// Saves at once. Answers empty text when it found the item.
    QString setValue(const QString& label, const AnyColumn& field, const Value& value);

    /// The sixteen colours that can be chosen, as HTML names them.
    static QStringList colorNames();
    /// Empty for a number that is none of them.
    static QString dec2Name(int number);
    static std::optional<int> name2Dec(const QString& name);

private:
    bool find(const QString& label);
};

}  // namespace talvo
