/*
 * Prints the lines withheld under the minimum check rule, owner by owner, and can afterwards
 * delete those that were released. `MinCheckDetail` turns the request into conditions and selects
 * the rows; `DetailReport` walks them once, breaking on owner, date and hold state. Each line is
 * added to the totals of its owner and of the company, and each finished group adds its amount to
 * both as well. Clearing takes two steps: `whdinfo` gets exclusive use of the table before it
 * prints, and `zwhdinfo` relies on that.
 */
#include "books/jib/min_check_detail.h"

#include "base/dates.h"
#include "base/picture.h"
#include "books/masters/on_file.h"
#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/unit.h"
#include "catalogue/whdinfo.h"
#include "data/table_access.h"
#include "output/old_print.h"

#include <numeric>

namespace talvo {
namespace {

using namespace whdinfo;

constexpr int pageWidth = 132;

/// The kinds of line and their labels, in the order of the summary's columns.
const std::array<std::pair<QString, QString>, 9>& kinds()
{
    using namespace lineKind;
    // The position here is the index into `Cells`, so the order must agree with the headings in
    // `printSummary`. Adjustments are not listed, as they have a row of their own in the summary.
    static const std::array<std::pair<QString, QString>, 9> all{{{revenue, "REV"},
                                                                 {tax, "TAX"},
                                                                 {federalWithholding, "BKPWHD"},
                                                                 {stateWithholding, "STXWHD"},
                                                                 {expense, "EXP"},
                                                                 {prepayment, "PREPAY"},
                                                                 {suspenseRelease, "SUSREL"},
                                                                 {suspenseReleaseTax, "SUTXRL"},
                                                                 {balanceForward, "BALFWD"}}};
    return all;
}

std::optional<size_t> columnOf(const QString& kind)
{
    const auto found = std::ranges::find(kinds(), kind, &std::pair<QString, QString>::first);
    return found == kinds().end() ? std::nullopt : std::optional<size_t>(found - kinds().begin());
}

struct InterestClass {
    const char* label;
    const char* note;
};
// The first three stand in the order of the codes in `classOf`.
constexpr std::array<InterestClass, 4> classes{
    {{"W. I.", " (Working Int.)"}, {"R. I.", " (Royalty Int.)"}, {"O. I.", " (Override Int.)"}, {"Unknown", ""}}};
constexpr size_t unknownClass = 3;

// A code that is not found gives the end position, 3, which is `unknownClass`. Another code would
// need its class at the same place in `classes`.
size_t classOf(const Record& row)
{
    const std::array codes{ownerType::working, ownerType::royalty, ownerType::overriding};
    return std::ranges::find(codes, row[sclass]) - codes.begin();
}

bool mayBeNetted(const Record& row)
{
    const QString kind = row[stype];
    return kind == lineKind::prepayment || kind == lineKind::balanceForward || kind == lineKind::expense;
}

/// What the line adds to the amount that is held.
Decimal heldAmount(const Record& row)
{
    // A line marked as not netted still prints but leaves the held amount alone. With revenue of
    // 100.00 and an expense of -30.00 not netted, 100.00 is held.
    return mayBeNetted(row) && row[snetout] == flag::no ? 0 : row[sosamount];
}

using Cells = std::array<Decimal, 9>;

bool anyOf(const auto& amounts)
{
    return std::ranges::any_of(amounts, [](const Decimal& amount) { return !amount.isZero(); });
}

/// The summary of the held lines, or of the released ones.
struct Block {
    // These take each line's full amount, whereas `net` takes only what counts towards the held
    // amount, so a row's columns need not add up to its net.
    std::array<Cells, classes.size()> cells;
    std::array<Decimal, classes.size()> net;
    Decimal adjustments;
    /// The groups' amounts, each under the class of its last unit. The block is printed when one is not zero.
    std::array<Decimal, classes.size()> groups;

    void add(const Record& row)
    {
        // Adjustments stay out of the classes and their nets. They still reach `groups`, through
        // the amount that `print` collects.
        if (row[stype] == lineKind::adjustment) {
            adjustments += row[sosamount];
            return;
        }
        if (const auto column = columnOf(row[stype])) cells[classOf(row)][*column] += row[sosamount];
        net[classOf(row)] += heldAmount(row);
    }
};

struct Totals {
    Block held;
    Block released;

    // Whatever is not marked as held counts as released.
    Block& of(const Record& row) { return row[swhold] == flag::yes ? held : released; }
    bool any() const { return anyOf(held.groups) || anyOf(released.groups); }
};

QString cell(const Decimal& amount)
{
    // The picture is 11 characters wide, the same as a column of `rule`, which is one blank and
    // ten marks.
    return transform(amount, "####,###.##");
}

QString cellsText(const Cells& cells, const Decimal& net)
{
    QString text;
    for (const Decimal& amount : cells) text += cell(amount);
    // Nine cells take 99 characters and the blank one more, so text that starts at 21 has its net
    // at 121. The adjustment row in `printBlock` uses that position directly.
    return text + " " + cell(net);
}

QString rule(QChar mark)
{
    const QString one = " " + QString(10, mark);
    return one.repeated(kinds().size()) + " " + one;
}

QString shortDate(const QString& date)
{
    // Drops the seventh and eighth characters, so "03/15/2024" becomes "03/15/24".
    return date.left(6) + date.mid(8);
}

class DetailReport {
public:
    DetailReport(OldPrint& oprint, const MinCheckRequest& request)
        : oprint_(oprint), session_(oprint.session()), request_(request), company_(onFile(session_, request.mcompnum))
    {
        oprint.printwide = true;
        oprint.prthed = [this] { prthed(); };
    }
    // The page heading callback holds `this`, and the printer outlives the report, so the callback
    // must go with it.
    ~DetailReport() { oprint_.prthed = {}; }

    void print(const Cursor& rows);

private:
    QString dates() const { return dateText(request_.mbegdate) + " - " + dateText(request_.menddate); }
    void startOwner(const QString& number);
    void printUnitHeading(const Record& row);
    void printLine(const Record& row);
    void prt_whd(const Record& last, const Decimal& amount);
    void prt_ttl();
    void prtcottl();
    void printSummary(const Totals& totals, const QString& releasedLabel);
    void printBlock(const Block& block, const QString& label);
    void prthed();
    void printOwnerHeading();

    OldPrint& oprint_;
    // Declared ahead of `company_`, whose initialiser reads through it.
    DataSession& session_;
    const MinCheckRequest& request_;
    const CompanyHeading company_;
    std::optional<Record> owner_;  // None on the company's page.
    // Set by the last heading of a unit. An adjustment leaves it as it was, so a group that ends
    // in one is totalled under the class of the unit before.
    size_t currentClass_ = unknownClass;
    Totals ofOwner_;
    Totals ofCompany_;
};

// The rows must come sorted by owner. A group is a run of neighbouring rows with the same owner,
// date and hold state: lines of 60.00 and 40.00 in one run give a single total of 100.00. Every
// break is found by looking at the next row, so the last row closes its group and its owner as
// well.
void DetailReport::print(const Cursor& rows)
{
    QString unit;
    Decimal group;
    for (int index = 0; index < rows.size(); ++index) {
        const Record& row = rows[index];
        if (!owner_) startOwner(row[sowner]);
        if (std::exchange(unit, row[sunit]) != row[sunit]) printUnitHeading(row);
        printLine(row);
        for (Totals* totals : {&ofOwner_, &ofCompany_}) totals->of(row).add(row);
        group += heldAmount(row);

        const Record* next = index + 1 < rows.size() ? &rows[index + 1] : nullptr;
        const bool endsOwner = !next || (*next)[sowner] != row[sowner];
        // `endsOwner` is true when there is no next row, and being tested first it keeps the other
        // two from reading through a null pointer.
        if (endsOwner || (*next)[swhddate] != row[swhddate] || (*next)[swhold] != row[swhold]) {
            prt_whd(row, std::exchange(group, 0));
            // Forgetting the unit makes the next group print its heading again, even when the unit
            // is the same.
            unit.clear();
        }
        // This follows `prt_whd`, which adds the last group to the owner's totals that are printed
        // here.
        if (endsOwner) prt_ttl();
    }
    prtcottl();
}

void DetailReport::startOwner(const QString& number)
{
    const Table owners = session_.table(cust::table);
    // An owner who is not on file gets a blank record with a number and a substitute name, so the
    // lines still print. `owner_` is filled before the new page is asked for, because `prthed`
    // prints the owner's address from it.
    owner_ = owners.find(cust::tag::cust, {request_.mcompnum, number})
                 .value_or(owners.blank().set(cust::number, number).set(cust::name, "** Owner Not Found **"));
    oprint_.pageChk(OldPrint::newPage);
}

void DetailReport::printUnitHeading(const Record& row)
{
    oprint_.pageChk(1);
    if (row[stype] == lineKind::adjustment) {
        oprint_.line("ADJUSTMENT");
    } else {
        const auto unit = session_.table(unit::table).find(unit::tag::unit, {request_.mcompnum, row[sunit]});
        oprint_.line(padRight(row[sunit], 8) + " " + (unit ? (*unit)[unit::name] : "** Unit Not Found **"));
        currentClass_ = classOf(row);
    }
    oprint_.out().append(classes[classOf(row)].note);
}

void DetailReport::printLine(const Record& row)
{
    const std::optional<size_t> column = columnOf(row[stype]);
    // A kind that is neither in `kinds` nor an adjustment prints without a label.
    const QString label = column ? kinds()[*column].second : row[stype] == lineKind::adjustment ? "ADJ" : "";
    oprint_.pageChk(1);
    // The positions follow the column headings in `printOwnerHeading`; move the two together.
    LineText& line = oprint_.line().at(10, row[sgldesc].left(14)).at(26, shortDate(dateText(row[strandate])));
    line.at(35, shortDate(row[sproddate])).at(45, label).at(53, transform(row[svolume], "@Z #####.##"));
    line.at(63, transform(row[samount], "@Z ###,###.##")).at(75, transform(row[spercent], "@Z #.#########"));
    line.at(88, transform(row[sosamount], "###,###.##"));
    if (mayBeNetted(row)) line.at(100, row[snetout] == flag::no ? "Not Net Out" : "Netted Out");
}

void DetailReport::prt_whd(const Record& last, const Decimal& amount)
{
    const QString state = last[swhold] == flag::yes ? " Withhold " : " Released ";
    oprint_.line().at(100, transform(amount, "###,###.##") + state + dateText(last[swhddate]));
    oprint_.line(QString(97, '-')).at(100, "---------- -------- ----------");
    // The two lines above were printed without `pageChk`, so they are counted by hand.
    oprint_.linecnt += 2;
    // These amounts make up the net total of the block, and they alone decide whether it is
    // printed.
    for (Totals* totals : {&ofOwner_, &ofCompany_}) totals->of(last).groups[currentClass_] += amount;
}

void DetailReport::prt_ttl()
{
    constexpr int mostLines = 18;
    if (ofOwner_.any()) {
        // The room is asked for before the first line, so that the summary starts where there is
        // space for it.
        oprint_.pageChk(mostLines);
        oprint_.line();
        printSummary(ofOwner_, "W.H. Released");
    }
    // Both are reset even if nothing was printed. An empty `owner_` makes `print` start the next
    // owner, and keeps an owner's address off the company's page.
    ofOwner_ = {};
    owner_.reset();
}

void DetailReport::prtcottl()
{
    if (!ofCompany_.any()) return;
    oprint_.pageChk(OldPrint::newPage);
    oprint_.blankLines(3);
    const QStringList lines{"Company Total",
                            "=============",
                            "",
                            "Beginning Owner Number: " + request_.begown,
                            "Ending    Owner Number: " + request_.endown,
                            "Min. Chk W/H Date: " + dates()};
    for (const QString& line : lines) oprint_.center(line, pageWidth);
    oprint_.blankLines(2);
    printSummary(ofCompany_, "W.H Released");
}

void DetailReport::printSummary(const Totals& totals, const QString& releasedLabel)
{
    oprint_.line("SUMMARY        TYPE")
        .at(21, "    REVENUE        TAX BACKUP W/H ST TAX W/H    EXPENSE     PREPAY     SUSREL   SUSTXREL     BALFWD"
                "   NET TOTAL");
    oprint_.line("-------------- -----").at(21, rule('-'));
    if (anyOf(totals.held.groups)) printBlock(totals.held, "Min. Chk Whd");
    if (anyOf(totals.released.groups)) printBlock(totals.released, releasedLabel);
}

void DetailReport::printBlock(const Block& block, const QString& label)
{
    // The label shares its line with the first row, if there is room.
    QString waiting = label;
    // Titles end at position 20, just before the cells. "Min. Chk Whd" and "W. I." take 12 + 5 =
    // 17 characters and share a line; "W.H. Released" and "Unknown" take 20, so the label goes on
    // a line of its own. The label is emptied once used, and later rows carry their title alone.
    const auto startRow = [&](const QString& title) -> LineText& {
        constexpr int width = 20;
        if (waiting.size() + title.size() >= width) oprint_.line(std::exchange(waiting, {}));
        return oprint_.line(std::exchange(waiting, {})).at(width + 1 - static_cast<int>(title.size()), title);
    };
    // The adjustments start off the first column, the one in which their own row shows them; the
    // other sums start at zero.
    Cells sums{block.adjustments};
    for (size_t row = 0; row < classes.size(); ++row) {
        if (!anyOf(block.cells[row])) continue;
        startRow(classes[row].label).append(cellsText(block.cells[row], block.net[row]));
        std::ranges::transform(sums, block.cells[row], sums.begin(), std::plus());
    }
    if (!block.adjustments.isZero())
        startRow("Adjust").append(cell(block.adjustments)).at(121, cell(block.adjustments));
    oprint_.line().at(21, rule('='));
    // The last figure comes from the groups and not from the nets, since the nets leave out the
    // adjustments.
    oprint_.line().at(21, cellsText(sums, std::accumulate(block.groups.begin(), block.groups.end(), Decimal())));
    oprint_.line();
}

void DetailReport::prthed()
{
    if (oprint_.page > 1) oprint_.line();
    oprint_.center(company_.name, pageWidth).at(121, "PAGE " + QString::number(oprint_.page));
    QStringList lines{company_.add1};
    // A second address line of a single character counts as blank.
    if (company_.add2.size() > 1) lines << company_.add2;
    lines << company_.city + ", " + company_.state + "  " + company_.zip << ""
          << "MINIMUM CHECK WITHHOLD DETAIL REPORT"
          << "------- ----- -------- ------ ------" << dateText(session_.today()) << "";
    for (const QString& line : lines) oprint_.center(line, pageWidth);
    // The count starts afresh on each page: one for the company's name and one for each line below
    // it. `printOwnerHeading` adds its own lines to this.
    oprint_.linecnt = 1 + static_cast<int>(lines.size());
    if (owner_) printOwnerHeading();
}

void DetailReport::printOwnerHeading()
{
    const Record& owner = *owner_;
    QStringList address{owner[cust::name] + " (" + owner[cust::number] + ")", owner[cust::add1]};
    if (owner[cust::add2].size() > 1) address << owner[cust::add2];
    // Record number 0 marks the substitute from `startOwner`. Its town line is left empty, as it
    // would otherwise show bare punctuation.
    address << (owner.recno() == 0 ? QString()
                                   : QString(owner[cust::city] + ", " + owner[cust::st] + "  " + owner[cust::zip]));
    for (const QString& line : address) oprint_.line().at(9, line);
    oprint_.out().at(97, "W/H Date: " + dates());
    oprint_.line().line().at(102, "--- MIN. CHECK WITHHOLD ----").line();
    oprint_.line().at(26, "  TRAN  ").at(34, "  PROD  ");
    LineText& heads = oprint_.line().at(10, "DESCRIPTION").at(26, "  DATE  ").at(34, "  DATE  ").at(45, " TYPE");
    heads.at(53, "  VOLUME").at(63, "     GROSS").at(75, " PERCENTAGE").at(88, "       NET");
    heads.at(100, "    AMOUNT   W/H      DATE  ");
    oprint_.line("-----------------------  -------- --------  ------  --------  ----------  -----------  ----------  "
                 "---------- -------- ----------");
    // The 6 are the three lines around the withhold title, the two lines of column headings and
    // the dashes. A line added to this heading must be counted here too.
    oprint_.linecnt += static_cast<int>(address.size()) + 6;
}

}  // namespace

MinCheckDetail::MinCheckDetail(DataSession& session, MinCheckRequest request)
    : session_(session), request_(std::move(request))
{
    // A valid release date replaces the date range, which is opened to the widest span so that
    // `inRanges` no longer narrows by it. It also turns clearing off, so such a run only prints.
    if (!request_.mreldate.isValid()) return;
    request_.mbegdate = QDate(1, 1, 1);
    request_.menddate = QDate(9999, 12, 31);
    request_.clearwhd = false;
}

// Printing and clearing both start from this condition, so they keep to the same company, owners
// and dates.
Condition MinCheckDetail::inRanges() const
{
    return scomp == request_.mcompnum && within(sowner, request_.begown, request_.endown) &&
           swhddate >= request_.mbegdate && swhddate <= request_.menddate && !Condition::deleted();
}

bool MinCheckDetail::whdinfo(OldPrint& oprint)
{
    // Exclusive use is obtained before anything prints, so a run that could not clear the table
    // stops here. `exclusive_` keeps the table open for `zwhdinfo`.
    if (request_.clearwhd &&
        !(exclusive_ = openTablesX(session_, {whdinfo::table}, "File whdinfo.dbf cannot be opened for Exclusive use.")))
        return false;
    Condition wanted = inRanges();
    if (request_.prtrel) wanted &= swhold == flag::no;
    if (request_.mreldate.isValid()) wanted &= swhddate == request_.mreldate && swhold != flag::yes;
    // The order by owner is what `DetailReport::print` needs to find where an owner ends.
    const Cursor rows = session_.select(whdinfo::table, wanted, {sowner});
    if (rows.empty()) {
        session_.dialogs().inform("Nothing to print for specified conditions.");
        return false;
    }
    DetailReport(oprint, request_).print(rows);
    // True tells the caller that rows were printed and that clearing was requested; `exclusive_`
    // is then filled.
    return request_.clearwhd;
}

void MinCheckDetail::zwhdinfo()
{
    if (!session_.dialogs().ask("Records dropped for Released Amounts will be gone forever!\n\n"
                                "Are you ready to drop the Detail for Released Amounts "
                                "for the above specified conditions?"))
        return;
    // Held lines are spared, even if they were on the printed report.
    session_.update(whdinfo::table, inRanges() && swhold == flag::no, [](Record& row) { row.setDeleted(true); });
    // Marking alone leaves the rows in the table; packing removes them for good. It works on the
    // table that `whdinfo` opened, so that must have run first with clearing requested.
    exclusive_.value().front().pack();
    session_.dialogs().inform("Rountine Finished!");
}

}  // namespace talvo
