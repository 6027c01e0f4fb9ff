/*
 * Packs a report into one zip archive and builds a report again from such an archive. Rows and
 * variables each go out as a table in a temporary folder, while the layout goes out as JSON with
 * an added "saved" object for the company, conditions, date and column descriptions. Loading
 * unpacks into a temporary folder of its own, takes that object out of the layout, and uses the
 * descriptions to give the columns back their names and free widths. Both directions depend on
 * file extensions, which alone tell the rows, the variables and the layout apart.
 */
#include "output/report/saved_report.h"

#include "base/error.h"
#include "base/machine.h"
#include "base/paths.h"
#include "data/cursor_file.h"
#include "output/report/layout_file.h"
#include "output/whole_file.h"
#include "outside/zippy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace talvo {
namespace {

constexpr int widestText = 254;
constexpr int numberWidth = 14;
constexpr int numberPlaces = 2;

Field fieldFor(const QString& name, const Value& value)
{
    switch (value.type()) {
    case Value::Type::Logical: return {name, FieldType::Logical, 1};
    case Value::Type::Date: return {name, FieldType::Date, 8};
    case Value::Type::DateTime: return {name, FieldType::DateTime, 8};
    case Value::Type::Text: {
        // Empty text still gets a column one character wide. 254 characters fit a character
        // column, and 255 make a memo.
        const int width = std::max(1, static_cast<int>(value.text().size()));
        return width > widestText ? Field(name, FieldType::Memo) : Field(name, FieldType::Character, width);
    }
    default: {
        // Two places at least, and more when the value has them: 1234567890123.125 keeps 3 places
        // and is 17 characters long, so its column is 17 wide instead of 14.
        const int places = std::max(numberPlaces, value.number().trimmed().scale());
        const int width = static_cast<int>(value.number().toString(places).size());
        return {name, FieldType::Numeric, std::max(numberWidth, width), places};
    }
    }
}

/// One row with a column for each variable.
Cursor variablesRow(const ReportManager& manager)
{
    std::vector<Field> fields;
    for (const auto& [name, value] : manager.variables()) fields.push_back(fieldFor(name, value));
    // Without variables one empty text column stands in, so that the schema has at least one
    // field.
    if (fields.empty()) fields.push_back(fieldFor("dummy", ""));
    Cursor cursor{Schema(fields)};
    Record& row = cursor.append();
    for (const auto& [name, value] : manager.variables()) row.setValue(name, value);
    return cursor;
}

/// A table cuts names to ten characters and gives every column a width, so the layout keeps what they were.
QJsonArray describe(const Schema& schema)
{
    QJsonArray columns;
    for (const Field& field : schema.fields())
        columns << QJsonObject{{"name", field.qname()}, {"free", field.isFree()}};
    return columns;
}

Cursor restored(const Cursor& stored, const QJsonArray& described)
{
    const std::vector<Field>& fields = stored.schema().fields();
    // Columns are matched by position. A description that is absent or of another length fits none
    // of them, and the table is returned with the names and widths it was stored with.
    if (described.size() != std::ssize(fields)) return stored;
    std::vector<Field> originals;
    for (const Field& field : fields) {
        // The number of fields built so far is the position of the one in hand.
        const QJsonValue column = described[std::ssize(originals)];
        originals.emplace_back(column["name"].toString(), field.type, column["free"].toBool() ? 0 : field.width,
                               field.decimals);
    }
    Cursor rows{Schema(originals)};
    for (const Record& source : stored) {
        Record& row = rows.append().setDeleted(source.isDeleted());
        for (size_t n = 0; n < fields.size(); ++n) row.setValue(rows.schema().fields()[n], source.value(fields[n]));
    }
    return rows;
}

// The folder is deleted when `work` goes out of scope, so the caller must keep `work` for as long
// as it uses the path.
QString folderOf(const QTemporaryDir& work)
{
    if (!work.isValid()) throw Error(QString("A work folder could not be made: %1.").arg(work.errorString()));
    return work.path();
}

// An existing `to` is not replaced: QFile::rename fails then, and this throws.
void rename(const QString& from, const QString& to)
{
    if (!QFile::rename(from, to)) throw Error(QString("The work file %1 could not be made.").arg(to));
}

QString memberOf(const QString& archive, const QStringList& members, const QString& extension)
{
    for (const QString& member : members)
        if (member.endsWith(extension, Qt::CaseInsensitive)) return member;
    throw Error(QString("The saved report %1 is not complete: it has no %2 file.")
                    .arg(QFileInfo(archive).fileName(), extension));
}

}  // namespace

void saveReport(const Report& report, const QString& layoutName, const QString& archive, Progress& progress)
{
    writeWholeFile(archive, savedReportOf(report, layoutName, progress));
}

QByteArray savedReportOf(const Report& report, const QString& layoutName, Progress& progress)
{
    const QTemporaryDir work;
    const QString folder = folderOf(work);
    const Cursor variables = variablesRow(report.variables);
    const QString variablesName = getTempFileName();
    QStringList members{folder + "/*.frx", folder + "/*.frt", folder + "/*.dbf", folder + "/*.mgr", folder + "/*.fpt"};
    {
        // The block ends the life of `directory` before one of its tables is renamed below.
        const Directory directory(folder);
        saveCursor(report.rows, directory, getTempFileName());
        saveCursor(variables, directory, variablesName);
    }
    // Leaves the rows as the one .dbf in the archive, which is how loading finds them. The stem
    // stays, so that loading can turn the extension back.
    rename(pathIn(folder, variablesName + ".dbf"), work.filePath(variablesName + ".mgr"));

    // A copy, since the report's own layout must not gain the "saved" object.
    QJsonObject layout = report.layout;
    layout["saved"] = QJsonObject{{"company", report.company},
                                  {"conditions", report.conditions},
                                  {"date", report.date.toString(Qt::ISODate)},
                                  {"columns", describe(report.rows.schema())},
                                  {"variables", describe(variables.schema())}};
    const QString stem = work.filePath(QFileInfo(layoutName).completeBaseName());
    writeWholeFile(stem + ".frx", QJsonDocument(layout).toJson());
    writeWholeFile(stem + ".frt", {});
    const QString archive = work.filePath("saved.rpz");
    Zippy(progress).zip(members, archive);
    try {
        return readPlainFile(archive, qint64(1) << 30);
    } catch (const FileRefused& refused) {
        throw Error("The saved report could not be read back: " + refused.message());
    }
}

Report loadSavedReport(const QString& archive, Progress& progress)
{
    const QTemporaryDir work;
    const QString folder = folderOf(work);
    const QStringList members = Zippy(progress).unzip(archive, folder, Zippy::Holds::SavedReport);
    Report report{.layout = readLayoutFile(memberOf(archive, members, ".frx"))};
    // Taking the object out leaves the layout as it was before saving. If there is none, the texts
    // below come out empty and the date invalid.
    const QJsonValue saved = report.layout.take("saved");
    report.company = saved["company"].toString();
    report.conditions = saved["conditions"].toString();
    report.date = QDate::fromString(saved["date"].toString(), Qt::ISODate);

    const QString rowsName = QFileInfo(memberOf(archive, members, ".dbf")).fileName();
    const QFileInfo variablesFile(memberOf(archive, members, ".mgr"));
    const QString variablesName = variablesFile.completeBaseName() + ".dbf";
    // Undoes the renaming done on saving, so that the variables open as a table again.
    rename(variablesFile.filePath(), work.filePath(variablesName));

    const Directory directory(folder);
    report.rows = restored(loadCursor(directory.open(rowsName)), saved["columns"].toArray());
    for (const Record& row : restored(loadCursor(directory.open(variablesName)), saved["variables"].toArray())) {
        // Number columns have two places or more, so trimming brings a stored 5.00 back to 5.
        for (const Field& field : row.schema().fields())
            report.variables.set(field.qname(), field.isNumber() ? row.number(field).trimmed() : row.value(field));
    }
    return report;
}

}  // namespace talvo
