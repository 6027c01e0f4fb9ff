/*
 * Lays out the columns of a row and finds them by name. The constructor that takes a vector works
 * out offsets, slots and hash table once, and the layout is constant from then on. Copies of a
 * schema share it, so a field from `find` or `at` lives as long as one of them.
 */
#include "xbase/records/schema.h"

#include "base/error.h"

#include <algorithm>
#include <bit>

namespace talvo {
namespace {

// Types of fixed size ignore the declared width. A declared 0 otherwise stays 0, which makes the
// column free, but a memo then gets 4.
int storedWidth(FieldType type, int declared)
{
    switch (type) {
    case FieldType::Logical: return 1;
    case FieldType::Integer: return 4;
    case FieldType::Memo: return declared > 0 ? declared : 4;
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Double:
    case FieldType::Currency: return 8;
    default: return declared;
    }
}

[[noreturn]] void noSuchColumn(const QString& name, const QString& source)
{
    const QString in = source.isEmpty() ? QString() : QString(" in '%1'").arg(source);
    throw Error(QString("Column '%1' is not found%2.").arg(name.toUpper(), in));
}

}  // namespace

Field::Field(const AnyColumn& column) : Field(column.qname(), column.type, column.width, column.decimals) {}

Field::Field(const QString& name, FieldType type, int width, int decimals)
    : name(name.toLower().toStdString()), type(type), width(storedWidth(type, width)), decimals(decimals)
{
}

bool Field::isNumber() const
{
    return !isText() && type != FieldType::Logical && type != FieldType::Date && type != FieldType::DateTime;
}

// `byHash` points into `fields`, which must not grow or move once the table is filled.
struct Schema::Layout {
    std::vector<Field> fields;
    std::vector<const Field*> byHash;  // Open addressing, at most a quarter full.
    int rowSize = 1;
    int slotCount = 0;
    QString source;

    // Ends at the name's entry or at the empty one where it belongs; some entry is always empty.
    size_t placeOf(std::string_view name, std::uint32_t hash) const
    {
        const size_t mask = byHash.size() - 1;
        size_t place = hash & mask;
        while (byHash[place] && byHash[place]->name != name) place = (place + 1) & mask;
        return place;
    }
};

Schema::Schema()
{
    static const Schema none{std::vector<Field>{}};
    layout_ = none.layout_;
}

Schema::Schema(std::vector<Field> fields, QString source)
{
    auto layout = std::make_shared<Layout>();
    layout->fields = std::move(fields);
    layout->source = std::move(source);
    // A power of two, so that size - 1 is a mask: 3 columns give 13, rounded up to 16; none give
    // 1.
    layout->byHash.resize(std::bit_ceil(layout->fields.size() * 4 + 1));
    for (Field& field : layout->fields) {
        // Widths 10 and 4 give offsets 1 and 11, and a row of 15 bytes.
        field.offset = layout->rowSize;
        layout->rowSize += field.width;
        field.slot = field.type == FieldType::Memo || field.isFree() ? layout->slotCount++ : -1;
        const Field*& entry = layout->byHash[layout->placeOf(field.name, AnyColumn::hashOf(field.name))];
        // Of two columns with one name the first is found, though both take up their width.
        if (!entry) entry = &field;
    }
    layout_ = std::move(layout);
}

const std::vector<Field>& Schema::fields() const
{
    return layout_->fields;
}

int Schema::rowSize() const
{
    return layout_->rowSize;
}

int Schema::slotCount() const
{
    return layout_->slotCount;
}

const QString& Schema::source() const
{
    return layout_->source;
}

const Field* Schema::find(const AnyColumn& column) const
{
    // Nothing is folded here: the column must bring its name in lower case, with the matching
    // hash.
    return layout_->byHash[layout_->placeOf(column.name, column.hash)];
}

const Field* Schema::find(const QString& name) const
{
    const std::string lower = name.toLower().toStdString();
    return layout_->byHash[layout_->placeOf(lower, AnyColumn::hashOf(lower))];
}

const Field& Schema::at(const AnyColumn& column) const
{
    const Field* field = find(column);
    if (!field) noSuchColumn(column.qname(), source());
    return *field;
}

const Field& Schema::at(const QString& name) const
{
    const Field* field = find(name);
    if (!field) noSuchColumn(name, source());
    return *field;
}

Schema Schema::with(const std::vector<Field>& more) const
{
    std::vector<Field> all = fields();
    for (const Field& field : more) {
        const auto same = std::ranges::find(all, field.name, &Field::name);
        if (same == all.end())
            all.push_back(field);
        else
            *same = field;
    }
    // The constructor sets the copied offsets and slots anew; the source is not carried over.
    return all;
}

bool Schema::operator==(const Schema& other) const
{
    // Offsets and slots follow from what is compared; the sources may differ.
    return layout_ == other.layout_ || std::ranges::equal(fields(), other.fields(), [](const Field& a, const Field& b) {
               return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
           });
}

}  // namespace talvo
