/*
 * Turns the rows of a report's bands into strips, horizontal slices of a page whose texts, fills
 * and pictures are placed relative to the strip's top. The constructor has `fitColumns` measure
 * the report once, and its widths and type scale serve the later calls. `pageHead` starts a new
 * list of strips and `addBand` appends to the caller's; `addRow` picks a method by the row's kind
 * and then decorates what that method added. Text reaches a strip through `put`, which finds or
 * creates the strip with `lineOf`.
 */
#include "output/report/composer.h"

#include "base/dates.h"

namespace talvo::banded {
namespace {

constexpr QRgb ink = 0xff000000;
constexpr QRgb accent = 0xff1f3a5f;
constexpr QRgb faintRule = 0xff9aa3ad;
constexpr QRgb shade = 0xffeceff3;
constexpr double thinRule = 0.5;
constexpr double heavyRule = 1.2;
constexpr double shadeBleed = 3;
constexpr Looks rules = look::overline | look::underline | look::doubleUnderline;

Shown wording(const QString& text, Looks looks, double size = 0)
{
    return {.value = text, .text = text, .looks = looks, .size = size};
}

// The horizontal edges run one rule's width past the right side to close the lower right corner. A
// box without height or width comes out as a single line, since its two long edges coincide.
void addFrame(Marks& marks, const QRectF& box)
{
    for (const double y : {box.top(), box.bottom()})
        marks.fills.push_back({{box.left(), y, box.width() + thinRule, thinRule}, ink});
    for (const double x : {box.left(), box.right()})
        marks.fills.push_back({{x, box.top(), thinRule, box.height()}, ink});
}

}  // namespace

Composer::Composer(Run& run, Typesetter& typesetter)
    : run_(run), typesetter_(typesetter),
      fit_(fitColumns(run, typesetter, run.layout().paper.shrunkBy(run.layout().margins).width()))
{
    // Rows on labels run across one label instead of the paper. The columns keep the widths fitted
    // above.
    if (run.layout().labels) fit_.width = run.layout().labels->size.width();
}

void Composer::addBand(Strips& strips, const Band& band, Place place, bool continued)
{
    for (const Row& row : band) {
        if (!run_.holds(row.when, place)) continue;
        const size_t first = strips.size();
        addRow(strips, row, place, continued);
        // A row that put nothing down gives no space either, so blank optional rows close up.
        if (strips.size() == first) continue;
        strips[first].space += typesetter_.space(row.space);
        strips[first].atBottom = row.atBottom;
        // Set on each strip of the row, so that a wrapped row is held together as well as to what
        // follows.
        if (run_.looks(row.style, place) & look::keep)
            for (Strip& strip : std::span(strips).subspan(first)) strip.keepWithNext = true;
    }
}

void Composer::addRow(Strips& strips, const Row& row, Place place, bool continued)
{
    const size_t first = strips.size();
    Looks across = run_.looks(row.style, place);
    switch (row.kind) {
    case Row::Kind::Text: {
        Shown shown = run_.show(row.text, row.style, place);
        if (continued && row.isGroupTitle && !shown.text.isEmpty()) shown.text += "  (continued)";
        addText(strips, shown);
        break;
    }
    case Row::Kind::Columns: {
        const std::vector<Shown> cells = run_.cells(row, place);
        addColumns(strips, cells);
        if (std::ranges::any_of(cells, &Shown::isNumber)) across &= ~rules;  // The amounts have had them.
        break;
    }
    case Row::Kind::ColumnHeads: addColumnHeads(strips, place); break;
    case Row::Kind::Card: addCard(strips, row, place); break;
    case Row::Kind::Items: addItems(strips, row, place); break;
    }
    decorate(std::span(strips).subspan(first), across, 0, fit_.width);
}

// Strips are made only when a line first needs them, so cells set side by side share them. The
// reference holds until the next strip is added.
Strip& Composer::lineOf(const Lines& lines, size_t line)
{
    while (lines.strips.size() <= lines.first + line)
        lines.strips.push_back({.height = typesetter_.lineHeight(lines.tallest)});
    return lines.strips[lines.first + line];
}

/// Makes `font` smaller for text that is to be fitted.
QStringList Composer::linesOf(const Shown& shown, Font& font, double room)
{
    if (shown.isRigid()) return {shown.text};
    if (shown.looks & look::fitted) {
        const double widest = typesetter_.widestLine(shown.text, font);
        // Text 200 wide in a room of 150 gets three quarters of its size. The floor of 1 keeps the
        // size above zero when an indent leaves no room.
        if (widest > room) font.size *= std::max(room, 1.0) / widest;
        return shown.text.split('\n');
    }
    if (shown.looks & look::elided) return {typesetter_.elide(shown.text.simplified(), font, room)};
    return typesetter_.wrap(shown.text, font, room);
}

/// Sets `shown` from `line` down, and answers how many lines it took.
size_t Composer::put(const Lines& lines, size_t line, const Shown& shown, double left, double width, double scale)
{
    if (shown.text.isEmpty()) return 0;
    const double indent = shown.indent * typesetter_.em(scale);
    const Looks side = shown.looks & look::aligned ? shown.looks : shown.isNumber() ? look::right : look::left;
    // A copy, which `linesOf` may shrink; the strip's height and baseline come from
    // `lines.tallest`, so cells of different sizes stand on one line.
    Font font = typesetter_.fontOf(shown, scale);
    const QStringList texts = linesOf(shown, font, width - indent);
    for (const QString& text : texts) {
        double x = left + indent;
        if (side & (look::right | look::center)) {
            // A closing bracket hangs outside, so that the digits stay in line.
            const QStringView counted = QStringView(text).chopped(shown.isNumber() && text.endsWith(')') ? 1 : 0);
            // With a width of 80, no indent and digits 50 wide, right alignment moves the text by
            // 30 and centring by 15.
            const double unused = width - indent - typesetter_.width(counted, font);
            x += side & look::right ? unused : unused / 2;
        }
        lineOf(lines, line++).marks.texts.push_back({{x, typesetter_.baseline(lines.tallest)}, text, font});
    }
    return texts.size();
}

void Composer::decorate(std::span<Strip> strips, Looks looks, double left, double width)
{
    if (strips.empty() || typesetter_.grid()) return;
    Strip& last = strips.back();
    // A rule narrower than the line, as under an amount, is drawn in ink; one across the whole
    // line is faint.
    const QRgb color = width < fit_.width ? ink : faintRule;
    if (looks & look::shaded) {
        for (Strip& strip : strips) {
            const QRectF area(left - shadeBleed, 0, width + 2 * shadeBleed, strip.height);
            // Put ahead of the strip's other fills, so that it is not laid over rules already
            // there.
            strip.marks.fills.insert(strip.marks.fills.begin(), {area, shade});
        }
    }
    if (looks & look::overline) strips.front().marks.fills.push_back({{left, -thinRule, width, thinRule}, color});
    if (looks & (look::underline | look::doubleUnderline))
        last.marks.fills.push_back({{left, last.height - thinRule, width, thinRule}, color});
    // On a strip 14 high the two lines fill 13.5 to 14 and 15 to 15.5, the second one beyond the
    // strip's own height.
    if (looks & look::doubleUnderline) last.marks.fills.push_back({{left, last.height + 1, width, thinRule}, color});
}

void Composer::addText(Strips& strips, const Shown& shown)
{
    const Lines lines{strips, strips.size(), typesetter_.fontOf(shown, fit_.scale)};
    put(lines, 0, shown, 0, fit_.width, fit_.scale);
    if (shown.looks & look::fitted) lineOf(lines, 0);  // Its blank lines count.
}

/// Its left edge and its width.
std::pair<double, double> Composer::extentOf(const Shown& shown) const
{
    // Columns from 0 to 50 and from 60 to 100 give a span of two the width 100, the gap included.
    const double left = fit_.boxes[shown.column].left;
    const ColumnFit::Box& last = fit_.boxes[shown.column + shown.span - 1];
    return {left, last.left + last.width - left};
}

void Composer::addColumns(Strips& strips, const std::vector<Shown>& cells)
{
    Lines lines{strips, strips.size()};
    // The largest type is found first because a strip's height is fixed when the strip is made.
    for (const Shown& cell : cells)
        lines.tallest.size = std::max(lines.tallest.size, typesetter_.fontOf(cell, fit_.scale).size);
    for (const Shown& cell : cells) {
        const auto [left, width] = extentOf(cell);
        put(lines, 0, cell, left, width, fit_.scale);
    }
    if (strips.size() == lines.first) return;
    for (const Shown& cell : cells) {
        // A total left blank (a zero that is not shown) gets no rule either.
        if (!cell.isNumber() || cell.text.isEmpty() || !(cell.looks & rules)) continue;
        const ColumnFit::Box& box = fit_.boxes[cell.column];
        if (box.inked <= 0) continue;  // A rule of no length would print as a dot.
        // The rule sits at the right of the column, under the amounts: for a box from 100, 60 wide
        // and 45 inked, it runs from 115 to 160.
        decorate({&strips[lines.first], 1}, cell.looks & rules, box.left + box.width - box.inked, box.inked);
    }
}

void Composer::addColumnHeads(Strips& strips, Place place)
{
    std::vector<Shown> heads = run_.heads(place);
    // An empty list passes this test too, so `front` and `max_element` below have a heading to
    // work on.
    if (std::ranges::all_of(heads, &QString::isEmpty, &Shown::text)) return;

    const std::vector<Shown> overs = run_.headsOver(place);
    addColumns(strips, overs);
    for (const Shown& over : overs) {
        const auto [left, width] = extentOf(over);
        strips.back().marks.fills.push_back({{left, strips.back().height - thinRule, width, thinRule}, faintRule});
    }

    // Headings of several lines stand on the rule together.
    const Lines lines{strips, strips.size(), typesetter_.fontOf(heads.front(), fit_.scale)};
    const auto depthOf = [&](const Shown& head) {
        return typesetter_.wrap(head.text, lines.tallest, fit_.boxes[head.column].width).size();
    };
    const qsizetype depth = depthOf(*std::ranges::max_element(heads, {}, depthOf));
    for (Shown& head : heads) {
        const ColumnFit::Box& box = fit_.boxes[head.column];
        if (box.holdsNumbers && !(head.looks & look::aligned)) head.looks |= look::right;
        put(lines, depth - depthOf(head), head, box.left, box.width, fit_.scale);
    }
    strips.push_back({.height = typesetter_.space(4), .marks = {.fills = {{{0, 1, fit_.width, thinRule}, accent}}}});
}

void Composer::addCard(Strips& strips, const Row& row, Place place)
{
    const double em = typesetter_.em(fit_.scale);
    // The gap of two ems after the last stack falls outside the line. With a width of 500, an em
    // of 10 and two stacks the pitch is 260, and each stack has 240 to use.
    const double pitch = (fit_.width + 2 * em) / static_cast<double>(row.card.size());
    // The first strip is fixed here, so each stack starts from the same line and stands beside the
    // others.
    const Lines lines{strips, strips.size(), typesetter_.fontOf(run_.show({}, row.style, place), fit_.scale)};
    double left = 0;
    for (const std::vector<CardEntry>& stack : row.card) {
        std::vector<Shown> labels;
        double labelWidth = 0;
        for (const CardEntry& entry : stack) {
            const Shown& label =
                labels.emplace_back(wording(run_.text(entry.label, place), look::muted, row.style.size));
            // Labels of entries that do not hold count too, so the values keep their place
            // whichever entries show.
            labelWidth = std::max(labelWidth, typesetter_.width(label.text, typesetter_.fontOf(label, fit_.scale)));
        }
        const double indent = labelWidth > 0 ? labelWidth + em : 0;
        std::vector<std::optional<Shown>> values;
        for (const CardEntry& entry : stack) {
            values.push_back(run_.holds(entry.cell.when, place) ? std::optional(run_.show(entry.cell, row.style, place))
                                                                : std::nullopt);
        }
        // A stack of figures lines them up on their right edges, as a column of amounts would be.
        const bool figures = std::ranges::all_of(values, [](const auto& value) { return !value || value->isNumber(); });
        double widest = 0;
        for (const std::optional<Shown>& value : values) {
            if (!figures || !value) continue;
            const QStringView digits = QStringView(value->text).chopped(value->text.endsWith(')') ? 1 : 0);
            widest = std::max(widest, typesetter_.width(digits, typesetter_.fontOf(*value, fit_.scale)));
        }
        for (size_t n = 0, line = 0; n < stack.size(); ++n) {
            if (!values[n]) continue;
            Shown& shown = *values[n];
            if (!(shown.looks & look::aligned)) shown.looks |= figures ? look::right : look::left;
            // Figures get no more than the width of the widest, which keeps them near their
            // labels; other values take what the stack has left.
            const double width = figures ? std::min(widest, pitch - indent - 2 * em) : pitch - indent - 2 * em;
            const size_t labelled = put(lines, line, labels[n], left, labelWidth, fit_.scale);
            // The next entry starts below the longer of label and value. An entry without a value
            // was skipped above and takes no line.
            line += std::max(labelled, put(lines, line, shown, left + indent, width, fit_.scale));
        }
        left += pitch;
    }
}

void Composer::addItems(Strips& strips, const Row& row, Place place)
{
    Strip strip{.height = row.height};
    // `addRow` puts the row's own rules and shade on the whole strip, so the items do not inherit
    // them.
    const Style inherited{run_.looks(row.style, place) & ~(rules | look::shaded), {}, row.style.size};
    for (const Item& item : row.items) {
        if (!run_.holds(item.cell.when, place)) continue;
        const Shown shown = run_.show(item.cell, inherited, place);
        QRectF box = item.box;
        // A box without width reaches to the right edge, except for an upright line, which is
        // meant to have none.
        if (box.width() == 0 && !(item.kind == Item::Kind::Line && box.height() > 0)) box.setRight(fit_.width);

        if (item.kind == Item::Kind::Text) {
            // Text is set in strips of its own and moved into the one strip, its height counted
            // anew from the lines: a box at 20 with two lines of 12 gets them at 20 and 32 and
            // ends at 44.
            Strips lines;
            put({lines, 0, typesetter_.fontOf(shown)}, 0, shown, box.left(), box.width(), 1);
            decorate(lines, shown.looks, box.left(), box.width());
            box.setHeight(0);
            for (Strip& line : lines) {
                strip.marks.take(std::move(line.marks), {0, box.bottom()});
                box.setHeight(box.height() + line.height);
            }
        } else if (item.kind == Item::Kind::Picture) {
            strip.marks.pictures.push_back({box, shown.text});
        } else if (shown.looks & look::shaded) {
            strip.marks.fills.push_back({box, shade});
        } else {
            addFrame(strip.marks, box);  // A line is a box without height or without width.
        }
        strip.height = std::max(strip.height, box.bottom());
    }
    strip.height = typesetter_.space(strip.height);
    strips.push_back(std::move(strip));
}

void Composer::addHouseHeading(Strips& strips, Place place)
{
    const Layout& layout = run_.layout();
    const double sideWidth = 8 * typesetter_.em();
    std::vector<Shown> main{wording(run_.text(layout.company, place), look::bold, 13),
                            wording(run_.text(layout.title, place), look::bold, 10.5),
                            wording(run_.text(layout.subtitle, place), 0, 9),
                            wording(run_.text(layout.conditions, place), look::muted, 8)};
    std::erase_if(main, [](const Shown& line) { return line.text.trimmed().isEmpty(); });
    const std::array side{wording(dateText(run_.date()), look::right | look::muted, 8.5),
                          wording(QString("Page %1").arg(place.page), look::right | look::muted, 8.5)};
    for (size_t n = 0; n < std::max(main.size(), side.size()); ++n) {
        const Lines lines{strips, strips.size(), typesetter_.fontOf(n < main.size() ? main[n] : side[n])};
        // Only lines beside the date or page number give up the side's width, so from the third on
        // the text has the whole line.
        if (n < main.size()) put(lines, 0, main[n], 0, fit_.width - (n < side.size() ? sideWidth : 0), 1);
        if (n < side.size()) put(lines, 0, side[n], fit_.width - sideWidth, sideWidth, 1);
    }
    strips.push_back({.height = typesetter_.space(9), .marks = {.fills = {{{0, 3, fit_.width, heavyRule}, accent}}}});
}

// Column heads come last, below the page head's own rows, unless the layout places them itself.
Strips Composer::pageHead(Place place)
{
    const Layout& layout = run_.layout();
    Strips strips;
    if (layout.heading) addHouseHeading(strips, place);
    addBand(strips, layout.pageHead, place);
    if (!layout.placesColumnHeads) addColumnHeads(strips, place);
    return strips;
}

}  // namespace talvo::banded
