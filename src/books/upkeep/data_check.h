// What is made sure of whenever the program turns to a set of books.
#pragma once

namespace talvo {

class DataSession;

/// Rebuilds every index when the ledger's is missing, as it is in books that were restored from an archive.
void checkOnStartUp(DataSession& session);

}  // namespace talvo
