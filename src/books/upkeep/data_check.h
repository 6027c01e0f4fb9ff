// What is made sure of whenever the program turns to a set of books.
#pragma once

namespace talvo {

class DataSession;

/// Runs, in this order: the index rebuild of books without the ledger's index (as restored from an archive), the
/// test for books of the earlier edition, Expand Data Files when the settings show an older layout, and the end of a
/// payroll restore that was cut off.
void checkOnStartUp(DataSession& session);

/// The steps alone. Each answers whether the next may follow.
bool indexWhenLedgerIndexIsMissing(DataSession& session);
/// False for books of the earlier edition, which have to be converted before anything else touches them.
bool isOfThisSystem(DataSession& session);
/// Shows the notices of a new version and expands the books, when their settings show an older layout.
bool expandWhenBehind(DataSession& session);

}  // namespace talvo
