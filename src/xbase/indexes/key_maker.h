// Makes the keys of one tag: bytes of one length that sort as the expression's values do.
#pragma once

#include "base/expression.h"
#include "xbase/indexes/tag.h"
#include "xbase/records/record.h"

namespace talvo {

/// The beginning of the keys that a seek is after.
struct KeyPrefix {
    std::string bytes;
    /// The value sought was too long or too fine for the key, and lies just after all keys with these bytes.
    bool liesAfter = false;
};

class KeyMaker {
public:
    /// Throws `Error` when the expression cannot be evaluated for rows of `schema`. `length` is the one that an
    /// existing index has; without it a key is as long as the expression can make it.
    KeyMaker(const QString& expression, const Schema& schema, int length = 0);

    int length() const { return length_; }
    /// What the index leaves off the end of a key.
    char filler() const { return form_ == Form::Text ? ' ' : '\0'; }

    /// Adds the key of `row`, which has the table's schema, to `keys`.
    void appendKey(const Record& row, std::string& keys) const;
    std::string keyOf(const Record& row) const;
    KeyPrefix prefixOf(const Key& key) const;

private:
    enum class Form { Text, Integer, Number, Day, Moment, Logical };

    /// One of the things that the expression concatenates.
    struct Term {
        const Expression::Node* node;
        const Field* column;  // When it is a column and nothing more.
        int width;
        bool varies;  // In width, as trimmed text does.
    };

    Value evaluate(const Expression::Node& node, const Record& row) const;
    void addTerms(const Expression::Node& node, const Record& fullest);
    void appendValue(const Value& value, std::string& key) const;
    QString textFor(const Term& term, const Value& sought) const;

    Expression expression_;
    Schema schema_;
    std::vector<const Field*> columns_;  // By the expression's slots; null for the deletion mark.
    std::vector<Term> terms_;
    Form form_ = Form::Text;
    int length_ = 0;
};

}  // namespace talvo
