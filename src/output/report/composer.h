// Turns bands into strips: slices of a page, as wide as its margins allow, between which a page may end.
// The house style is here: the page heading, the rules and the shading.
#pragma once

#include "output/report/column_fit.h"

namespace talvo::banded {

struct Strip {
    double space = 0;  ///< Above it; dropped at the top of a page.
    double height = 0;
    Marks marks;
    bool keepWithNext = false;
    bool atBottom = false;
    bool startsPage = false;
    bool restartsPages = false;
    int row = 0;
    int openGroups = 0;  ///< How many group headings to repeat when a page begins with it.
};

using Strips = std::vector<Strip>;

class Composer {
public:
    Composer(Run& run, Typesetter& typesetter);

    void addBand(Strips& strips, const Band& band, Place place, bool continued = false);
    /// All that stands above the rows on every page.
    Strips pageHead(Place place);

private:
    /// The lines of one row, which grows as its cells need.
    struct Lines {
        Strips& strips;
        size_t first;
        Font tallest;
    };

    void addRow(Strips& strips, const Row& row, Place place, bool continued);
    void addText(Strips& strips, const Shown& shown);
    void addColumns(Strips& strips, const std::vector<Shown>& cells);
    void addColumnHeads(Strips& strips, Place place);
    void addCard(Strips& strips, const Row& row, Place place);
    void addItems(Strips& strips, const Row& row, Place place);
    void addHouseHeading(Strips& strips, Place place);

    Strip& lineOf(const Lines& lines, size_t line);
    size_t put(const Lines& lines, size_t line, const Shown& shown, double left, double width, double scale);
    QStringList linesOf(const Shown& shown, Font& font, double room);
    void decorate(std::span<Strip> strips, Looks looks, double left, double width);
    std::pair<double, double> extentOf(const Shown& shown) const;

    Run& run_;
    Typesetter& typesetter_;
    ColumnFit fit_;
};

}  // namespace talvo::banded
