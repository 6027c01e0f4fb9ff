// Showing the postings that a report's calculation could not place.
#pragma once

#include "books/masters/gl.h"

class QWidget;

namespace talvo {

/// Previews the report's faults, if it has any, and answers its rows.
Cursor afterFaults(CheckedReport report, QWidget* parent);

}  // namespace talvo
