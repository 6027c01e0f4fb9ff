// Who held what in a unit when a statement update distributed a posting.
#pragma once

#include "data/cursor.h"

#include <map>
#include <set>

namespace talvo {

class DataSession;
struct ParamObject;

class PastInterests {
public:
    /// Of `params`' company, owners and units.
    PastInterests(DataSession& session, const ParamObject& params);

    /// The owners who bore a part of the posting, each with the fraction.
    std::vector<std::pair<QString, Decimal>> sharersOf(const Record& posting) const;

private:
    /// A stamp as a number, since its digits are not padded and do not compare as text.
    using Moment = qint64;

    struct Update {
        QDate periodEnd;
        QString statementType;
        std::set<QString> owners;
    };
    struct Holding {
        std::optional<Record> interest;  ///< As it is now, perhaps deleted.
        std::vector<std::pair<Moment, Record>> snapshots;
    };
    struct Unit {
        std::map<Moment, Update> updates;
        std::map<QString, Holding> holdings;
        std::set<std::pair<QString, QDate>> heldLines;  ///< By owner and date of the posting.
    };

    static const std::pair<const Moment, Update>* updateThatUsed(const Unit& unit, const Record& posting);
    static const Record* inForce(const Holding& holding, Moment moment, bool tookPart);

    std::map<QString, Unit> units_;
};

}  // namespace talvo
