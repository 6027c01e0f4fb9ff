/*
 * Lays out a read-only summary of a statement run and fills it from the run's stored trailer. The
 * constructor creates two columns of four labelled fields and keeps pointers to them in one flat
 * list; show then writes the texts by position in that list. A separate helper puts a warning
 * picture beside a panel for the caller to fill.
 */
#include "screens/jib/run_summary.h"

#include "ui/screen.h"

#include <QStyle>

namespace talvo {

RunSummary::RunSummary(Panel& panel, QString opening) : opening_(std::move(opening)), heading_(panel.heading({}))
{
    constexpr int columnGap = 3;  // In characters.
    Panel& both = panel.row();
    for (const QStringList& labels : {QStringList{"Owner Type", "Beg. Owner", "Beg. Well", "Beg. Tran Date"},
                                      QStringList{"Stmt. Type", "End. Owner", "End. Well", "End. Tran Date"}}) {
        Panel& side = both.column();
        // As narrow on a wide form as on a narrow one, with the beginnings apart from the ends.
        side.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        // The list is empty only on the first pass, so just the left column gets the gap.
        if (fields_.empty()) side.setContentsMargins(0, 0, columnGap * side.fontMetrics().averageCharWidth(), 0);
        for (const QString& label : labels) fields_.push_back(&side.add<txtlabel>(label, 15));
    }
}

void RunSummary::show(const RunTrailer& run)
{
    heading_.setText(opening_ + run.runDate + " at " + run.runTime + " ");
    // Puts a slash between the letters: "WRO" becomes "W/R/O". Skipping empty parts drops the
    // blanks that splitting on an empty separator gives at both ends.
    const QString ownerTypes = run.ownerTypes.split("", Qt::SkipEmptyParts).join('/');
    // The order must follow the labels in the constructor, left column first: index 0 is "Owner
    // Type" and index 4 is "Stmt. Type".
    const QStringList texts{ownerTypes,         run.begOwner, run.begUnit, run.begDate,
                            run.stmtTypeText(), run.endOwner, run.endUnit, run.endDate};
    for (qsizetype index = 0; index < texts.size(); ++index) fields_[index]->set_value(texts[index]);
}

Panel& addWarning(Panel& panel)
{
    constexpr int size = 48;
    Panel& both = panel.row();
    auto* picture = new QLabel;
    picture->setPixmap(panel.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size));
    picture->setFixedSize(size, size);
    both.place(picture);
    return both.column();
}

}  // namespace talvo
