// The names bought on lists: their conversion into NEWLIST, from which the duplicate check takes them, and the
// cleaning of names, addresses and cities that makes two spellings of one company compare equal.
#include "base/error.h"
#include "base/paths.h"
#include "books/mailing/mail.h"
#include "catalogue/mail.h"
#include "xbase/tables/directory.h"

#include <QFile>
#include <QFileInfo>

namespace talvo {
namespace {

/// Applies the first rule that matches, again and again until none does.
QString applyAnywhere(QString text, const std::vector<std::pair<QString, QString>>& rules)
{
    // Each pass replaces one occurrence and starts over from the first rule, so earlier rules win.
    // No replacement may contain its own search text, or the loop would never end.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [from, to] : rules)
            if (text.contains(from)) {
                text.replace(text.indexOf(from), from.size(), to);
                changed = true;
                break;
            }
    }
    return text;
}

QString dropPunctuation(QString text, QChar mark)
{
    // One mark at the very end goes, while those inside become blanks so that the words around
    // them stay apart: for the comma, "ACME,INC," gives "ACME INC".
    if (text.endsWith(mark)) text.chop(1);
    return text.replace(mark, ' ');
}

// One pass only halves a long run of blanks, so it repeats: four become two, then one.
QString singleBlanks(QString text)
{
    text = text.trimmed();
    while (text.contains("  ")) text.replace("  ", " ");
    return text;
}

}  // namespace

// "Acme, Inc." becomes "ACME INC": the comma turns into a second blank, the last dot is cut, and
// the blanks are joined.
QString fixName(QString text)
{
    text = dropPunctuation(dropPunctuation(text.toUpper(), ','), '.');
    return singleBlanks(text);
}

QString fixCity(QString text)
{
    text = text.toUpper();
    // Whatever follows a short form of Oklahoma City is dropped with it, while the Fort forms keep
    // the rest: "Ft.Worth", "Ft. Worth" and "Fort Worth" all give "FT WORTH".
    if (text.startsWith("OKLA CITY") || text.startsWith("OK CITY"))
        text = "OKLAHOMA CITY";
    else if (text.startsWith("FT. "))
        text = "FT " + text.mid(4);
    else if (text.startsWith("FT."))
        text = "FT " + text.mid(3);
    else if (text.startsWith("FORT "))
        text = "FT " + text.mid(5);
    return singleBlanks(dropPunctuation(text, '.'));
}

QString fixAddress(QString text)
{
    text = applyAnywhere(text.toUpper(), {{"STREET", ""},
                                          {" ST ", " "},
                                          {" PLACE", ""},
                                          {" PL ", " "},
                                          {"ROAD", "RD"},
                                          {"AVENUE", "AVE"},
                                          {"HIGHWAY", "HWY"},
                                          {"PARKWAY", "PKWY"}});
    // These match inside words as well, so "SOUTHWEST" becomes "SWEST" and then "SW".
    text = applyAnywhere(text, {{"SOUTH", "S"}, {"NORTH", "N"}, {"EAST", "E"}, {"WEST", "W"}});
    // Has to run before the dots are dropped, since "STE." is found by its dot. The next step
    // closes the gap after the sign, so "12 MAIN SUITE 4" ends as "12 MAIN #4".
    text = applyAnywhere(text, {{"STE.", "#"}, {" STE ", "  #"}, {" SUITE", "  #"}});
    text = applyAnywhere(text, {{"# ", "#"}});
    text = singleBlanks(dropPunctuation(dropPunctuation(text, ','), '.'));
    // Ends because no replacement leaves a start that matches again. "P.O. Box 12" arrives here as
    // "P O BOX 12" and leaves as "BOX 12"; "RTE 5", "RR 5" and "ROUTE 5" all leave as "RT 5".
    for (bool changed = true; changed;) {
        changed = true;
        if (text.startsWith("PO BOX"))
            text = text.mid(3);
        else if (text.startsWith("P O BOX"))
            text = text.mid(4);
        else if (text.startsWith("RTE. "))
            text = "RT" + text.mid(4);
        else if (text.startsWith("RTE "))
            text = "RT" + text.mid(3);
        else if (text.startsWith("RR "))
            text = "RT" + text.mid(2);
        else if (text.startsWith("ROUTE "))
            text = "RT" + text.mid(5);
        else
            changed = false;
    }
    return text;
}

int b_Mail::convertRigData(const QString& path, bool zapNewList)
{
    const QFileInfo file(path);
    const Table rigs = Directory(file.absolutePath()).open(file.fileName());
    const Directory& data = session().dataDirectory();
    // A NEWLIST that exists is kept, so the rows add to it unless `zapNewList` empties it first.
    if (!data.exists("NEWLIST")) data.create("NEWLIST", mail::newlist.schema());
    Table newlist = data.open("NEWLIST", Access::Exclusive);
    session().progress().say({}, "Append in progress...");
    Transaction appending{data};
    if (zapNewList) newlist.zap();
    int added = 0;
    rigs.scan([&](const Record& row) {
        if (row.isDeleted()) return;
        Record name = newlist.blank();
        // Columns are matched by name, so their order in the source table does not matter.
        for (const char* column : {"name", "address", "city", "state", "zip"}) name.setValue(column, row.value(column));
        newlist.append(name);
        ++added;
    });
    appending.commit();
    session().progress().closeStatus();
    return added;
}

int b_Mail::convertPiData(const QString& path)
{
    const std::unique_ptr<QFile> file = openPlainFile(path, qint64(256) << 20);
    const Directory& data = session().dataDirectory();
    session().progress().say({}, "Converting to proper file structure...");
    Table newlist = data.create("NEWLIST", mail::newlist.schema());
    const std::vector<QString> order{"name", "address", "address2", "city", "state", "zip"};
    Transaction appending{data};
    int added = 0;
    while (!file->atEnd()) {
        const QString line = QString::fromLatin1(file->readLine()).trimmed();
        if (line.isEmpty()) continue;
        // Comma-separated values, the texts in double quotes, which may hold commas.
        QStringList values;
        QString value;
        bool quoted = false;
        // A quote switches the state and is not kept itself, so "Smith, Inc",Tulsa gives the two
        // values Smith, Inc and Tulsa. The state starts anew on each line, so a quoted text cannot
        // run over a line's end.
        for (const QChar c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                values << value, value.clear();
            else
                value += c;
        }
        // The last value has no comma after it to store it.
        values << value;
        Record row = newlist.blank();
        // A short line leaves the remaining columns blank, and values past the sixth are ignored.
        for (size_t at = 0; at < order.size() && int(at) < values.size(); ++at)
            row.setValue(order[at], values[int(at)].trimmed());
        newlist.append(row);
        ++added;
    }
    appending.commit();
    session().progress().closeStatus();
    return added;
}

std::vector<std::array<QString, 3>> b_Mail::cleanDbf(const QString& table)
{
    const bool customers = QFileInfo(table).fileName().startsWith("CUST", Qt::CaseInsensitive);
    std::vector<std::array<QString, 3>> cleanedRows;
    // Nothing is written back to the table. Deleted rows are not skipped here, so the answers
    // stand in the order of the scan with one for each row it visits.
    session().dataDirectory().open(table).scan([&](const Record& row) {
        cleanedRows.push_back({fixName(row.value("name").text().trimmed()).trimmed(),
                               fixAddress(row.value(customers ? "add1" : "address").text().trimmed()).trimmed(),
                               fixCity(row.value("city").text().trimmed()).trimmed()});
    });
    return cleanedRows;
}

}  // namespace talvo
