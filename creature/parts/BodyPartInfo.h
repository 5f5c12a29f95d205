#pragma once
// One record of the body-part catalogue, copied whole: an entry changes by writing a new record
// in its place.

#include "engine/core/Object.h"

#include <string>

namespace brisal {

class BodyPart;

struct BodyPartInfo {
    /// The animal.
    std::string Name;
    /// The catalogue's part component.
    engine::Ref<::brisal::BodyPart> BodyPart;
    /// The animal's blueprint has been found.
    bool Known = false;
    /// Reduze wears this part now.
    bool Used = false;
};

} // namespace brisal
