/*
 * Parses the formulas of a layout and splits off the parts that look beyond the current row.
 * Formulas::add puts a placeholder name in the place of each such call and keeps the call as a
 * Tally, whose amount goes through add again as a formula of its own. addTemplate cuts a text at
 * its braces and gives what lies inside to add. They share one list, in which a formula's index is
 * its id, so entries must keep their places.
 */
#include "output/report/formula.h"

#include "base/error.h"

#include <QRegularExpression>

namespace talvo::banded {
namespace {

/// The place of the first of `stops` that lies outside quotes and brackets; -1 when there is none.
qsizetype findOutside(const QString& text, qsizetype from, QStringView stops)
{
    QChar quote;
    for (qsizetype at = from, depth = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!quote.isNull()) {
            if (c == quote) quote = {};
        } else if (depth == 0 && stops.contains(c)) {
            return at;
        } else if (c == '"' || c == '\'' || c == '[') {
            // A "[" acts as a quote that ends at the first "]", so stops and brackets within it do
            // not count.
            quote = c == '[' ? ']' : c;
        } else {
            depth += (c == '(' || c == '{') - (c == ')' || c == '}');
        }
    }
    return -1;
}

/// The arguments of the call whose "(" lies just before `at`, which is moved past its ")".
QStringList takeArguments(const QString& text, qsizetype& at)
{
    QStringList arguments;
    do {
        const qsizetype end = findOutside(text, at, u",)");
        if (end < 0) throw Error(QString("A bracket is left open in \"%1\".").arg(text));
        arguments << text.mid(at, end - at).trimmed();
        at = end + 1;
    } while (text[at - 1] == ',');
    // "count()" yields one empty argument, which is dropped here so that the call has none.
    arguments.removeAll(QString());
    return arguments;
}

}  // namespace

FormulaId Formulas::add(const QString& text)
{
    if (const auto known = std::ranges::find(all_, text, &Formula::text); known != all_.end())
        return static_cast<FormulaId>(known - all_.begin());

    // In the order of Tally::Kind, as the index found here is cast to it.
    static const QStringList kinds{"sum", "running", "count", "starts"};
    // Quoted and bracketed parts match as a whole, so a "sum(" within them is copied as it is;
    // they capture nothing and give kind -1.
    static const QRegularExpression quotedOrTally(R"("[^"]*"|'[^']*'|\[[^\]]*\]|\b()" + kinds.join('|') + R"()\s*\()",
                                                  QRegularExpression::CaseInsensitiveOption);
    QString plain;
    std::vector<Tally> tallies;
    qsizetype at = 0;
    for (auto match = quotedOrTally.match(text); match.hasMatch(); match = quotedOrTally.match(text, at)) {
        const qsizetype kind = kinds.indexOf(match.captured(1).toLower());
        plain += text.mid(at, (kind < 0 ? match.capturedEnd() : match.capturedStart()) - at);
        at = match.capturedEnd();
        if (kind < 0) continue;
        plain += Formula::tallyName(tallies.size());
        // `sum(price) / count("region")` becomes `_tally0 / _tally1`. An amount is added before
        // the formula around it, so its id is the lower one.
        tallies.push_back(tally(static_cast<Tally::Kind>(kind), takeArguments(text, at)));
    }
    all_.push_back({text, Expression(plain + text.mid(at)), std::move(tallies)});
    return size() - 1;
}

Tally Formulas::tally(Tally::Kind kind, QStringList arguments)
{
    static const QRegularExpression quoted(R"(^(['"])([^'"]*)\1$)");
    Tally tally{kind};
    // A last argument in quotes is the group, not the amount. With no arguments, value(-1) gives
    // an empty text, which does not match.
    if (const auto group = quoted.match(arguments.value(arguments.size() - 1)); group.hasMatch()) {
        tally.group = group.captured(2).toLower();
        arguments.removeLast();
    }
    const bool takesAmount = kind == Tally::Kind::Sum || kind == Tally::Kind::Running;
    if (arguments.size() != (takesAmount ? 1 : 0))
        throw Error("sum and running take an amount, count and starts take none, and each may name a group in quotes.");
    if (takesAmount) tally.operand = add(arguments[0]);
    return tally;
}

Template Formulas::addTemplate(const QString& text)
{
    Template result;
    qsizetype at = 0;
    for (qsizetype open = text.indexOf('{'); open >= 0; open = text.indexOf('{', at)) {
        const qsizetype close = findOutside(text, open + 1, u"}");
        if (close < 0) throw Error(QString("A brace is left open in \"%1\".").arg(text));
        // "Total for {name}!" gives the piece "Total for " with the formula `name`, then "!"
        // without one.
        result.pieces.push_back({text.mid(at, open - at), add(text.mid(open + 1, close - open - 1))});
        at = close + 1;
    }
    if (at < text.size()) result.pieces.push_back({text.mid(at)});
    return result;
}

}  // namespace talvo::banded
