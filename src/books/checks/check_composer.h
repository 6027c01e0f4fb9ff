// Puts one form on check stock: the face and its stub or stubs, each on the lines and columns of the layout.
// Every kind of check is printed through it; the kinds differ only in the texts that they hand it.
#pragma once

#include "base/decimal.h"
#include "books/checks/check_layout.h"
#include "books/checks/payee.h"

#include <QStringList>

namespace talvo {

class OldPrint;

/// The dollar line and the amount in figures hold no more.
inline constexpr Decimal largestCheck = 99'999'999.99_d;

/// "***1234*Dollars*And*56*Cents***"
QString dollarLine(const Decimal& amount);
/// "$****1,234.56"
QString amountInFigures(const Decimal& amount);

inline constexpr char continuedLine[] = "     < Continued on next check... >";

/// One stub for each `rowsPerStub` rows, none without rows. All but the last end by saying that they are continued.
std::vector<QStringList> splitIntoStubs(const QStringList& rows, int rowsPerStub);

struct CheckForm {
    QString number;
    QString date;
    Decimal amount;
    Payee payee;
    QString memo;
    QStringList stub;  ///< Its lines, below the check number that the layout may put first.
    /// Stub lines that take paper but no room in the layout. They make the form longer, so never on check stock.
    int extraStubLines = 0;
    /// The second stub, where it shows less than the first.
    std::optional<QStringList> secondStub;
    int extraSecondStubLines = 0;
    QString dollarText = dollarLine(amount);
};

/// How the paper moves on after a form.
enum class FormEnd {
    ByStock,    ///< A form feed, except on dot-matrix stock with one stub, which is shorter than a page.
    LineFeeds,  ///< Blank lines to the end of the form, whatever the stock.
};

class CheckComposer {
public:
    /// Prints when the line printer's `pdf` is the printer, and otherwise previews. Dot-matrix stock switches the
    /// line printer to control codes.
    CheckComposer(OldPrint& oprint, CheckStock stock, const QString& type);

    OldPrint& oprint() const { return oprint_; }
    const CheckLayout& layout() const { return layout_; }
    bool isPrinting() const { return printing_; }
    /// A preview shows each stub once.
    bool printsTwoStubs() const { return printing_ && layout_.secondStub; }
    int rowsPerStub() const { return layout_.rowsPerStub(printsTwoStubs()); }

    void print(const CheckForm& form, FormEnd end = FormEnd::ByStock);

private:
    void printFace(const CheckForm& form);
    void printStubs(const CheckForm& form);
    void printStub(const CheckForm& form, const QStringList& lines, int extraLines, int firstLine);
    void fillThrough(int line);

    OldPrint& oprint_;
    CheckLayout layout_;
    bool printing_;
    int linesUsed_ = 0;  // Of the part being printed.
};

}  // namespace talvo
