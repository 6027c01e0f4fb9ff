/*
 * Writes rows out as a complete table in an older layout: a header, fixed-width rows and, where
 * there are memo columns, an FPT or DBT file beside it. The columns are first converted to types
 * that the chosen layout has. Header, rows and memo pointers all follow that converted schema,
 * while the values are fetched from the source rows by column name. Everything goes to staged
 * files, and the memo file must be complete before the commit that puts them in place.
 */
#include "xbase/tables/table_export.h"

#include "base/text.h"
#include "xbase/bytes.h"
#include "xbase/files/file.h"
#include "xbase/records/memo_file.h"
#include "xbase/tables/open_table.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

constexpr char plainVersion = 0x03;
constexpr char twoXMemoVersion = static_cast<char>(0xF5);
constexpr char olderMemoVersion = static_cast<char>(0x83);
constexpr char windows1252 = 0x03;
constexpr int firstColumnAt = 32;
constexpr int columnSize = 32;
constexpr int memoPointerWidth = 10;
constexpr int dbtBlock = 512;
constexpr char endOfColumns = 0x0D;
constexpr char endOfRows = 0x1A;

// A 32-bit integer needs up to 11 characters, as -2147483648 does, and a moment written as
// `yyyy-MM-dd hh:mm:ss` takes 19. Offsets are not passed on, because changed widths move the
// columns that follow.
Field converted(const Field& field, TableLayout layout)
{
    switch (field.type) {
    case FieldType::Integer: return {field.qname(), FieldType::Numeric, 11, 0};
    case FieldType::Currency: return {field.qname(), FieldType::Numeric, 20, 4};
    case FieldType::Double: return {field.qname(), FieldType::Numeric, 20, std::max(field.decimals, 4)};
    case FieldType::DateTime: return {field.qname(), FieldType::Character, 19};
    case FieldType::Memo: return {field.qname(), FieldType::Memo, memoPointerWidth};
    case FieldType::Float:
        return layout == TableLayout::Older ? Field(field.qname(), FieldType::Numeric, field.width, field.decimals)
                                            : Field(field.qname(), field.type, field.width, field.decimals);
    default: return {field.qname(), field.type, field.width, field.decimals};
    }
}

// The size is 32 bytes, 32 more for each column and one end byte, so three columns give 129. The
// column offsets count from the deletion mark, which is byte 0 of a row.
std::string headerFor(const Schema& schema, TableLayout layout, int count)
{
    const bool hasMemos = schema.slotCount() > 0;
    std::string header(firstColumnAt, '\0');
    for (const Field& field : schema.fields()) {
        std::string column = field.qname().toUpper().toStdString();
        // Pads the name with zeros up to the full entry, which also clears the bytes that are not
        // set below.
        column.resize(columnSize);
        column[11] = static_cast<char>(field.type);
        qToLittleEndian<qint32>(field.offset, &column[12]);
        column[16] = static_cast<char>(field.width);
        column[17] = static_cast<char>(field.decimals);
        header += column;
    }
    header += endOfColumns;

    const QDate today = QDate::currentDate();
    header[0] = !hasMemos ? plainVersion : layout == TableLayout::TwoX ? twoXMemoVersion : olderMemoVersion;
    header[1] = static_cast<char>(today.year() % 100);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
    qToLittleEndian<qint32>(count, &header[4]);
    // Right only once the columns and their end byte have been added, since readers look for the
    // first row at this position.
    qToLittleEndian<quint16>(header.size(), &header[8]);
    qToLittleEndian<quint16>(schema.rowSize(), &header[10]);
    header[29] = windows1252;
    return header;
}

/// The memo file of dBASE III: blocks of 512 bytes, each text ended by two end-of-file marks.
class DbtFile {
public:
    explicit DbtFile(File file) : file_(std::move(file)) {}

    /// The pointer that the row keeps.
    std::string store(const QString& text)
    {
        // An empty text takes no block, and its pointer is left blank.
        if (text.isEmpty()) return std::string(memoPointerWidth, ' ');
        QByteArray bytes = toCodePage(text);
        bytes.append("\x1A\x1A");
        const int block = next_;
        file_.write(static_cast<Offset>(block) * dbtBlock, {bytes.constData(), static_cast<size_t>(bytes.size())});
        // Rounds up to whole blocks, the two end marks included: a text of 510 bytes fills one
        // block, one of 511 takes two.
        next_ += static_cast<int>((bytes.size() + dbtBlock - 1) / dbtBlock);
        return QByteArray::number(block).rightJustified(memoPointerWidth).toStdString();
    }

    // Must follow the last `store`: block 0 records the next free block, and the file is sized to
    // whole blocks, as the last text may end inside its own.
    void finish()
    {
        std::string header(dbtBlock, '\0');
        qToLittleEndian<qint32>(next_, header.data());
        header[16] = plainVersion;
        file_.write(0, header);
        file_.truncate(static_cast<Offset>(next_) * dbtBlock);
    }

private:
    File file_;
    // The next free block. Block 0 is kept for the header, so the first text goes to block 1.
    int next_ = 1;
};

/// The memo file of the table `name`, named as its table is, with the extension in the case of the table's.
QString beside(const QString& name, const QString& extension)
{
    return besideTable(name, extension);
}

}  // namespace

QStringList memoFilesBeside(const QString& name)
{
    QStringList files{beside(name, "FPT"), beside(name, "DBT")};
    // Where file names are case-sensitive, `x.fpt` and `x.FPT` are different files, so both
    // spellings are listed besides the names that follow the table's own.
    for (const char* extension : {".FPT", ".DBT", ".fpt", ".dbt"})
        files << QFileInfo(name).completeBaseName() + extension;
    files.removeDuplicates();
    return files;
}

Schema schemaFor(const Schema& schema, TableLayout layout)
{
    std::vector<Field> fields;
    for (const Field& field : schema.fields()) fields.push_back(converted(field, layout));
    return Schema(fields);
}

void writeTableFile(const HeldFolder& folder, const QString& name, const Schema& schema,
                    const std::vector<Record>& rows, TableLayout layout)
{
    const Schema written = schemaFor(schema, layout);
    // A memo file left by an earlier table of that name would be taken for this one's.
    for (const QString& memos : memoFilesBeside(name)) folder.remove(memos);
    // Written beside the target and renamed into place, so that a link there is replaced rather than written through.
    StagedFiles staged(folder);
    File table = staged.create(name);
    const std::string header = headerFor(written, layout, static_cast<int>(rows.size()));
    table.write(0, header);

    // At most one of the two is set, and neither when there are no memo columns.
    std::optional<MemoFile> fpt;
    std::optional<DbtFile> dbt;
    if (written.slotCount() > 0 && layout == TableLayout::TwoX)
        fpt.emplace(MemoFile::create(staged.create(beside(name, "FPT"))));
    if (written.slotCount() > 0 && layout == TableLayout::Older) dbt.emplace(staged.create(beside(name, "DBT")));

    Offset at = static_cast<Offset>(header.size());
    for (const Record& source : rows) {
        Record row(written);
        for (const Field& field : written.fields()) {
            const Field& from = source.schema().at(field.qname());
            // The source column's type decides here, because in the converted schema a moment is
            // already a character column.
            if (from.type == FieldType::DateTime) {
                const QDateTime moment = source.value(from).dateTime();
                row.setValue(field, moment.isValid() ? moment.toString("yyyy-MM-dd hh:mm:ss") : QString());
            } else if (field.type != FieldType::Memo) {
                row.setValue(field, source.value(from));
            }
        }
        std::string bytes(row.bytes());
        bytes[0] = source.isDeleted() ? '*' : ' ';
        // Pointers are put straight into the copied bytes. A DBT pointer is exactly as wide as its
        // column, so replacing it keeps the row's length.
        for (const Field& field : written.fields()) {
            if (field.type != FieldType::Memo) continue;
            const QString text = source.text(source.schema().at(field.qname()));
            if (fpt) fpt->store(bytes, field, text);
            if (dbt) bytes.replace(field.offset, field.width, dbt->store(text));
        }
        table.write(at, bytes);
        at += static_cast<Offset>(bytes.size());
    }
    // By now `at` lies just behind the last row: a header of 129 bytes and two rows of 50 give
    // 229.
    table.write(at, std::string_view(&endOfRows, 1));
    if (fpt) fpt->pages().flush();
    if (dbt) dbt->finish();
    staged.commit();
}

}  // namespace talvo
