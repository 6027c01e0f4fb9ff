// The rules of the statement update: what each row of the run's totals does to the books.
#pragma once

#include "books/financials/unit_shares.h"
#include "books/statements/update_ledger.h"

namespace talvo {

/// Posts every row and marks it as updated, inside the caller's transaction. A row whose interest or owner is gone is
/// listed and skipped.
void postStoredRun(DataSession& session, const StatementUpdate& update, UpdateLedger& ledger, UpdateListing& listing);

/// A figure that posting a unit row of the run would write in the owner history or the interest past the width of
/// its field, or a share that it would store on a posting of the run.
struct FigurePastField {
    QString owner;  ///< Empty for a posting's share.
    QString unit;
    QString posting;  ///< "the posting of 125,000,000.00 to 40100 on 01/31/2021", for a share.
    QString field;    ///< As the table names it: "REV".
    QString where;    ///< "the owner history", "the interest".
    Decimal figure;
    Decimal limit;  ///< The least that the field holds, for a figure below it; else the most.
};

/// Of a unit row of the run's totals, with its interest as the run found it: each figure that the update would write
/// in the owner history, whose layout is `history`, or in the interest, and that its field cannot hold.
std::vector<FigurePastField> figuresPastFields(const Record& unitRow, const Record& interest, const Schema& history);

/// Each share that the update would store on `posting` of the run, by `units`, and that its field of the ledger,
/// whose layout is `ledger`, cannot hold.
std::vector<FigurePastField> sharesPastFields(const UnitShares& units, const Record& posting, const Schema& ledger);

/// Those of every unit row of the stored run, with its interest as it stands now, and of the shares of the postings
/// that it used.
std::vector<FigurePastField> storedFiguresPastFields(DataSession& session, const QString& comp);

/// Why a run with these figures is not to be posted, naming each owner, unit, figure and the field's limit; empty
/// when there are none. `refused` says what was refused: "The statement run was not stored".
QString figuresPastFieldsText(const std::vector<FigurePastField>& figures, const QString& refused);

}  // namespace talvo
