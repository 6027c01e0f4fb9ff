// Tools, Data Tools, Expand Data Files: the upgrade that start-up runs by itself, run again on demand.
#include "books/mods/m_expand.h"
#include "ui/screen.h"

namespace talvo {
namespace {

const NamedCommand expand{"ExpandDataFiles", [] { Expand(oApp().session()).run(); }};

}  // namespace
}  // namespace talvo
