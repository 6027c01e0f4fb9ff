// What part of a posting to a unit falls to the operating company, and what to the working-interest owners.
#pragma once

#include "data/session.h"

#include <QHash>

#include <vector>

namespace talvo {

class UnitShares {
public:
    enum class Storing { Fractions, Nothing };
    /// Brings the units' fractions up to date with the division of interest, and reads them; with
    /// `Storing::Nothing` it works them out alone, as a run that only judges the shares does.
    explicit UnitShares(DataSession& session, Storing storing = Storing::Fractions);

    /// The posting's unit; null when it has none, or that is not on file.
    const Record* unitOf(const Record& posting) const;

    // With credits positive. A statement update stores the shares of the rows that it used; until then they follow
    // the unit's present fractions.
    Decimal company(const Record& posting) const;
    Decimal working(const Record& posting) const;

    /// Gives the posting its shares by the unit's present fractions, unless the unit is not on file.
    void fixShares(Record& posting) const;
    /// What `fixShares` gives it: the company's share, then the working interests'; none without the unit.
    std::vector<std::pair<Column<Decimal>, Decimal>> sharesOf(const Record& posting) const;

    /// Whether a statement update of this program has used the posting.
    static bool wasDistributed(const Record& posting);

private:
    Decimal share(const Record& posting, bool ofCompany) const;

    QHash<std::pair<QString, QString>, Record> units_;
};

}  // namespace talvo
