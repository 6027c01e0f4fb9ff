/*
 * Holds the source filter and the columns that the bank's lists share.
 */
#include "screens/bank/bank_fields.h"

#include "catalogue/bank.h"

namespace talvo {

SourceFilter::SourceFilter(expression_creator& filter)
    : type_(filter.exact<txt1char>("Source Type", bank::typ, "COV E")),
      source_(filter.panel().add<lookup::mastersource>("Source").optional().remembered(false))
{
    // The source lookup follows the type, so it is told of a change at once.
    type_.remembered(false).onChange([this] { source_.isNewSource(type()); });
    // The expression keeps this object's address, so a SourceFilter has to be built where it stays
    // and must not be copied or moved.
    filter.addToFilterExpression([this] {
        // Without a type, "ab" finds references that begin with "AB"; with one, the reference must
        // equal the source.
        if (type().isEmpty() && !source().isEmpty()) return startsWith(bank::reference, source().toUpper());
        return equalIfGiven(bank::reference, source());
    });
}

void addRegisterColumns(Grid& list)
{
    list.column("Company", bank::comp);
    list.column("G/L", bank::glnum);
    list.column("Check", bank::chknum);
    list.column("Type", bank::typ).centered();
    list.column("Source", bank::reference);
    list.column("C/D", bank::cd).centered();
    list.column("Amount", bank::gltranamt);
    list.column("Date", bank::trandt);
    list.column("Check Type", bank::chktype).centered();
    list.column("Description", bank::desc).unsorted().stretch();
}

}  // namespace talvo
