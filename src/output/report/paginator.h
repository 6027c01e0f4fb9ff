// Fills pages with strips. It remembers only where each page begins, and sets a page again whenever it is asked for.
//
// A heading stays with the row below it and a total with the row above it; a row of several lines is kept whole unless
// it would take half of the page.
#pragma once

#include "output/report/composer.h"

namespace talvo::banded {

class Paginator {
public:
    Paginator(Run& run, Typesetter& typesetter);

    bool hasPage(int index);
    Marks page(int index);
    /// The first row of a page that exists.
    int rowAt(int index) const { return starts_[index].row; }

private:
    struct Start {
        int row = 0;       // Of the passage that the page begins in.
        size_t strip = 0;  // How many of its strips are on earlier pages.
        int number = 1;
    };
    /// The strips of a row, with those of the following rows that they have to stay with.
    struct Passage {
        Strips strips;
        int nextRow;
    };
    struct Sheet;

    Passage passageAt(int row, int page);
    void addBand(Strips& strips, const Band& band, Place place, Role role);
    Sheet beginSheet(const Start& start, const Passage& passage);
    std::optional<Start> fill(Sheet& sheet, Start start, Passage passage);
    Marks labelPage(int index);

    Run& run_;
    Composer composer_;
    std::vector<Start> starts_;
    bool ended_ = false;
};

}  // namespace talvo::banded
