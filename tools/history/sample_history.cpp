/*
 * Writes the master files and then replays the months in order, moving a manual clock to the day
 * of each chore. One Office serves the whole history, so its counters and random numbers run on
 * from month to month. A message other than the two known reports of success stops the work with
 * an Error.
 */
#include "tools/history/sample_history.h"

#include "base/dates.h"
#include "base/error.h"
#include "tools/books/make_books.h"
#include "tools/history/office.h"

namespace talvo {
namespace {

/// The history is posted without a question; whatever else than success would need saying is a fault in it.
class NoDialogs : public Dialogs {
public:
    Answer show(const Message& message) override
    {
        if (message.text.contains("Successfully Completed") || message.text == "Payroll update is complete.")
            return Answer::Ok;
        throw Error("While making the sample books: " + message.text);
    }
};

}  // namespace

void makeSampleBooks(const QString& path, QDate today)
{
    makeSampleMasters(path, today);

    const QDate firstMonth(2021, 1, 1);
    // For a day in March 2022 this is February 2022. If today lies in January 2021, the loop below
    // does not run at all.
    const QDate lastMonth = getBegMonth(today).addMonths(-1);
    NoDialogs dialogs;
    SilentProgress progress;
    ManualClock clock(firstMonth.startOfDay());
    Workplace workplace{dialogs, progress, clock, path, path, firstMonth, "OFFICE", 1};
    DataSession session(workplace);
    Office office(session);
    office.setUpStatements();

    for (QDate month = firstMonth; month <= lastMonth; month = month.addMonths(1)) {
        // Sets the workplace's date and the clock together, so that both name the same day. The
        // day is set outright, not added, so paydays can follow the chore of the 20th.
        const auto on = [&](int day, auto chore) {
            workplace.today = month.addDays(day - 1);
            clock.set({workplace.today, {9, 0}});
            for (const QString comp : {"02", "01"}) {
                std::invoke(chore, office, comp);
                clock.advance(600);
            }
        };
        // The first month has nothing before it to distribute, reconcile or pay.
        if (month == firstMonth) {
            on(1, &Office::openBooks);
        } else {
            on(4, [&](Office&, const QString& comp) { office.distribute(comp, month.addMonths(-1)); });
            on(6, &Office::reconcile);
            on(10, &Office::payBills);
        }
        on(15, &Office::enterBills);
        // Called without on, as it serves one company only; it uses the date that the bills left
        // on the clock.
        office.sellSurplus();
        on(20, &Office::enterRunChecks);
        // Every other Friday, from the first one of the year.
        for (QDate payday(2021, 1, 8); payday <= getEndMonth(month); payday = payday.addDays(14))
            if (payday >= month && payday.addDays(1) < today) on(payday.day(), &Office::payEmployees);
        on(26, &Office::collect);
    }
}

}  // namespace talvo
