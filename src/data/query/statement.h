// An `Sql` written out as SQLite takes it: one text, with a "?" for each of the values.
#pragma once

#include "data/sql.h"

namespace talvo {

struct Statement {
    /// Throws `Error` when the arguments do not match the question marks.
    explicit Statement(const Sql& sql) { write(sql); }

    /// What the text calls `cursors[position]`.
    static std::string cursorName(size_t position) { return "_cursor" + std::to_string(position); }

    std::string text;
    std::vector<Value> values;
    std::vector<const Cursor*> cursors;
    std::vector<Field> typed;
    bool hasUnion = false;

private:
    void write(const Sql& sql);
    void writeWord(std::string_view word);
    void writeArgument(const Sql::Argument& argument);
    void writeCondition(const Condition& condition);
    void writeJoint(const Condition::Node& node);
    void writeComparison(const std::string& column, const Condition::Node& node);

    std::string lastWord_;
};

}  // namespace talvo
