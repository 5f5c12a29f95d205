#pragma once
// A scan target: an object that shows a fabric Rovuza can scan to learn. At its first frame (or
// when first switched on) it dresses its renderer's own material in that fabric, turns its
// colliders into triggers unless it has a mesh collider, and reads whether it was scanned before.

#include "characters/fronts/ScanFronts.h"
#include "core/common/E_AllFabrics.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// ObjectSize, Scanable, FabricReward and BeingScanned are the target's (ScanTarget).
class ScanableObject : public ScanTarget {
    ENGINE_COMPONENT(ScanableObject, ScanTarget)
public:
    /// The renderer to dress; the object's own renderer when empty.
    engine::Ref<engine::Renderer> thisRenderer;
    /// The colliders of its own object, found at the first frame.
    std::vector<engine::Ref<engine::Collider>> allColliders;
    /// The object was scanned; saved.
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<ScanableObject>& t);

    /// A scan of this object ended well: complete, saved, its look-at marker off.
    void OnScanningComplete() override;
    /// Switches off the first look-at marker on the object or below.
    void RemoveLookat();

protected:
    void Start() override;

private:
    void MakeCollidersTriggers();
    void DressInFabric();
    const std::string& SaveKey();

    // Taken at the first frame: a target that moves (a creature) is saved where the next load
    // finds it, at its starting place.
    std::string saveKey_;
};

} // namespace brisal
