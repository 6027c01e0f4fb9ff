// The e-file batch of one W-2 run: the employer, and an employee with his Form W-2 for every form printed; and the
// envelope in which it is saved and sent. Every value is a new element, trimmed, appended in the order written.
#pragma once

#include "books/payroll/w2_forms.h"

#include <memory>

namespace talvo {

class BatchW2 {
public:
    BatchW2(const W2Run& run, const CompanyHeading& company, const W2Settings& settings, const QString& schema);
    ~BatchW2();

    void addPayee(const W2Employee& employee);
    int payees() const { return payees_; }

    QByteArray batchData() const;
    QByteArray envelope() const;

private:
    struct Document;

    const W2Run& run_;
    const CompanyHeading& company_;
    const W2Settings& settings_;
    std::unique_ptr<Document> document_;
    int payees_ = 0;
};

}  // namespace talvo
