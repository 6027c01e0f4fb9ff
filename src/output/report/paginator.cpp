/*
 * Breaks the strips of a report into pages, one page at a time. page() builds a passage of strips,
 * opens a sheet with its headings, and lets fill() put strips on it until one has no room; the
 * place of that strip becomes the next entry of starts_. Laying out the last known page is what
 * discovers the next one, so hasPage() works forward from there. Label sheets skip all this: their
 * starts are worked out in the constructor, and labelPage() sets the labels on a grid.
 */
#include "output/report/paginator.h"

namespace talvo::banded {
namespace {

// Slack for rounding in sums of heights, so that a strip that fits exactly is not pushed to the
// next page.
constexpr double hair = 0.01;
/// What is too long to keep whole begins on a page that has this much room left.
constexpr double leastOfASplit = 72;

double heightOf(std::span<const Strip> strips)
{
    double height = 0;
    for (const Strip& strip : strips) height += strip.space + strip.height;
    return height;
}

/// The strips from `first` that should be on one page.
std::span<Strip> keptTogether(Strips& strips, size_t first)
{
    // A strip that starts a page ends the run, even when the one before it asks to be kept with
    // it.
    size_t end = first + 1;
    while (end < strips.size() && strips[end - 1].keepWithNext && !strips[end].startsPage) ++end;
    return std::span(strips).subspan(first, end - first);
}

int labelsToAPage(const Layout& layout)
{
    const LabelSheet& sheet = *layout.labels;
    // The last row of labels needs no gap below it, so one gap is added to the room. With 720
    // points of height, labels of 72 and gaps of 9, 729 / 81 gives 9 rows; without the added gap
    // it would be 8.
    const double room = layout.paper.shrunkBy(layout.margins).height() + sheet.gap.height() + hair;
    return sheet.across * std::max(1, static_cast<int>(room / (sheet.size.height() + sheet.gap.height())));
}

}  // namespace

// A page being filled. y is where the next strip goes, bottom is the edge that rows must not pass,
// and lastRow is the row that the page foot is evaluated for.
struct Paginator::Sheet {
    double left;
    double y;
    double bottom = 0;
    double top = 0;  // Of the rows.
    bool hasRows = false;
    int lastRow = 0;
    Marks marks;

    void put(Strip& strip)
    {
        // The marks are handed over here, so a strip can be put only once.
        marks.take(std::move(strip.marks), {left, y + strip.space});
        y += strip.space + strip.height;
    }
    void put(Strips&& strips)
    {
        for (Strip& strip : strips) put(strip);
    }
    bool hasRoom(double height) const { return y + height <= bottom + hair; }
};

Paginator::Paginator(Run& run, Typesetter& typesetter) : run_(run), composer_(run, typesetter), starts_(1)
{
    if (!run.layout().labels) return;
    const int step = labelsToAPage(run.layout());
    // With 30 labels to a page and 70 rows, pages begin at rows 0, 30 and 60. The first is there
    // already, from starts_(1).
    for (int row = step; row < run.rowCount(); row += step) starts_.push_back({row});
    ended_ = true;
}

bool Paginator::hasPage(int index)
{
    while (!ended_ && index >= std::ssize(starts_)) page(static_cast<int>(starts_.size()) - 1);
    return index >= 0 && index < std::ssize(starts_);
}

// The page must be known to hasPage() first, as starts_ is read unchecked.
Marks Paginator::page(int index)
{
    const Layout& layout = run_.layout();
    if (layout.labels) return labelPage(index);

    const Start start = starts_[index];
    // Start::strip is an index into this passage, which was last built for the page before. Both
    // builds must yield the same strips up to that index, or rows would be lost or printed twice.
    Passage passage = passageAt(start.row, start.number);
    Sheet sheet = beginSheet(start, passage);
    const std::optional<Start> next = fill(sheet, start, std::move(passage));
    // Only the last known page may add a start; setting an earlier page again leaves the list
    // alone.
    if (!ended_ && index + 1 == std::ssize(starts_)) {
        ended_ = !next;
        if (next) starts_.push_back(*next);
    }

    Strips foot;
    // beginSheet() built the foot only to measure it. It is built again because the last row is
    // known only now.
    composer_.addBand(foot, layout.pageFoot, {sheet.lastRow, 0, start.number});
    sheet.y = layout.paper.height() - layout.margins.bottom() - heightOf(foot);
    sheet.put(std::move(foot));
    return std::move(sheet.marks);
}

/// A page with its headings, those of the groups that it continues included.
Paginator::Sheet Paginator::beginSheet(const Start& start, const Passage& passage)
{
    const Layout& layout = run_.layout();
    // A passage can span several rows, so the headings are taken for the row of the first strip on
    // this page, not for the row where the passage begins.
    const Strip* first = start.strip < passage.strips.size() ? &passage.strips[start.strip] : nullptr;
    const Place place{first ? first->row : start.row, 0, start.number};

    Sheet sheet{.left = layout.margins.left(), .y = layout.margins.top(), .lastRow = place.row};
    sheet.put(composer_.pageHead(place));
    Strips foot;
    composer_.addBand(foot, layout.pageFoot, place);
    sheet.bottom = layout.paper.height() - layout.margins.bottom() - heightOf(foot);
    sheet.top = sheet.y;

    Strips repeated;
    for (int level = 1; first && level <= first->openGroups; ++level) {
        const Group& group = layout.groups[level - 1];
        if (group.repeatHead) composer_.addBand(repeated, group.head, {place.row, level, place.page}, true);
    }
    if (!repeated.empty()) repeated.front().space = 0;
    // Repeated headings are left out when they would leave less than 72 points for rows.
    if (sheet.hasRoom(heightOf(repeated) + leastOfASplit)) sheet.put(std::move(repeated));
    return sheet;
}

/// Answers where the next page begins; none when this is the last.
std::optional<Paginator::Start> Paginator::fill(Sheet& sheet, Start start, Passage passage)
{
    for (;;) {
        Strips& strips = passage.strips;
        for (size_t n = start.strip; n < strips.size(); ++n) {
            Strip& strip = strips[n];
            if (sheet.y == sheet.top) strip.space = 0;
            // Only the first strip of a kept run, or of what is left of it on this page, measures
            // the whole run; later ones just need room for themselves.
            const bool leads = n == start.strip || !strips[n - 1].keepWithNext || strip.atBottom;
            const double together = leads ? heightOf(keptTogether(strips, n)) : 0;
            // With 600 points for rows, a run of 280 moves whole to the next page, while one of
            // 320 may begin wherever 72 points, or its first strip if that is taller, still fit.
            const bool splits = together > (sheet.bottom - sheet.top) / 2;
            const double needed = std::max(splits ? leastOfASplit : together, strip.space + strip.height);
            // A page without rows takes the strip whatever its height. Otherwise a strip taller
            // than the page would be put off for ever.
            if (sheet.hasRows && (strip.startsPage || !sheet.hasRoom(needed)))
                return Start{start.row, n, strip.restartsPages ? 1 : start.number + 1};

            // Moves the run down so that it ends at the bottom edge; max() keeps it from moving up
            // over what is printed.
            if (strip.atBottom) sheet.y = std::max(sheet.y, sheet.bottom - together);
            sheet.put(strip);
            sheet.hasRows = true;
            sheet.lastRow = strip.row;
        }
        if (passage.nextRow == run_.rowCount()) return {};
        start = {passage.nextRow, 0, start.number};
        passage = passageAt(start.row, start.number);
    }
}

Paginator::Passage Paginator::passageAt(int row, int page)
{
    constexpr size_t longest = 200;
    Passage passage{.nextRow = row};
    Strips& strips = passage.strips;
    const Group* breaking = nullptr;  // The outermost group whose new page has not been begun.
    const Run::BandVisitor add = [&](const Band& band, Place place, Role role) {
        // Heads come outermost first, so the first group that asks for a page is kept. Row 0 never
        // asks, as it begins on a fresh page.
        if (role == Role::Head && !breaking && place.row > 0) {
            const Group& group = run_.layout().groups[place.level - 1];
            if (group.newPage != noFormula && run_.holds(group.newPage, place)) breaking = &group;
        }
        const size_t first = strips.size();
        addBand(strips, band, place, role);
        // When the head prints nothing, the break waits for the next band that does, if need be in
        // a later row.
        if (!breaking || strips.size() == first) return;
        strips[first].startsPage = true;
        strips[first].restartsPages = std::exchange(breaking, nullptr)->restartPages;
    };
    // Takes in further rows while a break is pending, nothing has been printed, or the last strip
    // must stay with the next. The limit on strips keeps a long chain from gathering the whole
    // report.
    do run_.bandsAt(passage.nextRow++, page, add);
    while (passage.nextRow < run_.rowCount() &&
           (breaking || strips.empty() || (strips.back().keepWithNext && strips.size() < longest)));
    return passage;
}

void Paginator::addBand(Strips& strips, const Band& band, Place place, Role role)
{
    const size_t first = strips.size();
    composer_.addBand(strips, band, place);
    if (strips.size() == first) return;
    if (role == Role::Foot && first > 0 && !strips[first].atBottom) strips[first - 1].keepWithNext = true;
    for (size_t n = first; n < strips.size(); ++n) {
        Strip& strip = strips[n];
        strip.row = place.row;
        // A head does not count its own group as open, so a page that begins with it does not
        // repeat it above itself.
        strip.openGroups = role == Role::Head ? place.level - 1 : place.level;
        if (role == Role::Head || n + 1 < strips.size()) strip.keepWithNext = true;
    }
}

Marks Paginator::labelPage(int index)
{
    const Layout& layout = run_.layout();
    const LabelSheet& labels = *layout.labels;
    const QSizeF pitch = labels.size + labels.gap;
    const int first = starts_[index].row;
    Sheet sheet{};
    for (int n = 0; n < labelsToAPage(layout) && first + n < run_.rowCount(); ++n) {
        // With 3 across, label 7 goes to row 2, column 1, both counted from 0.
        const std::div_t at = std::div(n, labels.across);
        sheet.left = layout.margins.left() + at.rem * pitch.width();
        sheet.y = layout.margins.top() + at.quot * pitch.height();
        Strips label;
        composer_.addBand(label, layout.detail, {first + n, 0, index + 1});
        sheet.put(std::move(label));
    }
    return std::move(sheet.marks);
}

}  // namespace talvo::banded
