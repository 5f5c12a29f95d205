#pragma once
// The moles of the two mole puzzles. A chain mole tells its puzzle when Reduze's proximity pulse
// reaches it; a passing mole looks every CheckFreq seconds whether Reduze, or any object its puzzle
// lists, is within 5 units of its hole, and tells its puzzle once per hit.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {


class Mole_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Mole_Component, engine::Behaviour)
public:
    engine::Ref<MoleChain> PuzzleController;

    static void Reflect(engine::TypeBuilder<Mole_Component>& t);

    /// Reduze came near: the puzzle's step runs as a routine on this mole.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

class Mole_Advanced_Component : public engine::Behaviour {
    ENGINE_COMPONENT(Mole_Advanced_Component, engine::Behaviour)
public:
    /// What counts as disturbing the hole.
    static constexpr float kDisturbDistance = 5.0f;

    engine::Ref<EggnutMoles> PuzzleAdvancedController;
    /// Seconds between two distance checks.
    float CheckFreq = 0.2f;
    /// Lets the hole be scanned while it shows the eggnut.
    engine::Ref<engine::SphereCollider> ScanObject;
    /// Seconds since the last check.
    float currentCheckFreq = 0.0f;

    static void Reflect(engine::TypeBuilder<Mole_Advanced_Component>& t);

    void OnEnableScanObject();
    void OnDisableScanObject();

protected:
    void Start() override;
    void Update() override;

private:
    void Check();
};

} // namespace brisal
