/*
 * Turns the text of an expression into a tree of nodes once, and computes values from that tree as
 * often as wanted. The constructor hands the text to `Parser`, which cuts it into tokens and reads
 * them by recursive descent, entering each new name into `names_` and keeping its place there as
 * the node's slot. `evaluate` walks the tree, asks the lookup for names by slot, and passes
 * operand values to the function stored in the node. Function names and argument counts are
 * settled while parsing, so evaluation checks neither.
 */
#include "base/expression.h"

#include "base/dates.h"
#include "base/error.h"
#include "base/expression_functions.h"

#include <QRegularExpression>

namespace talvo {
namespace {

using Node = Expression::Node;

// `text` is in lower case for words and in one agreed spelling for signs, since the parser
// compares it exactly. `literal` counts only where `kind` is `Literal`.
struct Token {
    enum class Kind { Literal, Word, Sign, End };

    Kind kind;
    QString text;
    Value literal;
};

[[noreturn]] void refuse(const QString& expression, const QString& reason)
{
    throw Error(QString("The expression \"%1\" cannot be read: %2.").arg(expression, reason));
}

Value dateLiteral(const QString& expression, const QString& inside)
{
    // A leading `^` fixes the order as year, month, day, as in {^2021-03-01}.
    const QDate date = inside.startsWith('^') ? QDate::fromString(inside.mid(1), "yyyy-M-d") : parseDate(inside);
    // Braces holding nothing but blanks and slashes, such as {} or { / / }, are a blank date and
    // give an invalid `QDate`, not an error.
    if (!date.isValid() && !QString(inside).remove('/').trimmed().isEmpty()) refuse(expression, inside + " is no date");
    return date;
}

Token wordToken(QString word)
{
    if (word == ".t." || word == "true") return {Token::Kind::Literal, word, true};
    if (word == ".f." || word == "false") return {Token::Kind::Literal, word, false};
    if (word.startsWith('.')) word.remove('.');
    // The three logical words become signs, with or without dots, so they are never taken for
    // column names.
    return {word == "and" || word == "or" || word == "not" ? Token::Kind::Sign : Token::Kind::Word, word};
}

Token signToken(const QString& sign)
{
    if (sign == "==") return {Token::Kind::Sign, "="};
    if (sign == "!=" || sign == "#") return {Token::Kind::Sign, "<>"};
    return {Token::Kind::Sign, sign == "!" ? "not" : sign};
}

std::vector<Token> tokensOf(const QString& text)
{
    // `\G` ties each match to `at`; without it the search would skip characters that it cannot
    // read. Longer forms stand before shorter ones, so `<=` is not read as `<` and `=`, nor 1.5 as
    // 1 and .5.
    static const QRegularExpression pattern(R"(\G\s*(?:(?<number>\d*\.\d+|\d+))"
                                            R"(|(?<text>"[^"]*"|'[^']*'|\[[^\]]*\])|\{(?<date>[^}]*)\})"
                                            R"(|(?<word>\.(?:and|or|not|t|f)\.|[a-z_]\w*))"
                                            R"(|(?<sign>==|!=|<>|<=|>=|[-+*/=<>#$!(),])))",
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<Token> tokens;
    for (qsizetype at = 0; !QStringView(text).mid(at).trimmed().isEmpty();) {
        const QRegularExpressionMatch match = pattern.match(text, at);
        if (!match.hasMatch()) refuse(text, "it goes wrong at " + text.mid(at).trimmed());
        at = match.capturedEnd();
        const QString found = match.captured().trimmed();
        if (match.hasCaptured("number"))
            tokens.push_back({Token::Kind::Literal, found, Value(found).number()});
        else if (match.hasCaptured("text"))
            tokens.push_back({Token::Kind::Literal, found, found.mid(1, found.size() - 2)});
        else if (match.hasCaptured("date"))
            tokens.push_back({Token::Kind::Literal, found, dateLiteral(text, match.captured("date"))});
        else
            tokens.push_back(match.hasCaptured("word") ? wordToken(found.toLower()) : signToken(found));
    }
    // Parsing and evaluating recurse no deeper than there are tokens.
    constexpr size_t mostTokens = 500;
    if (tokens.size() > mostTokens) refuse(text.left(40) + "...", "it is too long");
    // The parser never steps past this token, so `tokens_[at_]` always exists.
    tokens.push_back({Token::Kind::End, "the end"});
    return tokens;
}

// From loosest to tightest, since `binary` compares them by size. `NotBinary` is lowest, so a
// closing bracket, a comma or the end stops every level.
enum Precedence { NotBinary, Or, And, Not, Comparing, Adding, Multiplying, Unary };

Precedence precedenceOf(const Token& token)
{
    if (token.kind != Token::Kind::Sign) return NotBinary;
    if (token.text == "or") return Or;
    if (token.text == "and") return And;
    if (token.text == "+" || token.text == "-") return Adding;
    if (token.text == "*" || token.text == "/") return Multiplying;
    return QStringList{"=", "<>", "<", "<=", ">", ">=", "$"}.contains(token.text) ? Comparing : NotBinary;
}

class Parser {
public:
    Parser(const QString& text, QStringList& names) : text_(text), tokens_(tokensOf(text)), names_(names) {}

    Node parse()
    {
        Node root = binary(NotBinary);
        if (tokens_[at_].kind != Token::Kind::End) unexpected();
        return root;
    }

private:
    /// Reads operands joined by operators that bind tighter than `outer`.
    Node binary(Precedence outer)
    {
        Node left = operand();
        // Strictly greater makes equal operators group from the left: in `a - b - c` the inner
        // call stops at the second minus, giving `(a - b) - c`. In `a + b * c` the inner call
        // takes all of `b * c`.
        while (precedenceOf(tokens_[at_]) > outer) {
            const Token& sign = tokens_[at_++];
            std::vector<Node> operands;
            operands.push_back(std::move(left));
            operands.push_back(binary(precedenceOf(sign)));
            left = call(sign.text, std::move(operands));
        }
        return left;
    }

    Node operand()
    {
        // `not` takes in a whole comparison, so `not a = b` means `not (a = b)`, while a minus
        // takes only the next operand: `-a * b` is `(-a) * b`.
        if (accept("not")) return call("not", {binary(Not)});
        if (accept("-")) return call("negate", {binary(Unary)});
        if (accept("+")) return binary(Unary);
        if (accept("(")) {
            Node inner = binary(NotBinary);
            expect(")");
            return inner;
        }
        const Token& token = tokens_[at_];
        if (token.kind != Token::Kind::Literal && token.kind != Token::Kind::Word) unexpected();
        ++at_;
        if (token.kind == Token::Kind::Literal) return {.literal = token.literal};
        return accept("(") ? call(token.text, arguments()) : name(token.text);
    }

    std::vector<Node> arguments()
    {
        std::vector<Node> list;
        if (accept(")")) return list;
        do list.push_back(binary(NotBinary));
        while (accept(","));
        expect(")");
        return list;
    }

    Node name(const QString& word)
    {
        // A name used again keeps its first slot, so equal names share one place in the lookup.
        if (!names_.contains(word)) names_ << word;
        return {.kind = Node::Kind::Name, .name = word, .slot = static_cast<int>(names_.indexOf(word))};
    }

    Node call(const QString& word, std::vector<Node> operands)
    {
        // These two have a null `apply`, which tells `evaluate` to choose the operands itself;
        // here they serve only to check the argument count.
        static constexpr ExpressionFunction choice{3, 3, nullptr};
        static constexpr ExpressionFunction connective{2, 2, nullptr};

        const int count = static_cast<int>(operands.size());
        if (word == "deleted" && count == 0) return name("_deleted");
        const ExpressionFunction* function = findExpressionFunction(word);
        if (word == "iif") function = &choice;
        if (word == "and" || word == "or") function = &connective;
        if (!function) refuse(text_, "there is no function " + word.toUpper());
        if (count < function->fewestArguments || count > function->mostArguments)
            refuse(text_, word.toUpper() + " has the wrong number of arguments");
        return {.kind = Node::Kind::Call, .name = word, .operands = std::move(operands), .function = function->apply};
    }

    bool accept(const char* sign)
    {
        const bool found = tokens_[at_].kind == Token::Kind::Sign && tokens_[at_].text == sign;
        at_ += found ? 1 : 0;
        return found;
    }

    void expect(const char* sign)
    {
        if (!accept(sign)) unexpected();
    }

    [[noreturn]] void unexpected() const { refuse(text_, "it goes wrong at " + tokens_[at_].text); }

    const QString& text_;
    std::vector<Token> tokens_;
    QStringList& names_;
    size_t at_ = 0;
};

}  // namespace

// The order of the members matters: `text_` and `names_` must exist before `root_`, whose
// initialiser reads the one and fills the other.
Expression::Expression(const QString& text)
    : text_(text), root_(std::make_shared<const Node>(Parser(text_, names_).parse()))
{
}

Value Expression::evaluate(const Node& node, const Lookup& lookup)
{
    if (node.kind == Node::Kind::Literal) return node.literal;
    if (node.kind == Node::Kind::Name) return lookup(node.slot);

    if (!node.function) {
        const bool first = evaluate(node.operands[0], lookup).logical();
        if (node.name == "iif") return evaluate(node.operands[first ? 1 : 2], lookup);
        // True settles `or` and false settles `and`, and the second operand is then not evaluated:
        // with `first` false, `and` gives false at once.
        const bool settled = first == (node.name == "or");
        return settled ? first : evaluate(node.operands[1], lookup).logical();
    }
    std::vector<Value> arguments;
    arguments.reserve(node.operands.size());
    for (const Node& operand : node.operands) arguments.push_back(evaluate(operand, lookup));
    return node.function(arguments);
}

}  // namespace talvo
