/*
 * Sets a form's face and stubs out line by line on the old line printer, in the order that the
 * layout gives. The face and the stub part each start linesUsed_ again at zero, and fillThrough
 * pads with blank lines up to a wanted line of the part, so positions hold only while linesUsed_
 * agrees with what was printed.
 */
#include "books/checks/check_composer.h"

#include "base/picture.h"
#include "output/old_print.h"

namespace talvo {
namespace {

QString faceText(const CheckForm& form, const QString& item)
{
    if (item == "CHEKNUMBER") return form.number;
    if (item == "CHEKDOLLAR") return form.dollarText;
    if (item == "CHEKDATE") return form.date;
    if (item == "CHEKAMOUNT") return amountInFigures(form.amount);
    if (item == "CHEKIDNUM") return form.payee.number;
    if (item == "CHEKNAME" || item == "PAYTO") return form.payee.name;
    if (item == "CHEKADDR1") return form.payee.address1;
    if (item == "CHEKADDR2") return form.payee.address2;
    if (item == "CHEKADDR3") return form.payee.cityLine;
    if (item == "MEMO") return form.memo;
    return {};
}

}  // namespace

QString dollarLine(const Decimal& amount)
{
    return "***" + amount.toString(2).replace('.', "*Dollars*And*") + "*Cents***";
}

QString amountInFigures(const Decimal& amount)
{
    // The picture has room for eight digits before the point, as many as largestCheck has; its
    // leading blanks become asterisks.
    return '$' + transform(amount, "#####,###.##").replace(' ', '*');
}

std::vector<QStringList> splitIntoStubs(const QStringList& rows, int rowsPerStub)
{
    std::vector<QStringList> stubs;
    // rowsPerStub must be at least 1, or the loop would not advance. 25 rows at 10 a stub give 10,
    // 10 and 5, and the first two stubs then get continuedLine as an eleventh line.
    for (qsizetype first = 0; first < rows.size(); first += rowsPerStub) {
        if (!stubs.empty()) stubs.back() << continuedLine;
        stubs.push_back(rows.mid(first, rowsPerStub));
    }
    return stubs;
}

CheckComposer::CheckComposer(OldPrint& oprint, CheckStock stock, const QString& type)
    : oprint_(oprint), layout_(oprint.session(), stock, type), printing_(oprint.pdf == OutputKind::Printer)
{
    oprint.printwithesc = oprint.reportcanuseescapecodes = stock == CheckStock::DotMatrix;
    oprint.title = "Checks";
}

void CheckComposer::print(const CheckForm& form, FormEnd end)
{
    const bool feedsForm =
        end == FormEnd::ByStock && printing_ && (layout_.stock == CheckStock::Laser || layout_.secondStub);
    if (layout_.stubOnTop) {
        printStubs(form);
        fillThrough(layout_.stubLines);
        printFace(form);
        fillThrough(layout_.checkLines);
    } else {
        printFace(form);
        fillThrough(layout_.checkLines);
        printStubs(form);
        // A form feed skips the rest of the page, so only a form without one needs blank lines
        // down to where the next form starts.
        if (!feedsForm) fillThrough(layout_.stubLines);
    }
    feedsForm ? oprint_.eject() : oprint_.out().endForm();
}

void CheckComposer::printFace(const CheckForm& form)
{
    linesUsed_ = 0;
    for (const CheckLayout::FaceItem& item : layout_.face) {
        // This can only move down, so the face must stay sorted by row; items on one row share the
        // line.
        fillThrough(item.row);
        oprint_.out().at(item.column, faceText(form, item.name));
    }
}

void CheckComposer::printStubs(const CheckForm& form)
{
    linesUsed_ = 0;
    printStub(form, form.stub, form.extraStubLines, layout_.firstStub);
    if (!printsTwoStubs()) return;
    if (form.secondStub)
        printStub(form, *form.secondStub, form.extraSecondStubLines, *layout_.secondStub);
    else
        printStub(form, form.stub, form.extraStubLines, *layout_.secondStub);
}

void CheckComposer::printStub(const CheckForm& form, const QStringList& lines, int extraLines, int firstLine)
{
    fillThrough(firstLine - 1);
    if (layout_.stubNumberColumn) oprint_.line().at(*layout_.stubNumberColumn, form.number).line();
    for (const QString& line : lines) oprint_.line(line);
    // Extra lines are left out of the count, so later filling does not shrink to make up for them:
    // with a check number, 12 lines and 3 extra, 14 lines are printed and 11 count.
    linesUsed_ += layout_.numberLines() + static_cast<int>(lines.size()) - extraLines;
}

void CheckComposer::fillThrough(int line)
{
    for (; linesUsed_ < line; ++linesUsed_) oprint_.line();
}

}  // namespace talvo
