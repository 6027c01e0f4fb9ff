// `Dialogs` as the program has them.
#pragma once

#include "base/dialogs.h"

namespace talvo {

class MessageBoxes : public Dialogs {
public:
    Answer show(const Message& message) override;
};

}  // namespace talvo
