#pragma once
// A scan target: an object that shows a fabric Rovuza can scan to learn. So far the two fields the
// characters hub reads to list it; dressing the object and the scan's outcome come later.

#include "creature/fabrics/E_AllFabrics.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ScanableObject : public engine::Behaviour {
    ENGINE_COMPONENT(ScanableObject, engine::Behaviour)
public:
    /// The object may be scanned now.
    bool Scanable = true;
    /// The fabric granted and shown.
    E_AllFabrics FabricReward = E_AllFabrics::Simple1;

    static void Reflect(engine::TypeBuilder<ScanableObject>& t);
};

} // namespace brisal
