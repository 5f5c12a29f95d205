#pragma once
// A stand-alone copy of the proximity pulse for test scenes: every pulseUpdateSpeed seconds one of
// five phases runs in turn: the proximity messages around TriggerLocationReduze ("TriggerEnter",
// "Trigger", "TriggerExit"), then the look-at targets, Reduze's ability objects, the scan objects and
// Rovuza's ability objects near their anchors. It does not wait for play, sorts nothing and no game
// code reads its lists. A scene that also has the characters hub would pulse twice.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TriggerController : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerController, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> TriggerLocationReduze;
    engine::Ref<engine::GameObject> TriggerLocationRovuza;
    float pulseUpdateSpeed = 0.5f;
    float TriggerRadius = 3.0f;
    float LookAtRadius = 20.0f;
    float ReduzeAbilityRadius = 2.0f;
    float ScanRadius = 4.0f;
    float RovuzaAbilityRadius = 5.0f;
    int totalPulseAmount = 5;
    /// The phase the next pulse runs, 1 to totalPulseAmount.
    int currentPulseAmount = 1;
    std::vector<engine::Ref<engine::Collider>> triggerObjects;
    std::vector<engine::Ref<engine::Collider>> previousCollisionObjects;
    std::vector<engine::Ref<engine::Collider>> LookatObjects;
    std::vector<engine::Ref<engine::Collider>> ReduzeAbilityObjects;
    std::vector<engine::Ref<engine::Collider>> ScanObjects;
    std::vector<engine::Ref<engine::Collider>> RovuzaAbilityObjects;

    static void Reflect(engine::TypeBuilder<TriggerController>& t);
    /// One phase, then the next one is due.
    void SlowUpdate();

protected:
    void Start() override;

private:
    void Proximity();
    /// The colliders within `radius` of `anchor` that carry a T (any collider for void).
    template <class T>
    void Collect(const engine::GameObject* anchor, float radius,
                 std::vector<engine::Ref<engine::Collider>>& into);
};

} // namespace brisal
