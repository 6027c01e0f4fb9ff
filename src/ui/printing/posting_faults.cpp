/*
 * Previews a report of the faults, if there are any, and then hands the checked rows on either
 * way.
 */
#include "ui/printing/posting_faults.h"

#include "ui/app/application.h"
#include "ui/printing/report_pipeline.h"

namespace talvo {

Cursor afterFaults(CheckedReport report, QWidget* parent)
{
    if (!report.faults.empty()) previewReport(Report::of(oApp().workplace(), "SanFail.frx", report.faults), parent);
    return std::move(report.rows);
}

}  // namespace talvo
