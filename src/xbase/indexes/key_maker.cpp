/*
 * Turns the value of an index expression into bytes that sort, compared as unsigned, the way the
 * values do. The constructor settles how keys look by evaluating the expression on a row with its
 * fields filled: a form for the type, the terms of a joined text, and one length for all keys.
 * From these, keyOf and appendKey make a row's key, and prefixOf encodes sought values by the same
 * rules, with liesAfter telling that the sought value falls behind the keys that start so.
 */
#include "xbase/indexes/key_maker.h"

#include "base/text.h"
#include "xbase/bytes.h"
#include "xbase/errors.h"

#include <algorithm>
#include <bit>

namespace talvo {
namespace {

using Node = Expression::Node;

constexpr int longestKey = 240;
constexpr double millisecondsOfDay = 86'400'000;

/// The row that makes trimmed text and day numbers as long as they get.
Record fullestRow(const Schema& schema, const std::vector<const Field*>& columns)
{
    Record row(schema);
    for (const Field* column : columns) {
        if (!column) continue;
        if (column->type == FieldType::Character) row.setValue(*column, QString(column->width, 'X'));
        if (column->type == FieldType::Date || column->type == FieldType::DateTime)
            row.setValue(*column, QDate(2000, 12, 31));
        if (column->isNumber()) row.setValue(*column, 1);
    }
    return row;
}

void appendSortable(std::string& key, qint32 number)
{
    // Flipping the sign bit puts negatives first: -1 becomes 7FFFFFFF, 0 becomes 80000000 and 1
    // becomes 80000001.
    appendBigEndian(key, static_cast<quint32>(number) ^ 0x8000'0000U);
}

void appendSortable(std::string& key, double number)
{
    const auto bits = std::bit_cast<quint64>(number == 0 ? 0.0 : number);
    // Inverting a negative puts larger magnitudes lower: -2 starts with 3FFF and -1 with 400F,
    // while 1, with its top bit set, starts with BFF0.
    appendBigEndian<quint64>(key, number < 0 ? ~bits : bits | quint64{1} << 63);
}

double dayNumber(QDate date)
{
    return date.isValid() ? static_cast<double>(date.toJulianDay()) : 0;
}

}  // namespace

KeyMaker::KeyMaker(const QString& expression, const Schema& schema, int length)
    : expression_(expression), schema_(schema)
{
    // A null column stands for the deletion mark, so the users of a slot must test for it.
    for (const QString& name : expression_.names())
        columns_.push_back(name == "_deleted" ? nullptr : &schema_.at(name));

    const Record fullest = fullestRow(schema_, columns_);
    const Node& root = expression_.root();
    const Field* column = root.kind == Node::Kind::Name ? columns_[root.slot] : nullptr;
    switch (evaluate(root, fullest).type()) {
    case Value::Type::Text: form_ = Form::Text; break;
    case Value::Type::Logical: form_ = Form::Logical; break;
    case Value::Type::Date: form_ = Form::Day; break;
    case Value::Type::DateTime: form_ = Form::Moment; break;
    default:
        // An Integer column by itself has keys of 4 bytes, unless the given length is 8, when it
        // is indexed as a double.
        form_ = column && column->type == FieldType::Integer && length != sizeof(double) ? Form::Integer : Form::Number;
    }

    if (form_ == Form::Text) {
        addTerms(root, fullest);
        for (const Term& term : terms_) length_ += term.width;
        // The width of a varying term is only what the full row gave, so a given length overrules
        // the sum. With fixed terms alone the sum must equal it, or the check below throws.
        if (length > 0 && std::ranges::any_of(terms_, &Term::varies)) length_ = length;
    } else {
        length_ = form_ == Form::Logical ? 1 : form_ == Form::Integer ? sizeof(qint32) : sizeof(double);
        terms_.push_back({&root, column, length_, false});
    }
    if (length_ < 1 || length_ > longestKey || (length > 0 && length != length_))
        throw Error(QString("The index key '%1' has an invalid length.").arg(expression));
}

void KeyMaker::addTerms(const Node& node, const Record& fullest)
{
    if (node.kind == Node::Kind::Call && node.name == "+") {
        for (const Node& operand : node.operands) addTerms(operand, fullest);
        return;
    }
    const Field* column = node.kind == Node::Kind::Name ? columns_[node.slot] : nullptr;
    const int width = static_cast<int>(evaluate(node, fullest).text().size());
    // A term varies when the blank row gives another width: a trimmed column of 10 has 10
    // characters when full and 0 when blank.
    terms_.push_back({&node, column && column->type == FieldType::Character ? column : nullptr, width,
                      width != evaluate(node, Record(schema_)).text().size()});
}

/// In a key a column's text has its trailing blanks.
Value KeyMaker::evaluate(const Node& node, const Record& row) const
{
    return Expression::evaluate(node, [&](int slot) -> Value {
        const Field* column = columns_[slot];
        if (!column) return row.isDeleted();
        if (column->isNumber()) return row.number(*column);
        return column->type == FieldType::Character ? fromCodePage(row.bytes(*column)) : row.value(*column);
    });
}

void KeyMaker::appendValue(const Value& value, std::string& key) const
{
    switch (form_) {
    case Form::Text: key += viewOf(toCodePage(value.text())); break;
    case Form::Integer: appendSortable(key, value.integer()); break;
    case Form::Number: appendSortable(key, value.number().toDouble()); break;
    case Form::Day: appendSortable(key, dayNumber(value.date())); break;
    case Form::Logical: key += value.logical() ? 'T' : 'F'; break;
    case Form::Moment:
        const QDateTime moment = value.dateTime();
        // The time is a fraction of the day, so noon adds 0.5.
        appendSortable(key, dayNumber(moment.date()) + moment.time().msecsSinceStartOfDay() / millisecondsOfDay);
    }
}

void KeyMaker::appendKey(const Record& row, std::string& keys) const
{
    const size_t start = keys.size();
    for (const Term& term : terms_) {
        if (term.column && form_ == Form::Text)
            keys += row.bytes(*term.column);
        else if (form_ == Form::Integer)
            appendSortable(keys, row.integer(*term.column));
        else if (form_ == Form::Day && term.column)
            appendSortable(keys, dayNumber(row.date(*term.column)));
        else
            appendValue(term.column ? row.value(*term.column) : evaluate(*term.node, row), keys);
    }
    // Pads or cuts text to the common length. Counting from start leaves the keys already in the
    // string alone, so many can lie end to end.
    keys.resize(start + length_, ' ');
}

std::string KeyMaker::keyOf(const Record& row) const
{
    std::string key;
    appendKey(row, key);
    return key;
}

/// A seek may give a computed term's text, or the number or date that the term makes its text from.
QString KeyMaker::textFor(const Term& term, const Value& sought) const
{
    if (term.column || sought.type() == Value::Type::Text || sought.isNone()) return trimRight(sought.text());
    // A column that is not text is given the sought value itself, so a number goes through the
    // same conversion as in a row's key.
    return Expression::evaluate(
               *term.node,
               [&](int slot) { return columns_[slot] && columns_[slot]->isText() ? Value(sought.text()) : sought; })
        .text();
}

KeyPrefix KeyMaker::prefixOf(const Key& key) const
{
    if (key.size() > terms_.size())
        throw Error(QString("Too many values for the index key '%1'.").arg(expression_.text()));
    KeyPrefix prefix;
    if (key.empty()) return prefix;

    if (form_ == Form::Integer) {
        const Decimal sought = key[0].number();
        using Limits = std::numeric_limits<qint32>;
        // A sought 2.5 gives 2 and lies after it; -2.5 is cut to -2, lowered to -3, and lies after
        // that. 3000000000 is held to 2147483647 and lies after it, while a value below the lowest
        // integer is held there and does not.
        Decimal whole = std::clamp<Decimal>(sought.truncate(0), Limits::min(), Limits::max());
        if (whole > sought && whole > Limits::min()) whole -= 1;
        appendValue(whole, prefix.bytes);
        prefix.liesAfter = whole < sought;
    } else if (form_ != Form::Text) {
        appendValue(key[0], prefix.bytes);
    } else {
        for (size_t i = 0; i < key.size() && !prefix.liesAfter; ++i) {
            const Term& term = terms_[i];
            const QString text = textFor(term, key[i]);
            prefix.liesAfter = term.column && text.size() > term.width;
            // A fixed term is padded so that the next value starts at its place in the key; after
            // a varying one the next follows at once, as in appendKey.
            appendValue(term.varies ? text : padRight(text, term.width), prefix.bytes);
        }
        // With all values given, the blanks make the match exact: for a varying term, AB no longer
        // finds ABC.
        if (key.size() == terms_.size() && !prefix.liesAfter) prefix.bytes.resize(length_, ' ');
        if (std::ssize(prefix.bytes) > length_) prefix.bytes.resize(length_);
    }
    return prefix;
}

}  // namespace talvo
