#pragma once
// The first fade and the start of play both hold back while the creature builder is still
// putting Reduze together.

namespace brisal {

/// True while Reduze's creature is being built; false with no characters hub or no Reduze yet.
bool ReduzeIsBeingBuilt();

} // namespace brisal
