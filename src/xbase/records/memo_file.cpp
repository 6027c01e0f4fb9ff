/*
 * Keeps the long texts of a table's rows in blocks of a file beside them, where a row holds just a
 * block number. Loading decodes that number, has the memo's prefix checked against the file's
 * size, and then reads the text into the row. Storing goes the other way: it writes prefix and
 * text over the old blocks or at the file's end, and puts the block number into the row's bytes.
 * Block positions go by the block size in the file's own header, so files with other sizes than
 * ours work too.
 */
#include "xbase/records/memo_file.h"

#include "base/text.h"
#include "xbase/bytes.h"

namespace talvo {
namespace {

constexpr int headerSize = 512;
constexpr int blockSizeAt = 6;
constexpr int ourBlockSize = 64;
constexpr int prefixSize = 8;  // The kind of memo, and its length.
constexpr quint32 textKind = 1;
constexpr quint32 lastKind = 2;

/// Four binary bytes in our tables, ten digits in older ones. Zero for no text.
Offset blockIn(std::string_view pointer)
{
    // Four spaces are a blank field; taken as a number they would point to block 538976288.
    if (pointer.size() == sizeof(quint32)) return pointer == "    " ? 0 : qFromLittleEndian<quint32>(pointer.data());
    return QByteArray(pointer.data(), std::ssize(pointer)).trimmed().toLongLong();
}

std::string pointerTo(Offset block, int width)
{
    // In ten digits block 8 becomes nine spaces and "8", and no text becomes ten spaces; in four
    // bytes no text is zero.
    if (width != sizeof(quint32))
        return (block == 0 ? QByteArray() : QByteArray::number(block)).rightJustified(width).toStdString();
    std::string pointer;
    appendLittleEndian(pointer, static_cast<quint32>(block));
    return pointer;
}

}  // namespace

MemoFile::MemoFile(File file)
    : pages_(std::move(file)), blockSize_(qFromBigEndian<quint16>(pages_.page(0) + blockSizeAt))
{
    // Every position is a multiple of the block size, so zero would put all memos at the file's
    // start.
    if (blockSize_ == 0) fail(TableFault::NotATable, pages_.path());
}

MemoFile MemoFile::create(File file)
{
    std::string header(headerSize, '\0');
    // The first free block is 512 / 64 = 8, just behind the header.
    qToBigEndian<quint32>(headerSize / ourBlockSize, header.data());
    qToBigEndian<quint16>(ourBlockSize, &header[blockSizeAt]);
    file.write(0, header);
    return MemoFile(std::move(file));
}

Offset MemoFile::lengthAt(Offset block)
{
    const Offset start = block * blockSize_;
    // With blocks of 64 bytes this refuses blocks 1 to 7, and also negative numbers, which digits
    // in a damaged row can give.
    if (start < headerSize)
        throw TableError(TableFault::NotATable,
                         QString("File '%1' is damaged: a memo points to block %2, inside the file's header. Restore "
                                 "the file from a backup.")
                             .arg(pages_.path())
                             .arg(block));
    char prefix[prefixSize];
    pages_.read(start, prefix);
    Offset length = qFromBigEndian<quint32>(prefix + 4);
    if (start + prefixSize + length > pages_.size() && pages_.file().mayBeServedFromCache()) {
        // The size, and what lies past it, may be what the client cached before another workstation added the memo:
        // both are read again.
        pages_.learnSizeAgain();
        // The prefix may be as stale as the size, so the length is taken anew before it is judged.
        pages_.read(start, prefix);
        length = qFromBigEndian<quint32>(prefix + 4);
        if (start + prefixSize + length > pages_.size() && pages_.file().clientMayAnswerFromCache())
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' seems shorter than its table says: a memo at block %2 runs past the "
                                     "end that this workstation's client of the network file system gives. The "
                                     "client may answer with what it kept of the file while another workstation "
                                     "wrote it: try again in a moment, and see that the books are mounted here as "
                                     "\"Several workstations\" in the README says.")
                                 .arg(pages_.path())
                                 .arg(block));
    }
    // Checked before a caller sizes a buffer by the length, which a damaged prefix could put near
    // 4 GB.
    if (qFromBigEndian<quint32>(prefix) > lastKind || start + prefixSize + length > pages_.size())
        throw TableError(TableFault::NotATable,
                         QString("File '%1' is damaged: a memo at block %2 runs past the end of the file. Restore the "
                                 "file from a backup.")
                             .arg(pages_.path())
                             .arg(block));
    return length;
}

void MemoFile::load(Record& row)
{
    for (const Field& field : row.schema().fields()) {
        if (field.type != FieldType::Memo) continue;
        const Offset block = blockIn(row.bytes(field));
        // Block 0 must not reach lengthAt, which would report it as damage; it gives an empty
        // text, and the read below then asks for no bytes.
        std::string text(block == 0 ? 0 : lengthAt(block), '\0');
        pages_.read(block * blockSize_ + prefixSize, text);
        row.loadMemo(field, fromCodePage(text));
    }
}

void MemoFile::store(std::string& row, const Field& column, const QString& text)
{
    Offset block = text.isEmpty() ? 0 : blockIn(std::string_view(row).substr(column.offset, column.width));
    if (!text.isEmpty()) {
        std::string memo;
        appendBigEndian(memo, textKind);
        appendBigEndian(memo, static_cast<quint32>(text.size()));
        memo += viewOf(toCodePage(text));
        const Offset blocks = blocksFor(std::ssize(memo));
        memo.resize(blocks * blockSize_);
        // A text of 100 bytes takes 108 with its prefix, so two blocks of 64: a new one of up to
        // 120 bytes stays in place, and one of 121 moves to the end. Room is judged by the present
        // text, so blocks given up by a shorter one are not regained.
        if (block == 0 || blocks > blocksFor(prefixSize + lengthAt(block))) {
            block = firstFreeBlock();
            setFirstFreeBlock(block + blocks);
        }
        pages_.write(block * blockSize_, memo);
    }
    row.replace(column.offset, column.width, pointerTo(block, column.width));
}

/// By the file's size and not by its header, so that a damaged header cannot have a text written over.
Offset MemoFile::firstFreeBlock()
{
    return blocksFor(std::max<Offset>(pages_.size(), headerSize));
}

// Writes the first four bytes alone, which leaves the block size at byte 6 as it is.
void MemoFile::setFirstFreeBlock(Offset block)
{
    std::string bytes;
    appendBigEndian(bytes, static_cast<quint32>(block));
    pages_.write(0, bytes);
}

void MemoFile::clear()
{
    // Shrinking comes first, since the free block is worked out from the size. Block numbers still
    // held by rows lead nowhere after this.
    pages_.shrink(headerSize);
    setFirstFreeBlock(firstFreeBlock());
}

}  // namespace talvo
