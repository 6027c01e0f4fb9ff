// What every form printed on pre-printed stock shares: the stock, the alignment prompt, and a form's face as lines
// and columns of fixed-pitch text.
#pragma once

#include "base/decimal.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace talvo {

enum class FormStock { Laser, DotMatrix };

struct Alignment {
    int mln = 2;       ///< Lines to skip at the top of a page.
    int gnskip12 = 0;  ///< More lines between forms 1 and 2 of a laser page; fewer when negative.
    int gnskip23 = 0;  ///< 1099-NEC: between forms 2 and 3.
    int gnmargin = 5;  ///< Blanks before every line.
};

struct AlignmentPrompt {
    QString which;  ///< "1099-MISC", "1099-NEC" or "1096".
    Alignment values;
    bool asksGap12 = true;
    bool asksGap23 = false;
    int samplesPrinted = 0;  ///< "Print Alignment" until one is, then "Print Another Alignment".
};

struct AlignmentAnswer {
    Alignment values;
    bool printSample = false;
};

/// Shows the prompt with these values; none when the user cancels it.
using AskAlignment = std::function<std::optional<AlignmentAnswer>(const AlignmentPrompt&)>;

/// One form's lines, from line 1.
class FormFace {
public:
    explicit FormFace(int lines) : lines_(lines) {}

    /// At `column`, or straight after what the line holds when that has passed it.
    void put(int line, int column, const QString& text);
    /// An amount in twelve places, two decimals, without separators.
    void amount(int line, int column, const Decimal& value);
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

/// "1,234.50" as the forms print it: "     1234.50".
QString formAmount(const Decimal& value);

}  // namespace talvo
