#pragma once
// The reference holder on Rovuza's rig, set in the scene: the objects and lights the characters
// hub, the story moments and the light components reach Rovuza through.

#include "characters/fronts/RovuzaAnchors.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// The references are the rig's (RovuzaAnchors); this component reads them from the data.
class RovuzaLocations : public RovuzaAnchors {
    ENGINE_COMPONENT(RovuzaLocations, RovuzaAnchors)
public:

    static void Reflect(engine::TypeBuilder<RovuzaLocations>& t);
};

} // namespace brisal
