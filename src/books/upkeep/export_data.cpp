/*
 * Turns an export request into rows and writes them to a file outside the books. The typed filter
 * values are first converted to the types of their fields, then joined into one condition, which
 * picks the rows of the opened table that a cursor keeps in the requested fields and order. A
 * target is judged by its path before anything is opened, and its memo names once more in the
 * folder then held. Refusals of a target come back as text, while a bad filter value or a missing
 * operator throws `Error`.
 */
#include "books/upkeep/export_data.h"

#include "base/dates.h"
#include "base/file_rights.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/outside_file.h"
#include "catalogue/catalogue.h"
#include "data/row_filter.h"
#include "data/table_access.h"
#include "xbase/tables/table_export.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

Value typedValue(const Field& field, const QString& typed)
{
    const QString text = typed.trimmed();
    const auto refuse = [&](const char* kind) {
        return Error(QString("'%1' is not %2 for the field %3.").arg(text, kind, field.qname().toUpper()));
    };
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo: return text;
    case FieldType::Date: {
        const QDate date = parseDate(text);
        // What parseDate answers for empty text stands for "no date", so input that it reads as
        // that is refused instead of being compared as a blank date.
        if (date == parseDate({})) throw refuse("a date (MM/DD/YYYY)");
        return date;
    }
    case FieldType::DateTime: {
        // The pattern has to match in full, so a day typed without its time is refused.
        const QDateTime moment = QDateTime::fromString(text, "MM/dd/yyyy hh:mm:ss");
        if (!moment.isValid()) throw refuse("a date and time (MM/DD/YYYY hh:mm:ss)");
        return moment;
    }
    case FieldType::Logical: {
        // Dropping the dots lets the xBase spellings pass: ".t." becomes "T" and is read as true.
        const QString word = text.toUpper().remove('.');
        if (word == "T" || word == "Y" || word == "TRUE" || word == "YES") return true;
        if (word == "F" || word == "N" || word == "FALSE" || word == "NO") return false;
        throw refuse("a logical value (T or F)");
    }
    default: {
        const std::optional<Decimal> number = Decimal::parseTyped(text);
        if (!number) throw refuse("a number");
        return *number;
    }
    }
}

/// Without exact comparison a text is compared only as far as the value reaches, so that a field that begins with
/// the value counts as equal to it.
Condition test(const Field& field, ExportOperator op, const Value& value, bool exact)
{
    const QString column = field.qname();
    const auto compare = [&](Comparison comparison) { return Condition(column, comparison, value); };
    using enum ExportOperator;
    // `exact` matters for text alone; numbers, dates and logicals are compared whole either way.
    if (exact || !field.isText()) {
        switch (op) {
        case Equals: return compare(Comparison::Equal);
        case NotEquals: return compare(Comparison::NotEqual);
        case GreaterThan: return compare(Comparison::Greater);
        case LessThan: return compare(Comparison::Less);
        case LessOrEquals: return compare(Comparison::LessOrEqual);
        case GreaterOrEquals: return compare(Comparison::GreaterOrEqual);
        case None: break;
        }
        return {};
    }
    const Condition begins = compare(Comparison::StartsWith);
    switch (op) {
    case Equals: return begins;
    case NotEquals: return !begins;
    // With the value SMITH, SMITHSON sorts after it but begins with it, so it counts as equal and
    // must not pass as greater. LessOrEquals below admits it for the same reason.
    case GreaterThan: return compare(Comparison::Greater) && !begins;
    case LessThan: return compare(Comparison::Less) && !begins;
    case LessOrEquals: return compare(Comparison::Less) || begins;
    // Needs no prefix test: a text that begins with the value, as SMITHSON does with SMITH,
    // already sorts at or after it.
    case GreaterOrEquals: return compare(Comparison::GreaterOrEqual);
    case None: break;
    }
    return {};
}

}  // namespace

Condition exportCondition(const Schema& schema, const std::vector<ExportTest>& tests, bool exact)
{
    Condition all;
    bool counted = false;
    for (const ExportTest& row : tests) {
        // Skipped before the field and operator are looked at, so a half-filled row without a
        // value raises no error. It also means that a filter cannot ask for blank fields.
        if (row.value.trimmed().isEmpty()) continue;
        const Field& field = schema.at(row.field);
        if (row.op == ExportOperator::None)
            throw Error("Choose an operator for the condition on " + field.qname().toUpper() + ".");
        const Condition one = test(field, row.op, typedValue(field, row.value), exact);
        // Rows join strictly from the top down, with no precedence of "and" over "or": A, or B,
        // and C gives (A or B) and C. The first counting row replaces the empty condition, so its
        // own `orWithAbove` has no effect.
        all = !counted ? one : row.orWithAbove ? (all || one) : (all && one);
        counted = true;
    }
    return all;
}

Cursor exportRows(DataSession& session, const ExportRequest& request, bool sorted)
{
    const QFileInfo source(request.source);
    const Table table = directoryAt(session, source.absolutePath()).open(source.fileName());
    std::vector<Field> fields;
    for (const QString& name : request.fields) {
        const Field& field = table.schema().at(name);
        fields.emplace_back(field.qname(), field.type, field.width, field.decimals);
    }
    Cursor rows{Schema(fields)};
    // Built on the table's full schema, so a test may name a field that is not exported.
    const RowFilter filter(exportCondition(table.schema(), request.tests, request.exact), table.schema());
    table.scan([&](const Record& row) {
        if (!row.isDeleted() && filter.matches(row)) rows.append(Record(rows.schema()).assign(row));
    });
    // The sort works on the narrowed rows, which carry just the exported fields, unlike the filter
    // above.
    if (sorted && !request.order.isEmpty()) {
        std::vector<SortKey> order;
        for (const QString& name : request.order) order.emplace_back(name);
        rows.sortBy(order);
    }
    return rows;
}

Writing writingOf(ExportKind kind)
{
    // Decided by extension, so each export kind that ends in DBF is judged as a table.
    return exportType(kind).extension == "DBF" ? Writing::Table : Writing::File;
}

std::optional<QString> refusalOfTarget(DataSession& session, const QString& source, const QString& target,
                                       ExportKind kind)
{
    if (std::optional<QString> refusal = refusalOfOutsideTarget(session.workplace(), target, writingOf(kind)))
        return refusal;
    // The memos are written beside the file that the target reaches, and named as it is.
    const QFileInfo landing(landingOf(target).value_or(target));
    if (exportType(kind).extension == "DBF")
        for (const QString& memos : memoFilesBeside(landing.fileName()))
            if (std::optional<QString> refusal =
                    refusalOfOutsideTarget(session.workplace(), landing.dir().filePath(memos), Writing::Table))
                return QString("%1 is written with its memos beside it, and %2")
                    .arg(visibly(QDir::toNativeSeparators(target)), *refusal);
    // The source may be a table outside the books, which the checks above need not protect, so it
    // is compared on its own.
    if (isSameFile(source, target))
        return QString("%1 is the file being exported and cannot be written over.")
            .arg(visibly(QDir::toNativeSeparators(target)));
    return std::nullopt;
}

std::optional<QString> exportToFile(DataSession& session, const ExportRequest& request, const QString& target,
                                    ExportKind kind, QChar delimiter)
{
    if (std::optional<QString> refusal = refusalOfTarget(session, request.source, target, kind)) return refusal;
    std::optional<OutsideFile> file;
    try {
        file.emplace(session.workplace(), target, writingOf(kind));
    } catch (const Error& refusal) {
        // Only the opening of the target is turned into a refusal; an `Error` from reading the
        // rows or writing them goes on to the caller.
        return refusal.message();
    }
    // Judged again in the folder that is held, where they are written.
    if (exportType(kind).extension == "DBF")
        for (const QString& memos : memoFilesBeside(file->name()))
            if (std::optional<QString> refusal = file->refusalBeside(memos))
                return QString("%1 is written with its memos beside it, and %2")
                    .arg(visibly(QDir::toNativeSeparators(target)), *refusal);
    // The rows are gathered in full before the write begins, so a filter that throws does so
    // before `writeExport` runs.
    const Cursor rows = exportRows(session, request);
    file->write([&](const HeldFolder& folder, const QString& name) {
        // An export of a table that gives no one else a right gives none either, from the moment it is made.
        const RightsOfCopy rights = RightsOfCopy::ofFile(folder.heldPath(), request.source);
        writeExport(folder, name, rows, kind, delimiter);
    });
    return std::nullopt;
}

}  // namespace talvo
