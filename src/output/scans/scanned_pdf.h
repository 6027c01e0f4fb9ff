// A scanned document as one PDF: each page a JPEG picture of quality 50, on paper of the size that was scanned.
#pragma once

#include "outside/scanner.h"

class QIODevice;
class QImage;

namespace talvo {

/// Throws `Error` when `out` cannot take it all.
void writeScannedPdf(const std::vector<ScannedPage>& pages, QIODevice& out);
/// Pictures scanned at `dpi` dots an inch.
void writeScannedPdf(const std::vector<QImage>& pages, int dpi, QIODevice& out);

/// The page as a picture of 8-bit grey or colour.
QImage imageOf(const ScannedPage& page);

}  // namespace talvo
