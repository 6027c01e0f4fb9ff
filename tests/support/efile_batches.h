// Saved e-file batches for the tests, written as the print runs write them.
#pragma once

#include <QString>

#include <vector>

namespace talvo {

struct TestPayee {
    QString firstName = "Ann";
    QString lastName = "Lee";
    QString suffix;
    QString tin = "123456789";
    QString city = "Tulsa";
    bool foreign = false;
    QString royalties;  ///< 1099-MISC.
    QString rents;      ///< 1099-MISC.
    QString stateTax;
    QString nonEmpComp;  ///< 1099-NEC.
    QString wages;       ///< W-2.
};

struct TestBatch {
    enum class Form { Misc, Nec, W2 } form = Form::Nec;
    std::vector<TestPayee> payees;
    QString serviceNum = "1";
    QString filingYear = "2021";
    QString payerState = "TX";
    QString company = "01";
};

/// `count` payees named "Payee 1" ... with 100.00 of nonemployee compensation.
std::vector<TestPayee> manyPayees(int count);

/// Writes the envelope to `path` and answers the path.
QString writeBatch(const QString& path, const TestBatch& batch);

}  // namespace talvo
