// dbfdump FILE [--tag NAME]: prints a table's unmarked rows as CSV, in record order or in that of a tag.
#include "xbase/tables/directory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace talvo;

namespace {

// Dates, times and logicals return early, as their fixed forms can hold no comma, quote or line
// break. Other text is quoted only when it has one of these, and its own quotes are doubled: 5"
// pipe, steel comes out as "5"" pipe, steel".
QString cellOf(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Date: return value.date().toString(Qt::ISODate);
    case Value::Type::DateTime: return value.dateTime().toString("yyyy-MM-dd HH:mm:ss");
    case Value::Type::Logical: return value.logical() ? "T" : "F";
    default: break;
    }
    QString text = value.text();
    const bool needsQuotes = std::ranges::any_of(text, [](QChar c) { return QStringView(u",\"\r\n").contains(c); });
    return needsQuotes ? '"' + text.replace('"', "\"\"") + '"' : text;
}

// Serves the heading and the rows alike. Both walk schema.fields() in the same order, so a cell
// stands under its own heading.
void printLine(const Schema& schema, const std::function<QString(const Field&)>& cell)
{
    QStringList cells;
    for (const Field& field : schema.fields()) cells << cell(field);
    const QByteArray line = cells.join(',').toUtf8() + '\n';
    std::fwrite(line.constData(), 1, line.size(), stdout);
}

void dump(const QFileInfo& file, const QString& tag)
{
    // "data/ap.dbf" splits into the directory "data" and the name "ap.dbf"; a bare "ap.dbf" gives
    // the directory ".".
    const Table table = Directory(file.path()).open(file.fileName());
    printLine(table.schema(), &Field::qname);
    const auto printRow = [](const Record& row) {
        if (!row.isDeleted()) printLine(row.schema(), [&row](const Field& field) { return cellOf(row.value(field)); });
    };
    if (tag.isEmpty())
        table.scan(printRow);
    else
        table.scan(tag, {}, {}, printRow);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application{argc, argv};
    QCommandLineParser parser;
    parser.setApplicationDescription("Prints a table's unmarked rows as CSV.");
    parser.addHelpOption();
    parser.addPositionalArgument("file", "The table.");
    parser.addOption({"tag", "The index tag that orders the rows.", "NAME"});
    parser.process(application);

    // showHelp ends the process with status 2, so first() below has an element to return. An Error
    // gives status 1, and a finished dump 0.
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);
    try {
        dump(QFileInfo(parser.positionalArguments().first()), parser.value("tag"));
    } catch (const Error& error) {
        std::fprintf(stderr, "dbfdump: %s\n", error.what());
        return 1;
    }
}
