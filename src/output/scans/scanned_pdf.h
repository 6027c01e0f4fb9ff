// A scanned document as one PDF: each page a JPEG picture of quality 50, on paper of the size that was scanned.
#pragma once

#include "outside/scanner.h"

#include <functional>

class QIODevice;
class QImage;

namespace talvo {

/// Throws `Error` when `out` cannot take it all.
void writeScannedPdf(const std::vector<ScannedPage>& pages, QIODevice& out);
/// Pictures scanned at `dpi` dots an inch. `beforePage` is told the number of each page before it is compressed.
void writeScannedPdf(const std::vector<QImage>& pages, int dpi, QIODevice& out,
                     const std::function<void(int page)>& beforePage = {});

/// The page as a picture of 8-bit grey or colour. Throws `ScannerError` for a page whose samples do not make one.
QImage imageOf(const ScannedPage& page);

}  // namespace talvo
