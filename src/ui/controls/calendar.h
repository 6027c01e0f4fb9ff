// The month calendar of the date fields.
#pragma once

#include <QDate>

class QWidget;

namespace talvo {

/// Pops it up at `field`, showing `date`. The empty date when the user cancels.
QDate askCalendar(QWidget& field, QDate date, QDate today);

}  // namespace talvo
