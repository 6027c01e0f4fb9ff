/*
 * Flattens an `Sql` with its nested arguments into one text for SQLite and a list of values in the
 * order of the marks. `write` splits the text into tokens and replaces each question mark by what
 * its argument stands for, calling itself for a nested `Sql`. Text and values grow together, so
 * whatever writes a mark must also append its value, in the same order. `lastWord_` carries the
 * previous word along, by which `writeWord` recognises the kind of a join.
 */
#include "data/query/statement.h"

#include "base/error.h"

#include <algorithm>

namespace talvo {
namespace {

using Kind = Condition::Node::Kind;

bool isWordCharacter(char c)
{
    // The cast is needed because `isalnum` is undefined for negative values, which bytes of UTF-8
    // text can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// The length of the word, quotation, comment or sign that `text` begins with.
size_t tokenLength(std::string_view text)
{
    // The text must not be empty. Quotations and comments are taken as one token, so that a
    // question mark or the word join inside them is left alone.
    if (isWordCharacter(text[0])) return std::ranges::find_if_not(text, isWordCharacter) - text.begin();
    const bool comment = text.starts_with("--");
    if (!comment && text[0] != '\'' && text[0] != '"') return 1;
    // Without an end, `find` gives its largest value and the token takes the rest. A doubled quote
    // simply makes two tokens: 'it''s' is read as 'it' and 's', which are copied unchanged.
    return std::min(text.find(comment ? '\n' : text[0], 1), text.size() - 1) + 1;
}

std::string quoted(const std::string& name)
{
    return Sql::name(QString::fromStdString(name)).text();
}

[[noreturn]] void mismatch(const Sql& sql)
{
    throw Error("A query does not have one value for each '?': " + QString::fromStdString(sql.text()));
}

}  // namespace

void Statement::write(const Sql& sql)
{
    auto argument = sql.arguments().begin();
    for (std::string_view rest = sql.text(); !rest.empty();) {
        const std::string_view token = rest.substr(0, tokenLength(rest));
        rest.remove_prefix(token.size());
        if (token == "?") {
            if (argument == sql.arguments().end()) mismatch(sql);
            // A word before the mark no longer counts for a join after it, though a nested `Sql`
            // leaves its own last word behind.
            lastWord_.clear();
            writeArgument(*argument++);
        } else if (isWordCharacter(token[0])) {
            writeWord(token);
        } else {
            text += token;
        }
    }
    if (argument != sql.arguments().end()) mismatch(sql);
    // Nested arguments have added theirs by now, so the outermost columns come last, where
    // `Result` looks first.
    typed.insert(typed.end(), sql.typedColumns().begin(), sql.typedColumns().end());
}

void Statement::writeWord(std::string_view word)
{
    std::string lower(word);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // SQLite never reorders a cross join, so the order of the rows cannot depend on its guesses.
    const bool outer = lastWord_ == "left" || lastWord_ == "right" || lastWord_ == "full" || lastWord_ == "outer";
    // Turns "a join b" into "a cross join b". Outer joins stay as they are, since they also keep
    // rows without a match.
    if (lower == "join" && !outer && lastWord_ != "cross") text += "cross ";
    hasUnion |= lower == "union";
    text += word;
    lastWord_ = std::move(lower);
}

void Statement::writeArgument(const Sql::Argument& argument)
{
    if (const auto* value = std::get_if<Value>(&argument)) {
        text += '?';
        values.push_back(*value);
    } else if (const auto* condition = std::get_if<Condition>(&argument)) {
        writeCondition(*condition);
    } else if (const auto* cursor = std::get_if<const Cursor*>(&argument)) {
        // Cursors are told apart by address: one that is used twice is `_cursor0` both times, and
        // a second one becomes `_cursor1`.
        const size_t position = std::ranges::find(cursors, *cursor) - cursors.begin();
        if (position == cursors.size()) cursors.push_back(*cursor);
        text += cursorName(position);
    } else {
        // Put in without parentheses, so a subquery needs them in the text around its mark.
        write(*std::get<std::shared_ptr<const Sql>>(argument));
    }
}

void Statement::writeCondition(const Condition& condition)
{
    if (condition.isEmpty()) {
        // No condition means that all rows pass, and the text still needs an expression in this
        // place.
        text += "(1)";
        return;
    }
    const Condition::Node& node = *condition.node();
    const std::string table = node.alias.empty() ? "" : quoted(node.alias) + '.';
    text += '(';
    switch (node.kind) {
    case Kind::Never: text += '0'; break;
    case Kind::Deleted: text += table + "_deleted"; break;
    case Kind::Compare: writeComparison(table + quoted(node.column), node); break;
    case Kind::OneOf:
        text += table + quoted(node.column) + " in (";
        // Three values give "in (?,?,?)". None give "in ()", which SQLite accepts and finds true
        // for no row.
        for (size_t at = 0; at < node.values.size(); ++at) text += at == 0 ? "?" : ",?";
        text += ')';
        break;
    case Kind::Not:
        text += "not ";
        writeCondition(node.operands[0]);
        break;
    case Kind::And:
    case Kind::Or: writeJoint(node); break;
    }
    text += ')';
    // The number of values must equal the number of marks just written for this node, or all later
    // values would shift.
    values.insert(values.end(), node.values.begin(), node.values.end());
}

void Statement::writeJoint(const Condition::Node& node)
{
    // A long chain goes without inner parentheses, of which SQLite's parser takes only a hundred.
    const Condition::Node& first = *node.operands[0].node();
    // For (A and B) and C this writes A and B and C at one level. An "or" below an "and" is of
    // another kind and keeps its parentheses, as does a chain on the right side.
    if (first.kind == node.kind)
        writeJoint(first);
    else
        writeCondition(node.operands[0]);
    text += node.kind == Kind::And ? " and " : " or ";
    writeCondition(node.operands[1]);
}

void Statement::writeComparison(const std::string& column, const Condition::Node& node)
{
    const std::string length = std::to_string(node.values[0].text().size());
    switch (node.comparison) {
    case Comparison::Equal: text += column + " = ?"; break;
    case Comparison::NotEqual: text += column + " <> ?"; break;
    case Comparison::Less: text += column + " < ?"; break;
    case Comparison::LessOrEqual: text += column + " <= ?"; break;
    case Comparison::Greater: text += column + " > ?"; break;
    case Comparison::GreaterOrEqual: text += column + " >= ?"; break;
    // Comparing a piece of equal length, and not using LIKE, keeps percent signs and underscores
    // in the value ordinary characters.
    case Comparison::StartsWith: text += "substr(" + column + ", 1, " + length + ") = ? collate codes"; break;
    case Comparison::StartsWithAnyCase:
        text += "upper(substr(" + column + ", 1, " + length + ")) = upper(?) collate codes";
        break;
    // For "abc" this looks at the last 3 characters, which can contain a value of 3 characters
    // only by being equal to it.
    case Comparison::EndsWith: text += "instr(substr(" + column + ", -" + length + "), ?) > 0"; break;
    case Comparison::Contains: text += "instr(" + column + ", ?) > 0"; break;
    }
}

}  // namespace talvo
