// The index of scanned documents, which ties each file to the vendor, owner, unit or employee that it is about.
#pragma once

#include "data/bo.h"

namespace talvo {

class b_Scanned : public bo {
public:
    explicit b_Scanned(DataSession& session);

    /// The name of the document's file; empty when it has none. An invoice's 1099 letter does not count.
    QString findScan(const QString& comp, const QString& reference, QDate trandt, const QString& docnum,
                     const QString& typ) const;
    /// Has the file follow its document to another date and number.
    void saveDocRecord(const QString& docname, QDate trandt, const QString& docnum);
    QString pathOf(const QString& docname) const;
};

}  // namespace talvo
