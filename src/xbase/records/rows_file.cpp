/*
 * Reads and writes the file that holds a table's rows: a header with the row count and the column
 * descriptions, then rows of one fixed size, then an end mark. Opening checks the header against
 * the columns and the file's size before any row is read. The row count is taken from the header
 * page whenever it is needed, so the methods that add rows write the rows first and the count
 * after them. Rows added in bulk wait in memory, and are neither in the file nor counted until
 * writeAppended() runs.
 */
#include "xbase/records/rows_file.h"

#include "xbase/bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace talvo {
namespace {

// Places in the header.
constexpr int dateAt = 1;
constexpr int countAt = 4;
constexpr int headerSizeAt = 8;
constexpr int rowSizeAt = 10;
constexpr int flagsAt = 28;
constexpr int codePageAt = 29;
// Descriptions follow one another from here, 32 bytes each, so the third starts at 32 + 2 * 32 =
// 96.
constexpr int firstColumnAt = 32;

// Places in the description of a column.
constexpr int typeAt = 11;
constexpr int offsetAt = 12;
constexpr int widthAt = 16;
constexpr int decimalsAt = 17;
constexpr int columnSize = 32;

constexpr char ourVersion = 0x30;
constexpr std::string_view knownVersions = "\x03\x30\x31\xF5";
constexpr char windows1252 = 0x03;
constexpr char indexFlag = 0x01;
constexpr char memoFlag = 0x02;
constexpr char nullFlagsType = '0';
constexpr char endOfColumns = 0x0D;
constexpr std::string_view endOfRows = "\x1A";
// Room after the column list, written as zeros here. It counts towards the header's length, which
// the constructor checks to the byte.
constexpr int databaseLinkSize = 263;
constexpr size_t mostBytesAppended = 1 << 20;
// The type stands at byte 11 of a description, so ten characters leave at least one zero after the
// name.
constexpr size_t longestName = 10;
// Keeps the header's length within its 16 bits: 32 + 2000 * 32 + 1 + 263 = 64296, below 65535.
constexpr size_t mostColumns = 2000;
// A description holds the width in a single byte.
constexpr int widestColumn = 255;
constexpr int mostDecimals = 18;

// Applied both to columns read from a file and to those about to be written, so what headerFor()
// accepts can be opened again.
bool isStorable(const Field& field)
{
    if (field.name.empty() || field.name.size() > longestName) return false;
    if (field.width < 1 || field.width > widestColumn) return false;
    if (field.type == FieldType::Memo) return field.width == 4 || field.width == 10;
    if (field.type == FieldType::Numeric || field.type == FieldType::Float)
        return field.decimals >= 0 && field.decimals <= mostDecimals;
    return std::string_view("CILDTBY").find(static_cast<char>(field.type)) != std::string_view::npos;
}

/// Nothing when the descriptions make no sense.
std::vector<Field> columnsOf(std::string_view header)
{
    std::vector<Field> fields;
    for (header.remove_prefix(firstColumnAt); !header.starts_with(endOfColumns); header.remove_prefix(columnSize)) {
        // A whole description and at least one byte after it must remain. This keeps the reads
        // below inside the header when the end mark is missing.
        if (header.size() <= columnSize) return {};
        // The column of null flags is not part of the schema. The constructor accounts for its
        // bytes separately.
        if (header[typeAt] == nullFlagsType) break;
        const int width = byteAt(&header[widthAt]);
        fields.emplace_back(QString::fromLatin1(header.data(), qstrnlen(header.data(), longestName)).trimmed(),
                            static_cast<FieldType>(header[typeAt]), width, byteAt(&header[decimalsAt]));
        // A field that settles on another width than the file states would no longer describe the
        // file's rows, so the whole list is refused.
        if (!isStorable(fields.back()) || fields.back().width != width) return {};
    }
    return fields;
}

std::string headerFor(const Schema& schema)
{
    std::string header(firstColumnAt, '\0');
    for (const Field& field : schema.fields()) {
        // Of two columns with the same name, find() can give only one, so the comparison of
        // addresses also refuses duplicates.
        if (!isStorable(field) || schema.find(field.qname()) != &field)
            throw Error(QString("A table cannot have the column '%1'.").arg(field.qname().toUpper()));
        std::string column = field.qname().toUpper().toStdString();
        column.resize(columnSize);
        column[typeAt] = static_cast<char>(field.type);
        qToLittleEndian<qint32>(field.offset, &column[offsetAt]);
        column[widthAt] = static_cast<char>(field.width);
        column[decimalsAt] = static_cast<char>(field.decimals);
        header += column;
    }
    header += endOfColumns;
    header.append(databaseLinkSize, '\0');

    const QDate today = QDate::currentDate();
    header[0] = ourVersion;
    header[dateAt] = static_cast<char>(today.year() % 100);
    header[dateAt + 1] = static_cast<char>(today.month());
    header[dateAt + 2] = static_cast<char>(today.day());
    // Taken only now, when the header is complete: with three columns it is 32 + 96 + 1 + 263 =
    // 392 bytes. The row count is left at its initial zero.
    qToLittleEndian<quint16>(header.size(), &header[headerSizeAt]);
    qToLittleEndian<quint16>(schema.rowSize(), &header[rowSizeAt]);
    header[flagsAt] = schema.slotCount() > 0 ? memoFlag : 0;
    header[codePageAt] = windows1252;
    return header;
}

}  // namespace

RowsFile::RowsFile(File file, const Schema& known) : pages_(std::move(file))
{
    const char* start = pages_.page(0);
    headerSize_ = qFromLittleEndian<quint16>(start + headerSizeAt);
    storedRowSize_ = qFromLittleEndian<quint16>(start + rowSizeAt);
    // A header no longer than the fixed part is refused before columnsOf() skips that part.
    if (knownVersions.find(start[0]) == std::string_view::npos || headerSize_ <= firstColumnAt)
        fail(TableFault::NotATable, pages_.path());

    std::string header(headerSize_, '\0');
    pages_.read(0, header);
    const Schema found(columnsOf(header), pages_.path());
    schema_ = found == known ? known : found;

    // Rows in the file may be longer than the schema's by the null flags at their end. If the
    // columns take 13 bytes and the file says 14, a flags column of width 1 must be described.
    const int flagBytes = storedRowSize_ - schema_.rowSize();
    const size_t afterColumns = firstColumnAt + schema_.fields().size() * columnSize;
    const bool hasFlags = header[afterColumns] != endOfColumns;
    // The test for no columns has to come first: the width of the flags is looked up in a
    // description that only a successful columnsOf() has found to be there.
    if (schema_.fields().empty() || flagBytes != (hasFlags ? byteAt(&header[afterColumns + widthAt]) : 0) ||
        count() < 0)
        fail(TableFault::NotATable, pages_.path());
    // Reaches to the end of the last counted row; the end mark after it is not demanded.
    Offset needed = offsetOf(count()) + storedRowSize_;
    if (needed > pages_.size() && pages_.file().mayBeServedFromCache()) {
        // The size may be one that the client cached while another workstation added rows, and the header the
        // server's: both are read again.
        pages_.learnSizeAgain();
        // The page is fetched again along with the count, and the version is read through this
        // pointer further down.
        start = pages_.page(0);
        needed = offsetOf(count()) + storedRowSize_;
        // A client that reads from the server gives the file as it is there: one still short is damaged.
        if (needed > pages_.size() && pages_.file().clientMayAnswerFromCache())
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' seems shorter than its header says: it counts %2 rows, which take %3 "
                                     "bytes, but this workstation's client of the network file system gives %4. The "
                                     "client may answer with what it kept of the file while another workstation "
                                     "wrote it: try again in a moment, and see that the books are mounted here as "
                                     "\"Several workstations\" in the README says.")
                                 .arg(pages_.path())
                                 .arg(count())
                                 .arg(needed)
                                 .arg(pages_.size()));
    }
    if (needed > pages_.size()) {
        throw TableError(TableFault::NotATable,
                         QString("File '%1' is damaged: its header counts %2 rows, which take %3 bytes, but the file "
                                 "holds %4. Restore the file from a backup.")
                             .arg(pages_.path())
                             .arg(count())
                             .arg(needed)
                             .arg(pages_.size()));
    }

    // A header a few bytes off would shift every value of every row, so its length must be what the columns take.
    const size_t descriptions = schema_.fields().size() + (hasFlags ? 1 : 0);
    const size_t terminatorAt = firstColumnAt + descriptions * columnSize;
    const bool hasLink = start[0] == ourVersion || start[0] == 0x31;
    const size_t explained = terminatorAt + 1 + (hasLink ? databaseLinkSize : 0);
    // The length is compared first, and only when it matches is the end mark's place sure to lie
    // inside the header. The comparison is between a signed and an unsigned number, hence the
    // library function.
    if (std::cmp_not_equal(headerSize_, explained) || header[terminatorAt] != endOfColumns) {
        throw TableError(TableFault::NotATable,
                         QString("File '%1' is damaged: its header is %2 bytes long, where its %3 columns take %4. "
                                 "Restore the file from a backup.")
                             .arg(pages_.path())
                             .arg(headerSize_)
                             .arg(descriptions)
                             .arg(explained));
    }
}

RowsFile RowsFile::create(File file, const Schema& schema)
{
    if (schema.fields().empty() || schema.fields().size() > mostColumns ||
        schema.rowSize() > std::numeric_limits<quint16>::max())
        throw Error("A table cannot have this number of columns.");
    // The header and the end mark must be in the file before the constructor below reads them
    // back.
    file.write(0, headerFor(schema).append(endOfRows));
    return {std::move(file), schema};
}

bool RowsFile::isIndexed()
{
    return pages_.page(0)[flagsAt] & indexFlag;
}

void RowsFile::setIndexed(bool indexed)
{
    if (indexed == isIndexed()) return;
    // Flipping is right only because the bit is known to differ by now. The other flags stay: 0x02
    // becomes 0x03.
    const char flags = static_cast<char>(pages_.page(0)[flagsAt] ^ indexFlag);
    pages_.write(flagsAt, {&flags, 1});
}

int RowsFile::count()
{
    return qFromLittleEndian<qint32>(pages_.page(0) + countAt);
}

// The end mark goes right after the last counted row, over whatever stands there, so the rows must
// be in place and the count must not fall short of them.
void RowsFile::setCount(int count)
{
    char bytes[sizeof(qint32)];
    qToLittleEndian<qint32>(count, bytes);
    pages_.write(countAt, {bytes, sizeof bytes});
    pages_.write(offsetOf(count + 1), endOfRows);
}

int RowsFile::read(int first, std::span<char> into)
{
    if (first < 1) return 0;
    const size_t rowSize = schema_.rowSize();
    // Limited both by the rows that remain and by the whole rows that fit. With 100 rows, a start
    // at 95 and room for 10, it is 6; a start past the end gives 0.
    const int rows = static_cast<int>(std::clamp<qint64>(count() - first + 1, 0, into.size() / rowSize));
    if (storedRowSize_ == schema_.rowSize()) {
        pages_.read(offsetOf(first), into.first(rows * rowSize));
    } else {
        // Longer stored rows are read one at a time, leaving out the flags, so that the result is
        // packed at the schema's row size either way.
        for (int i = 0; i < rows; ++i) pages_.read(offsetOf(first + i), into.subspan(i * rowSize, rowSize));
    }
    for (int i = 0; i < rows; ++i) {
        const char mark = into[i * rowSize];
        if (mark != ' ' && mark != '*') {
            throw TableError(TableFault::Damaged,
                             QString("File '%1' is damaged: row %2 begins with neither a blank nor "
                                     "a deletion mark. Restore the file from a backup.")
                                 .arg(pages_.path())
                                 .arg(first + i));
        }
    }
    return rows;
}

// Writes just the given bytes. Any flags after them in the stored row stay as they are, and the
// count does not change.
void RowsFile::write(int recno, std::string_view row)
{
    pages_.write(offsetOf(recno), row);
}

int RowsFile::append(std::string_view row)
{
    const int recno = count() + 1;
    write(recno, row);
    // The new row's flags are set to zero, so that the file has no gap there and no stale bytes.
    if (storedRowSize_ > std::ssize(row))
        pages_.write(offsetOf(recno) + std::ssize(row), std::string(storedRowSize_ - row.size(), '\0'));
    setCount(recno);
    return recno;
}

void RowsFile::appendInBulk(std::string_view row)
{
    appended_ += row;
    // Each row is padded to its stored size, because the whole batch is written as one piece.
    appended_.resize(appended_.size() + std::max<qsizetype>(storedRowSize_ - std::ssize(row), 0), '\0');
    ++appendedCount_;
    if (appended_.size() >= mostBytesAppended) writeAppended();
}

void RowsFile::writeAppended()
{
    if (appendedCount_ == 0) return;
    // The place is worked out only at this point, so rows added singly in the meantime are kept.
    // With 10 rows in the file and 3 waiting, the first goes to 11 and the count becomes 11 + 3 -
    // 1 = 13.
    const int first = count() + 1;
    pages_.writeThrough(offsetOf(first), appended_);
    setCount(first + appendedCount_ - 1);
    // Emptied last, so a write that throws leaves the batch in memory.
    appended_.clear();
    appendedCount_ = 0;
}

void RowsFile::clear()
{
    // Cuts off all rows and the end mark; setting the count to zero then writes a new mark right
    // after the header.
    pages_.shrink(headerSize_);
    setCount(0);
}

}  // namespace talvo
