#pragma once

#include "ui/app/menu.h"

namespace talvo {

/// The headings of the Quick Menu with their items. A caption's first character is its key.
menu::Entries quickMenuTree();

}  // namespace talvo
