/*
 * Reads and changes single items of a report's look, found by report name and label, and
 * translates colour names to stored numbers and back. Getter and setter both go through `find`,
 * whose record `oData()` then holds.
 */
#include "books/masters/rep_fmt.h"

#include "catalogue/repfmt.h"

namespace talvo {
namespace {

struct Color {
    const char* name;
    // Red is the lowest byte, then green, then blue: BLUE is 255 * 65536 = 16711680.
    int number;
};

// Maroon, green, navy and teal are not the web's numbers for those names, but they are what the books hold.
constexpr Color colors[] = {
    {"BLACK", 0},        {"SILVER", 12632256}, {"GRAY", 8421504},   {"WHITE", 16777215},
    {"MAROON", 4194432}, {"RED", 255},         {"PURPLE", 8388736}, {"FUCHSIA", 16711935},
    {"GREEN", 4227072},  {"LIME", 65280},      {"OLIVE", 32896},    {"YELLOW", 65535},
    {"NAVY", 10485760},  {"BLUE", 16711680},   {"TEAL", 8421440},   {"AQUA", 16776960},
};

}  // namespace

RepFmt::RepFmt(DataSession& session)
    : bo(session, {.name = "RepFmt",
                   .table = repfmt::table,
                   .cPKey = {repfmt::reportname, repfmt::label},
                   .cDefaultTag = repfmt::tag::repfmt})
{
}

bool RepFmt::find(const QString& label)
{
    // The label is compared as well, so a record with another label does not count as found.
    return editRecord({cReportName, label}) && oData()[repfmt::label] == label;
}

Value RepFmt::getValue(const QString& label, const AnyColumn& field)
{
    // The text "ERROR" comes back even for a numeric field, so callers must test for it first.
    return find(label) ? oData().value(field) : missing;
}

QString RepFmt::setValue(const QString& label, const AnyColumn& field, const Value& value)
{
    if (!find(label)) return missing;
    oData().setValue(field, value);
    saveRecord();
    return {};
}

QStringList RepFmt::colorNames()
{
    QStringList names;
    for (const Color& color : colors) names << color.name;
    return names;
}

QString RepFmt::dec2Name(int number)
{
    const Color* color = std::ranges::find(colors, number, &Color::number);
    return color == std::end(colors) ? "" : color->name;
}

std::optional<int> RepFmt::name2Dec(const QString& name)
{
    // `colorNames` keeps the order of `colors`, so one index serves both: " red " becomes "RED",
    // index 5, number 255.
    const qsizetype index = colorNames().indexOf(name.trimmed().toUpper());
    return index < 0 ? std::nullopt : std::optional(colors[index].number);
}

}  // namespace talvo
