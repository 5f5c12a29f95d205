#pragma once
// Three bridge pillars raised and lowered by three stamp buttons. Each press moves all three
// pillars by its button's pattern (levels 0 to 4, clamped), tweened over TweenTime along
// MoveCurve; the bridge is solved when all three stand at CompleteHeight: saved, the buttons off
// and the way across opened. From (0, 0, 0) only the heights 2 and 3 can be reached at all (four
// and eight presses at the least); another CompleteHeight is reported at load.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Prefab;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class Puzzle_BridgeBuild : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_BridgeBuild, engine::Behaviour)
public:
    static constexpr int kLevels = 5;
    /// How each button moves pillars 1, 2 and 3.
    static constexpr std::array<std::array<int, 3>, 3> kPattern = {{{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}};

    engine::Ref<engine::GameObject> BridgePart1;
    engine::Ref<engine::GameObject> BridgePart2;
    engine::Ref<engine::GameObject> BridgePart3;
    std::vector<engine::Ref<engine::GameObject>> Bridge1Steps;
    std::vector<engine::Ref<engine::GameObject>> Bridge2Steps;
    std::vector<engine::Ref<engine::GameObject>> Bridge3Steps;
    engine::Ref<ReduzeAbility_Object> Activator1;
    engine::Ref<ReduzeAbility_Object> Activator2;
    engine::Ref<ReduzeAbility_Object> Activator3;
    std::vector<engine::Ref<engine::SphereCollider>> StampButtons;
    std::vector<std::shared_ptr<engine::Prefab>> WaterSplashParticleSystems;
    engine::Ref<engine::GameObject> NavmeshCarve;
    std::shared_ptr<engine::AudioClip> CompletedSound;
    float TweenTime = 1.0f;
    engine::AnimationCurve MoveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    int CompleteHeight = 3;

    int location1 = 0, location2 = 0, location3 = 0;
    int oldLocation1 = 0, oldLocation2 = 0, oldLocation3 = 0;
    bool tweening = false;
    float currentTween = 0;

    static void Reflect(engine::TypeBuilder<Puzzle_BridgeBuild>& t);

    /// A stamp button fired: the pillars move by its pattern.
    void OnActivateObject(ReduzeAbility_Object* _source);
    bool OnCheckCompleted() const { return isComplete; }
    /// True when `height` can be reached from (0, 0, 0) by some sequence of presses.
    static bool Reachable(int height);

protected:
    void Start() override;
    void Update() override;

private:
    void OnComplete();
    void Place(float t);
    void Splash(int button);
    const std::vector<engine::Ref<engine::GameObject>>& Steps(int pillar) const;
    engine::GameObject* Mark(int pillar, int level) const;

    bool isComplete = false;
};

/// A stamp button of the bridge: passes its firing on to the bridge.
class Puzzle_BridgeBuildActivator : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_BridgeBuildActivator, engine::Behaviour)
public:
    engine::Ref<Puzzle_BridgeBuild> BridgeBuildScript;

    static void Reflect(engine::TypeBuilder<Puzzle_BridgeBuildActivator>& t);

    void OnActivateAbility(engine::Component* _marker);
};

} // namespace brisal
