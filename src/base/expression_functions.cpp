/*
 * Holds the table that ties the name or sign of each operator and function to its argument limits
 * and to the code that computes it. `findExpressionFunction` hands the parser a pointer into that
 * table; the parser checks the argument count against the limits, and evaluation later calls the
 * stored function with the values. Required arguments are read by index without a check, so the
 * limits must fit what each function reads. `iif`, `and` and `or` are not in the table, because a
 * function called through it gets all its arguments already evaluated.
 */
#include "base/expression_functions.h"

#include "base/dates.h"
#include "base/error.h"
#include "base/picture.h"
#include "base/text.h"

#include <QLocale>
#include <QtEndian>

#include <algorithm>

namespace talvo {
namespace {

using Arguments = const std::vector<Value>&;
using Type = Value::Type;

constexpr int many = 99;
// A quotient such as 1/3 has no last decimal, so the division has to stop somewhere.
constexpr int quotientPlaces = 12;

/// A width, position or count. The bound keeps a mistyped one from asking for gigabytes.
int size(Arguments a, size_t index, int otherwise = 0)
{
    // An omitted argument gives `otherwise` unclamped, which lets `substr` pass -1 for all the
    // rest of the text.
    return index < a.size() ? static_cast<int>(std::clamp<qint64>(a[index].number().toInt(), 0, 4096)) : otherwise;
}

// Only the first character of the third argument counts; a missing or empty one means a blank.
QChar fill(Arguments a)
{
    return a.size() > 2 && !a[2].text().isEmpty() ? a[2].text().front() : QChar(' ');
}

Value add(Arguments a)
{
    // Text is tested first, so one text operand makes this a joining of texts, even with a date
    // beside it.
    if (a[0].type() == Type::Text || a[1].type() == Type::Text) return a[0].text() + a[1].text();
    if (a[0].type() == Type::Date) return a[0].date().addDays(a[1].integer());
    return a[0].number() + a[1].number();
}

Value subtract(Arguments a)
{
    if (a[0].type() != Type::Date) return a[0].number() - a[1].number();
    // Counts the days from the second date to the first: 10 March minus 1 March is 9, and the
    // other way round -9.
    if (a[1].type() == Type::Date) return a[1].date().daysTo(a[0].date());
    return a[0].date().addDays(-a[1].number().toInt());
}

/// Dividing by zero gives a blank, which is what a report wants for a percentage of nothing.
Value quotient(Arguments a)
{
    return a[1].number().isZero() ? Value() : divide(a[0].number(), a[1].number(), quotientPlaces).trimmed();
}

Value ltrim(Arguments a)
{
    // Takes off ordinary blanks only; a tab at the front stays.
    QString text = a[0].text();
    while (text.startsWith(' ')) text.remove(0, 1);
    return text;
}

Value padCentre(Arguments a)
{
    const QString text = a[0].text();
    const int width = size(a, 1);
    const int length = static_cast<int>(text.size());
    // An odd blank goes to the right: 3 characters in a width of 8 are padded to (8 + 3) / 2 = 5,
    // then to 8, so 2 blanks stand before and 3 behind. `max` keeps the first step from asking for
    // less than the text's own length.
    return padRight(padLeft(text, std::max(length, (width + length) / 2), fill(a)), width, fill(a));
}

/// Each character of the text that stands in the second argument becomes the one at its place in the third, or is
/// dropped when the third is shorter.
Value charactersReplaced(Arguments a)
{
    const QString from = a[1].text();
    const QString to = a[2].text();
    QString result;
    for (const QChar c : a[0].text()) {
        // With "abc" and "xy", "cab" becomes "xy": c has place 2, which is past the end of "xy".
        // Where a character stands twice in `from`, its first place counts.
        const qsizetype at = from.indexOf(c);
        if (at < 0)
            result += c;
        else if (at < to.size())
            result += to[at];
    }
    return result;
}

/// The number that the text begins with (blanks, a sign, digits, a point and digits); none makes zero. Index keys
/// call this for every row, so it is read by hand.
Value leadingNumber(Arguments a)
{
    const QString text = a[0].text();
    const auto digitsFrom = [&text](qsizetype at) {
        while (at < text.size() && text[at].isDigit()) ++at;
        return at;
    };
    qsizetype at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // If `at` has not moved from here and no fraction follows, there is no number, as in "-abc".
    const qsizetype whole = at;
    at = digitsFrom(at);
    // A point counts only with a digit behind it: "12.a" is cut to "12", while ".5a" is cut to
    // ".5".
    if (at + 1 < text.size() && text[at] == '.' && text[at + 1].isDigit())
        at = digitsFrom(at + 1);
    else if (at == whole)
        return Value(QString()).number();
    return Value(text.first(at)).number();
}

/// Four bytes that sort as the integer does.
Value binToC(Arguments a)
{
    // Flipping the top bit puts negative numbers below zero: -1 becomes 7FFFFFFF, 0 becomes
    // 80000000 and 1 becomes 80000001. The highest byte comes first because a comparison byte by
    // byte starts there.
    const quint32 bytes = qToBigEndian(static_cast<quint32>(a[0].integer()) ^ 0x80000000U);
    // The length is given outright, since a zero byte among the four would otherwise end the text.
    return fromCodePage({reinterpret_cast<const char*>(&bytes), sizeof bytes});
}

/// `sys(11, date)` is how index files ask for a Julian day number.
Value sys(Arguments a)
{
    if (a[0].integer() != 11) throw Error(QString("SYS(%1) cannot be evaluated.").arg(a[0].text()));
    // The day number is returned as text, and a blank date gives "0".
    return QString::number(a[1].date().isValid() ? a[1].date().toJulianDay() : 0);
}

Value dateToSortable(Arguments a)
{
    const QDate day = a[0].date();
    // 5 March 2021 gives "20210305". A blank date gives eight blanks, so whatever is joined behind
    // it keeps its place, and it sorts before the digits of a real date.
    return day.isValid() ? QString::asprintf("%04d%02d%02d", day.year(), day.month(), day.day()) : QString(8, ' ');
}

Value formatted(Arguments a)
{
    // A picture applies to the value's number, so a text comes back unchanged even when a picture
    // is given.
    return a.size() > 1 && a[0].type() != Type::Text ? transform(a[0].number(), a[1].text()) : a[0].text();
}

/// The texts after the first that are not blank, joined by the first.
Value joined(Arguments a)
{
    QStringList parts;
    for (auto part = a.begin() + 1; part != a.end(); ++part) {
        // A blank part is left out along with its separator: joining "A", "" and " B " by ", "
        // gives "A, B".
        if (!isBlank(part->text())) parts << part->text().trimmed();
    }
    return parts.join(a[0].text());
}

// Names stand in lower case, as the parser looks them up. The limits count every argument, so
// `inlist` takes one value and up to 98 candidates. Positions in texts count from 1: `at` adds one
// to `indexOf`, which turns its -1 for "not found" into 0, and `substr` takes one off before
// calling `mid`.
constexpr std::pair<const char*, ExpressionFunction> functions[]{
    {"+", {2, 2, add}},
    {"-", {2, 2, subtract}},
    {"*", {2, 2, [](Arguments a) -> Value { return a[0].number() * a[1].number(); }}},
    {"/", {2, 2, quotient}},
    {"negate", {1, 1, [](Arguments a) -> Value { return -a[0].number(); }}},
    {"not", {1, 1, [](Arguments a) -> Value { return !a[0].logical(); }}},
    {"=", {2, 2, [](Arguments a) -> Value { return a[0] == a[1]; }}},
    {"<>", {2, 2, [](Arguments a) -> Value { return a[0] != a[1]; }}},
    {"<", {2, 2, [](Arguments a) -> Value { return a[0] < a[1]; }}},
    {"<=", {2, 2, [](Arguments a) -> Value { return a[0] <= a[1]; }}},
    {">", {2, 2, [](Arguments a) -> Value { return a[0] > a[1]; }}},
    {">=", {2, 2, [](Arguments a) -> Value { return a[0] >= a[1]; }}},
    {"$", {2, 2, [](Arguments a) -> Value { return !a[0].text().isEmpty() && a[1].text().contains(a[0].text()); }}},

    {"empty", {1, 1, [](Arguments a) -> Value { return a[0].isEmpty(); }}},
    {"between", {3, 3, [](Arguments a) -> Value { return a[0] >= a[1] && a[0] <= a[2]; }}},
    {"inlist", {2, many, [](Arguments a) -> Value { return std::find(a.begin() + 1, a.end(), a[0]) != a.end(); }}},
    {"min", {2, many, [](Arguments a) -> Value { return *std::min_element(a.begin(), a.end()); }}},
    {"max", {2, many, [](Arguments a) -> Value { return *std::max_element(a.begin(), a.end()); }}},

    {"abs", {1, 1, [](Arguments a) -> Value { return a[0].number().abs(); }}},
    {"int", {1, 1, [](Arguments a) -> Value { return a[0].number().truncate(0); }}},
    {"round", {2, 2, [](Arguments a) -> Value { return a[0].number().round(size(a, 1)); }}},
    {"val", {1, 1, leadingNumber}},
    {"str", {1, 3, [](Arguments a) -> Value { return str(a[0].number(), size(a, 1, 10), size(a, 2)); }}},
    {"transform", {1, 2, formatted}},
    {"money", {1, 2, [](Arguments a) -> Value { return a[0].number().grouped(size(a, 1, 2)); }}},
    {"bintoc", {1, 1, binToC}},

    {"trim", {1, 1, [](Arguments a) -> Value { return trimRight(a[0].text()); }}},
    {"rtrim", {1, 1, [](Arguments a) -> Value { return trimRight(a[0].text()); }}},
    {"ltrim", {1, 1, ltrim}},
    {"alltrim", {1, 1, [](Arguments a) -> Value { return trimRight(ltrim(a).text()); }}},
    {"upper", {1, 1, [](Arguments a) -> Value { return a[0].text().toUpper(); }}},
    {"lower", {1, 1, [](Arguments a) -> Value { return a[0].text().toLower(); }}},
    {"left", {2, 2, [](Arguments a) -> Value { return a[0].text().left(size(a, 1)); }}},
    {"right", {2, 2, [](Arguments a) -> Value { return a[0].text().right(size(a, 1)); }}},
    {"substr", {2, 3, [](Arguments a) -> Value { return a[0].text().mid(size(a, 1) - 1, size(a, 2, -1)); }}},
    {"padl", {2, 3, [](Arguments a) -> Value { return padLeft(a[0].text(), size(a, 1), fill(a)); }}},
    {"padr", {2, 3, [](Arguments a) -> Value { return padRight(a[0].text(), size(a, 1), fill(a)); }}},
    {"padc", {2, 3, padCentre}},
    {"space", {1, 1, [](Arguments a) -> Value { return QString(size(a, 0), ' '); }}},
    {"chr", {1, 1, [](Arguments a) -> Value { return fromCodePage(std::string(1, static_cast<char>(size(a, 0)))); }}},
    {"len", {1, 1, [](Arguments a) -> Value { return a[0].text().size(); }}},
    {"chrtran", {3, 3, charactersReplaced}},
    {"at", {2, 2, [](Arguments a) -> Value { return a[1].text().indexOf(a[0].text()) + 1; }}},
    {"join", {2, many, joined}},

    {"dtos", {1, 1, dateToSortable}},
    {"dtoc", {1, 1, [](Arguments a) -> Value { return dateText(a[0].date()); }}},
    {"ctod", {1, 1, [](Arguments a) -> Value { return parseDate(a[0].text()); }}},
    {"year", {1, 1, [](Arguments a) -> Value { return a[0].date().year(); }}},
    {"month", {1, 1, [](Arguments a) -> Value { return a[0].date().month(); }}},
    {"day", {1, 1, [](Arguments a) -> Value { return a[0].date().day(); }}},
    {"cmonth", {1, 1, [](Arguments a) -> Value { return QLocale::c().monthName(a[0].date().month()); }}},
    {"sys", {2, 2, sys}},
};

}  // namespace

const ExpressionFunction* findExpressionFunction(const QString& name)
{
    for (const auto& [known, function] : functions) {
        // The binding must stay a reference: the address returned is that of the table's own
        // entry, which lasts as long as the program, while a copy would be gone after the loop.
        if (name == QLatin1String(known)) return &function;
    }
    return nullptr;
}

}  // namespace talvo
