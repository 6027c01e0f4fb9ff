#include "output/report/column_fit.h"

#include <numeric>

namespace talvo::banded {
namespace {

// In ems.
constexpr double leastGap = 1;
constexpr double easyGap = 2.5;
constexpr double easyText = 16;      // Text may be wrapped to this width before the type is made smaller,
constexpr double narrowestText = 8;  // and to this before it is made smaller than `smallType`.
constexpr double smallType = 0.8;

/// What a column asks for, at full type size.
struct Need {
    double least = 0;  // Its amounts and dates, and the longest word of its heading.
    double text = 0;
    double head = 0;
    double inked = 0;
    bool holdsNumbers = false;

    double widthWithin(double textLimit) const { return std::max(least, std::min(text, textLimit)); }
};

class Fitter {
public:
    Fitter(Run& run, Typesetter& typesetter)
        : run_(run), typesetter_(typesetter), needs_(run.layout().columns.size()), em_(typesetter.em())
    {
    }

    ColumnFit fit(double room)
    {
        measureAll();
        ColumnFit fit{.width = room};
        if (typesetter_.grid()) {
            fit.width = std::max(room, widthWithin(narrowestText * em_));
        } else {
            fit.scale = std::clamp(room / widthWithin(easyText * em_), smallType, 1.0);
            fit.scale = std::min(fit.scale, room / widthWithin(narrowestText * em_));
        }
        spare_ = fit.width / fit.scale;
        const double limit = textLimit(spare_);
        spare_ -= widthWithin(limit);
        for (const Need& need : needs_) widths_.push_back(need.widthWithin(limit));
        const double gap = shareSpare();

        double left = 0;
        for (size_t n = 0; n < needs_.size(); ++n) {
            const Need& need = needs_[n];
            fit.boxes.push_back({left * fit.scale, widths_[n] * fit.scale, need.inked * fit.scale, need.holdsNumbers});
            left += widths_[n] + gap;
        }
        return fit;
    }

private:
    void measureAll()
    {
        const Run::BandVisitor measureBand = [this](const Band& band, Place place, Role) {
            for (const Row& row : band) {
                if (row.kind != Row::Kind::Columns || !run_.holds(row.when, place)) continue;
                for (const Shown& shown : run_.cells(row, place)) measure(shown);
            }
        };
        for (int row = 0; row < run_.rowCount(); ++row) run_.bandsAt(row, 1, measureBand);
        for (const Shown& over : run_.headsOver({})) measure(over);
        for (Shown& head : run_.heads({})) {
            Need& need = needs_[head.column];
            const Font font = typesetter_.fontOf(head);
            need.head = typesetter_.widestLine(head.text, font);
            need.least = std::max({need.inked, typesetter_.widestLine(head.text.replace(' ', '\n'), font),
                                   run_.layout().columns[head.column].width});
        }
    }

    void measure(const Shown& shown)
    {
        const double width = typesetter_.widestLine(shown.text, typesetter_.fontOf(shown)) + shown.indent * em_;
        Need& need = needs_[shown.column];
        double& widest = shown.span > 1 ? spans_[{shown.column, shown.span}] : shown.isRigid() ? need.inked : need.text;
        widest = std::max(widest, width);
        need.holdsNumbers = need.holdsNumbers || shown.isNumber();
    }

    double gaps() const { return static_cast<double>(needs_.size() - 1); }

    double widthWithin(double textLimit) const
    {
        double width = gaps() * leastGap * em_;
        for (const Need& need : needs_) width += need.widthWithin(textLimit);
        return width;
    }

    /// The widest that text may be for all the columns to fit: the widest columns give way first.
    double textLimit(double room) const
    {
        double fits = narrowestText * em_;
        for (double step = room; step > 0.01; step /= 2)
            if (widthWithin(fits + step) <= room) fits += step;
        return fits;
    }

    void widen(size_t column, double by)
    {
        const double given = std::clamp(by, 0.0, std::max(spare_, 0.0));
        widths_[column] += given;
        spare_ -= given;
    }

    /// Spare room goes to text that runs across columns, to headings, to the gaps, and then to the widest text.
    /// Answers the gap.
    double shareSpare()
    {
        for (const auto& [span, width] : spans_) {
            const auto first = widths_.begin() + span.first;
            const double has = std::accumulate(first, first + span.second, (span.second - 1) * leastGap * em_);
            widen(span.first + span.second - 1, width - has);
        }
        for (size_t n = 0; n < needs_.size(); ++n)
            if (needs_[n].head - widths_[n] <= spare_) widen(n, needs_[n].head - widths_[n]);

        const double moreGap = gaps() > 0 ? std::clamp(spare_ / gaps(), 0.0, (easyGap - leastGap) * em_) : 0;
        spare_ -= moreGap * gaps();
        // Half of the rest is spread evenly, so that the eye has no one long jump to make.
        const double share = spare_ / 2 / static_cast<double>(needs_.size());
        for (size_t n = 0; n < needs_.size(); ++n) widen(n, share);
        widen(std::ranges::max_element(needs_, {}, &Need::text) - needs_.begin(), spare_);
        return leastGap * em_ + moreGap;
    }

    Run& run_;
    Typesetter& typesetter_;
    std::vector<Need> needs_;
    std::map<std::pair<int, int>, double> spans_;  // By first column and number of columns.
    std::vector<double> widths_;
    double em_;
    double spare_ = 0;
};

}  // namespace

ColumnFit fitColumns(Run& run, Typesetter& typesetter, double room)
{
    return run.layout().columns.empty() ? ColumnFit{.width = room} : Fitter(run, typesetter).fit(room);
}

}  // namespace talvo::banded
