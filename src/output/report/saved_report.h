// Saved reports (".rpz"): a zip archive of a report's layout, rows and variables, which prints again as it first did
// whatever has happened to the books or to the layout since. docs/reports.md has the format.
#pragma once

#include "output/report/report.h"

namespace talvo {

/// Replaces `archive`, or throws and leaves it as it was.
void saveReport(const Report& report, const QString& layoutName, const QString& archive, Progress& progress);
/// The archive as bytes, for a writer that lays it where the user's name leads.
QByteArray savedReportOf(const Report& report, const QString& layoutName, Progress& progress);

/// Throws `Error` when the archive is damaged, lacks a member, or holds another program's layout.
Report loadSavedReport(const QString& archive, Progress& progress);

}  // namespace talvo
