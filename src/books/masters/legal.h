// The legal description of each unit's land, for its division orders.
#pragma once

#include "data/bo.h"

namespace talvo {

class b_Legal : public bo {
public:
    explicit b_Legal(DataSession& session);

    /// Empty when the unit has none.
    QString description(const QString& comp, const QString& unit) const;
    /// An empty text for a unit without a description writes nothing.
    void setDescription(const QString& comp, const QString& unit, const QString& text);
};

}  // namespace talvo
