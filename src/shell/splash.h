#pragma once

namespace talvo {

/// Shows the start-up picture for two seconds, or until a key or a click.
void showSplash();

}  // namespace talvo
