// Taking over the workstations, passwords and letter layouts of an installation of the earlier edition.
#pragma once

namespace talvo {

/// Offers the import at an installation's first start, when the setting "earlier_edition_folder" names a folder.
void convertOESettings();

}  // namespace talvo
