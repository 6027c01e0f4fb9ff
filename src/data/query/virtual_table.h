// Shows a `Source` to SQLite as a virtual table.
#pragma once

#include "data/query/source.h"

#include <exception>

struct sqlite3;

namespace talvo {

/// What the callbacks of one query share.
struct QueryContext {
    Carrier carrier;
    /// An exception cannot pass through SQLite, so it waits here until SQLite has returned.
    std::exception_ptr failure;

    /// Runs `work`; false when it failed.
    template <class Work>
    bool attempt(const Work& work) noexcept
    {
        try {
            work();
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    }
};

/// Must outlive the connection that it is added to.
struct VirtualTable {
    template <class Rows>
    VirtualTable(const Rows& rows, QueryContext& context) : source(rows, context.carrier), context(context)
    {
    }

    void addTo(sqlite3* connection, const std::string& name);

    Source source;
    QueryContext& context;
};

}  // namespace talvo
