// Gathers the rows that SQLite gives into a cursor.
#pragma once

#include "data/query/cell.h"
#include "data/query/statement.h"

struct sqlite3_stmt;

namespace talvo {

class Result {
public:
    /// After the first step of `running`, whose values say which computed columns are text.
    Result(sqlite3_stmt* running, const Statement& statement, const Carrier& carrier);

    /// Adds the row that the statement stands on.
    void addRow();
    Cursor take() { return std::move(rows_); }

private:
    Cell cellAt(int column) const;
    Field fieldAt(int column, const Statement& statement) const;
    void makeText(int column);

    sqlite3_stmt* running_;
    const Carrier& carrier_;
    Cursor rows_;
    std::string blank_;
    std::string bytes_;
    std::vector<int> slowColumns_;
};

}  // namespace talvo
