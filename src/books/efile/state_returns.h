// The Kansas and Idaho withholding reconciliations that travel inside a state batch, under its payer. Their dialogs
// hand over named values; these functions write them in the batch document's structure and formats.
#pragma once

#include "outside/xml.h"

#include <QString>

#include <utility>
#include <vector>

namespace talvo {

/// The values of a state dialog, in the order it gave them: amounts as "12.50", indicators as "true" or "false".
using StateData = std::vector<std::pair<QString, QString>>;

/// Appends `KS_Payer` (Kansas, form KW-3) or `ID_Payer` (Idaho, form 967) to `payer`; nothing for another state.
void writeStateReturn(pugi::xml_node payer, const QString& state, const StateData& data);

}  // namespace talvo
