// The sample books with their history.
#pragma once

#include <QDate>
#include <QString>

namespace talvo {

/// The sample's master files, and every month from January 2021 on as its bookkeeper would have posted it, through
/// the program's own rules. The month before `today`'s is entered, but its statements are not yet run.
void makeSampleBooks(const QString& path, QDate today);

}  // namespace talvo
