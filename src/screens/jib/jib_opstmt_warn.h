// The two warnings that guard a statement run. Each shows an earlier run, and answers true to go on in spite of it.
#pragma once

namespace talvo {

struct RunTrailer;

/// Going on clears `waiting`, which was never updated.
bool jib_opstmt_warn(const RunTrailer& waiting);
bool jib_opstmt_warn_double(const RunTrailer& lastUpdated);

}  // namespace talvo
