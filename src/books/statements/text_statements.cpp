/*
 * Reads printed statements back into rows, and labels each recognised line by the words around it.
 * appendFile collects the lines and marks where pages start; only then can loadTextStatements cut
 * the rows at the first pages and have markStatement label each stretch. filterTextStatements
 * relies on those labels and on the owner set in every row of a statement.
 */
#include "books/statements/text_statements.h"

#include "base/text.h"
#include "books/statements/opstmt_convert.h"

namespace talvo {
namespace {

using namespace opstmt;

constexpr int lineWidth = 80;
constexpr int titleLines = 4;

namespace kind {
const QString firstPage = "STARTO", laterPage = "STARTP", company = "COHEAD", title = "TITLE", ownerHead = "OWNHEAD",
              detail = "DETAIL", summary = "SUMMARY";
}

void appendFile(Cursor& rows, const QString& path)
{
    const int first = rows.size();
    for (QString line : readLines(path, lineWidth)) {
        // Until a row of this file has been kept, lines are skipped; the one with page 1 ends
        // that.
        if (rows.size() == first && !line.contains("PAGE 1", Qt::CaseInsensitive)) continue;
        line = padRight(line.remove('\f'), lineWidth);
        const bool startsPage = line.contains(" PAGE ");
        if (startsPage && rows.size() - first >= 2) {
            // The lower row goes first, so that the index of the one above it still holds.
            for (const int above : {rows.size() - 1, rows.size() - 2})
                if (isBlank(rows[above][info])) rows.remove(above);
        }
        Record& row = rows.append().set(info, line);
        // The blank after the 1 keeps page 10 from counting as a first page; the padding supplies
        // it where a shorter line ends in the number.
        if (startsPage) row.set(com, line.contains("PAGE 1 ") ? kind::firstPage : kind::laterPage);
    }
}

/// Marks the heading of the statement from row `begin` to before `end`, and answers whose it is.
QString markHeading(Cursor& rows, int begin, int end)
{
    int at = begin + 1;
    while (at < end && !rows[at][info].contains("S T A T E M E N T")) rows[at++].set(com, kind::company);
    for (int count = 0; count < titleLines && at < end; ++count) rows[at++].set(com, kind::title);
    const QString named = at < end ? rows[at][info] : QString();
    while (at < end && !rows[at][info].contains("-----")) rows[at++].set(com, kind::ownerHead);
    // Without a bracket lastIndexOf gives -1, so the whole line is taken.
    return named.mid(named.lastIndexOf('(') + 1);
}

void markStatement(Cursor& rows, int begin, int end, int& lastGroup, int statement)
{
    const QString number = markHeading(rows, begin, end);
    bool inDetail = false;
    bool inSummary = false;
    ++lastGroup;
    for (int at = begin; at < end; ++at) {
        Record& row = rows[at];
        if (at > begin && row[info].contains("SUMMARY OF ALL UNITS")) {
            rows[at - 1].set(com, kind::summary);
            inDetail = false;
            inSummary = true;
        }
        // A page turn ends the detail, and its row already belongs to the next group. In the
        // summary it ends nothing, and the page row is relabelled as summary.
        if (inDetail && row[com] == kind::laterPage) {
            inDetail = false;
            ++lastGroup;
        } else {
            inDetail = inDetail || (row[info].contains("----") && at + 1 < end && rows[at + 1][info].contains("DESC"));
            if (inDetail || inSummary) row.set(com, inDetail ? kind::detail : kind::summary);
        }
        row.set(owner, number).set(group, lastGroup).set(summ_id, statement);
    }
}

}  // namespace

Cursor loadTextStatements(const QStringList& paths)
{
    Cursor rows(Schema({info, com, owner, group, summ_id}));
    for (const QString& path : paths) appendFile(rows, path);

    std::vector<int> starts;
    for (int at = 0; at < rows.size(); ++at)
        if (rows[at][com] == kind::firstPage) starts.push_back(at);
    // The end of the rows closes the last statement. Groups count on from one statement to the
    // next.
    starts.push_back(rows.size());
    int lastGroup = 0;
    for (int next = 1; next < std::ssize(starts); ++next)
        markStatement(rows, starts[next - 1], starts[next], lastGroup, next);
    return rows;
}

void filterTextStatements(Cursor& lines, const QString& first, const QString& last, bool summaryOnly)
{
    const QStringList ofSummary{kind::firstPage, kind::company, kind::ownerHead, kind::summary};
    lines.removeIf([&](const Record& line) {
        return (!isBlank(first) && compareCodes(line[owner], first) < 0) ||
               (!isBlank(last) && compareCodes(line[owner], last) > 0) ||
               (summaryOnly && !ofSummary.contains(line[com]));
    });
}

}  // namespace talvo
