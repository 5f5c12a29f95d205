/*
 * Reports disturbances at mole holes to the puzzle that owns them. Mole_Component is driven by an
 * event and starts the puzzle's reaction as a coroutine, while Mole_Advanced_Component polls
 * distances from Update through Check. Both put themselves on the ignore-raycast layer at the
 * start, and both log an error and stay passive without their puzzle.
 */
#include "abilities/animals/Mole_Component.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Mole_Component)
ENGINE_REGISTER_COMPONENT(Mole_Advanced_Component)

void Mole_Component::Reflect(engine::TypeBuilder<Mole_Component>& t) {
    ENGINE_FIELD(PuzzleController);
    ENGINE_HANDLER(TriggerEnter);
}

void Mole_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

// The argument is ignored, so whatever raises the handler counts as a disturbance.
void Mole_Component::TriggerEnter(engine::GameObject* /*_other*/) {
    if (!PuzzleController) {
        LogError("field 'PuzzleController' is not set; the mole does not react");
        return;
    }
    StartCoroutine(PuzzleController->OnTriggerMole(gameObject()));
}

void Mole_Advanced_Component::Reflect(engine::TypeBuilder<Mole_Advanced_Component>& t) {
    ENGINE_FIELD(PuzzleAdvancedController);
    ENGINE_FIELD(CheckFreq);
    ENGINE_FIELD(ScanObject);
    ENGINE_HANDLER(OnEnableScanObject);
    ENGINE_HANDLER(OnDisableScanObject);
}

void Mole_Advanced_Component::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    currentCheckFreq = 0.0f;
    if (!PuzzleAdvancedController)
        LogError("field 'PuzzleAdvancedController' is not set; the mole does not react");
}

void Mole_Advanced_Component::Update() {
    currentCheckFreq += engine::Time::deltaTime();
    // The interval must be exceeded and the surplus is then dropped. With CheckFreq 0.2 and frames
    // of 0.06 s, the check comes on the fourth frame, at 0.24 s.
    if (!(currentCheckFreq > CheckFreq))
        return;
    currentCheckFreq = 0.0f;
    Check();
}

// One report when Reduze is near; otherwise one per listed object near, so one check can report
// several times.
void Mole_Advanced_Component::Check() {
    if (!PuzzleAdvancedController)
        return;
    const engine::Vector3 here = transform()->position();
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    const engine::GameObject* root = anchors ? anchors->Root.Get() : nullptr;
    // Reduze takes precedence: when he is near, the listed objects are not looked at. If his
    // anchors or Root are missing he counts as not near, and the list is still searched.
    if (root && glm::distance(root->transform()->position(), here) < kDisturbDistance) {
        PuzzleAdvancedController->OnTriggerMole(this);
        return;
    }
    // By index, the puzzle tested again each time: a report may end it.
    for (size_t i = 0; PuzzleAdvancedController && i < PuzzleAdvancedController->DisturbingObjects().size(); ++i) {
        // The list is fetched afresh on each pass because a report may have changed it; empty
        // entries are skipped.
        const engine::GameObject* other = PuzzleAdvancedController->DisturbingObjects()[i].Get();
        if (other && glm::distance(other->transform()->position(), here) < kDisturbDistance)
            PuzzleAdvancedController->OnTriggerMole(this);
    }
}

void Mole_Advanced_Component::OnEnableScanObject() {
    if (ScanObject)
        ScanObject->SetEnabled(true);
}

void Mole_Advanced_Component::OnDisableScanObject() {
    if (ScanObject)
        ScanObject->SetEnabled(false);
}

} // namespace brisal
