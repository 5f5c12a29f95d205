#include "core/platform/RichPresenceAPI.h"

namespace brisal {

void RichPresenceAPI::SetRichPresence(RichPresenceID /*_richPresence*/) {}

} // namespace brisal
