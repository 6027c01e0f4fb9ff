// Opens a file in the program that the books' settings name for its kind, or else in the desktop's.
#pragma once

#include <QString>

namespace talvo {

void pdf_View(const QString& file);
void xls_View(const QString& file);

}  // namespace talvo
