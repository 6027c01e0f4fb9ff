/*
 * Gives calculations that pass over the whole ledger their shared parts: row filters, the period,
 * a hash index from a posting's code bytes to its chart row, a cache of fiscal year starts and the
 * write-back of changed balances. A ChartIndex is built once and then asked for each posting; it
 * answers with positions in the chart, which hold only while that cursor keeps its order. Its
 * lookup rewrites mutable members, so one index must not serve two threads at once.
 */
#include "books/financials/ledger_pass.h"

#include "base/dates.h"
#include "books/ledger/posting.h"
#include "books/masters/fiscal_year.h"
#include "catalogue/accounts.h"

#include <QtEndian>

#include <algorithm>
#include <bit>

namespace talvo {
namespace {

/// Eight blanks, as the bytes of a number.
constexpr std::uint64_t blanks = 0x2020202020202020ULL;

/// The mask of the lowest `count` bytes of a number.
constexpr std::uint64_t lowBytes(size_t count)
{
    // A shift by all 64 bits is undefined, so eight or more bytes take the full mask directly; two
    // bytes give 0xFFFF.
    return count >= sizeof(std::uint64_t) ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

}  // namespace

Condition countsInBalances()
{
    return isLive() && tran::tran_code1 < SubCode::FirstMark;
}

std::pair<QDate, QDate> periodOf(const ParamObject& params)
{
    // Only the first date decides: once it is valid, endDate is passed on as it stands, valid or
    // not.
    if (params.begDate.isValid()) return {params.begDate, params.endDate};
    return {getBegMonth(params.date), getEndMonth(params.date)};
}

bool lacksDeck(const Record& posting)
{
    // A lease that starts with eight stored blanks names no unit and so lacks nothing.
    return !posting.bytes(posting.schema().at(tran::lease)).starts_with("        ") && posting[tran::status] == 0 &&
           account::isUnitLevel(posting[tran::glnum]);
}

// Asking for more than twice as many slots as rows leaves at least one free, which is what ends a
// search for a missing key. The power of two lets a mask replace a division: 100 rows ask for 201
// slots and get 256, and an empty chart gets 1.
ChartIndex::ChartIndex(const Cursor& chart, const std::vector<Column<QString>>& columns,
                       std::vector<Column<QString>> postingColumns)
    : postingColumns_(std::move(postingColumns)), slots_(std::bit_ceil(size_t(chart.size()) * 2 + 1), {{}, -1})
{
    std::vector<const Field*> fields;
    if (chart.size() > 0)
        for (const Column<QString>& column : columns) fields.push_back(&chart[0].schema().at(column));
    size_t length = 0;
    size_t postingLength = 0;
    for (const Column<QString>& column : columns) length += column.width;
    for (const Column<QString>& column : postingColumns_) postingLength += column.width;
    keysAreShort_ = length == postingLength && length <= sizeof(std::uint64_t);
    if (keysAreShort_) shortSlots_.assign(slots_.size(), {0, -1});
    std::string key;
    for (int row = 0; row < chart.size(); ++row) {
        keyOf(chart[row], columns, fields, key);
        if (keysAreShort_) {
            std::uint64_t number = 0;
            // The first character goes into the lowest byte, to agree with the little-endian read
            // in `find`: "AB" becomes 0x4241.
            for (size_t at = 0; at < key.size(); ++at)
                number |= std::uint64_t{static_cast<unsigned char>(key[at])} << (8 * at);
            auto& slot = shortSlots_[placeOf(number)];
            // A taken slot holds an equal key here, so leaving it alone keeps the first row.
            if (slot.second < 0) slot = {number, row};
            continue;
        }
        auto& slot = slots_[placeOf(key)];
        if (slot.second < 0) slot = {key, row};
    }
}

int ChartIndex::find(const Record& posting) const
{
    if (!(posting.schema() == postingSchema_)) {
        postingSchema_ = posting.schema();
        postingParts_.clear();
        size_t length = 0;
        for (const Column<QString>& column : postingColumns_) {
            const Field& field = postingSchema_.at(column);
            const size_t width = column.width;
            postingParts_.push_back({static_cast<size_t>(field.offset), std::min<size_t>(field.width, width), width});
            length += width;
        }
        postingKey_.assign(length, ' ');
    }
    // The key is made as `keyOf` makes it, straight from the bytes by the places worked out above.
    const char* bytes = posting.bytes().data();
    if (keysAreShort_) {
        const size_t rowSize = posting.bytes().size();
        std::uint64_t number = 0;
        size_t shift = 0;
        for (const KeyPart& part : postingParts_) {
            // After eight full bytes the shift stands at 64, which a further part of no width must
            // not use.
            if (part.width == 0) continue;
            std::uint64_t word = 0;
            // Eight bytes are read at once only where they all lie within the row; near its end
            // the part is gathered byte by byte.
            if (part.offset + sizeof(word) <= rowSize) {
                word = qFromLittleEndian<std::uint64_t>(bytes + part.offset);
            } else {
                for (size_t at = 0; at < part.taken; ++at)
                    word |= std::uint64_t{static_cast<unsigned char>(bytes[part.offset + at])} << (8 * at);
            }
            const std::uint64_t taken = lowBytes(part.taken);
            // What lies beyond the field is masked off and the rest of the width is blanked: "AB"
            // in a width of three gives 0x4241 | 0x200000 = 0x204241.
            number |= ((word & taken) | (blanks & ~taken & lowBytes(part.width))) << shift;
            shift += 8 * part.width;
        }
        return shortSlots_[placeOf(number)].second;
    }
    char* into = postingKey_.data();
    for (const KeyPart& part : postingParts_) {
        std::copy_n(bytes + part.offset, part.taken, into);
        std::fill_n(into + part.taken, part.width - part.taken, ' ');
        into += part.width;
    }
    return slots_[placeOf(postingKey_)].second;
}

size_t ChartIndex::placeOf(std::string_view key) const
{
    const size_t mask = slots_.size() - 1;
    size_t place = AnyColumn::hashOf(key) & mask;
    while (slots_[place].second >= 0 && slots_[place].first != key) place = (place + 1) & mask;
    return place;
}

size_t ChartIndex::placeOf(std::uint64_t key) const
{
    const size_t mask = shortSlots_.size() - 1;
    // The low bits of a product depend only on the low bits of the key, its first characters.
    // Taking the bits from 32 upwards lets later characters count too, so that codes which begin
    // alike are spread out.
    size_t place = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (shortSlots_[place].second >= 0 && shortSlots_[place].first != key) place = (place + 1) & mask;
    return place;
}

void ChartIndex::keyOf(const Record& row, const std::vector<Column<QString>>& columns,
                       const std::vector<const Field*>& fields, std::string& key)
{
    key.clear();
    for (size_t at = 0; at < columns.size(); ++at) {
        // The end is worked out before the append changes the size; the resize then pads just this
        // part.
        const size_t end = key.size() + columns[at].width;
        key.append(row.bytes(*fields[at]).substr(0, columns[at].width)).resize(end, ' ');
    }
}

QDate FiscalYearStarts::of(const QString& comp)
{
    const auto [start, isNew] = starts_.try_emplace(comp);
    if (isNew) start->second = getBegFiscalDateX(session_, comp, date_);
    return start->second;
}

void storeBalances(DataSession& session, const TableDef& table, const Cursor& chart,
                   const std::vector<Column<Decimal>>& columns)
{
    std::vector<const Record*> changed;
    for (const Record& row : chart) {
        const Record read = row.original();
        if (std::ranges::any_of(columns, [&](const Column<Decimal>& column) { return row[column] != read[column]; }))
            changed.push_back(&row);
    }
    if (changed.empty() || session.directoryOf(table).mayOnlyRead()) return;

    Transaction storing{session};
    Table stored = session.table(table);
    for (const Record* row : changed) {
        // The row is read again and given only the balance columns, so that changes stored in its
        // other columns since the chart was read are kept.
        Record current = stored.read(row->recno());
        for (const Column<Decimal>& column : columns) current.set(column, (*row)[column]);
        stored.update(current);
    }
    storing.commit();
}

}  // namespace talvo
