// SANE's "test" device, which needs no scanner: a feeder that holds ten pages, and failures on request.
#pragma once

namespace talvo {

/// Points SANE at a configuration that names only the test device. Call it before anything else scans.
void useTestScanner();

}  // namespace talvo
