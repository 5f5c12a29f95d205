#pragma once
// Water works on the beach, each worked by a use panel:
// - Puzzle_BeachDam: opened once; 1 s after the use the dam opens and the water sinks to its
//   final height over 20 s under two camera marks; it stays open (saved). A second use while it
//   drains is ignored.
// - Puzzle_PipeDrain: toggles its water between full and drained over 10 s; drained, the water
//   obstacle goes and a waterfall runs. Both states are saved.
// - Puzzle_WaterRad: a water wheel turning a quarter turn over 2 s per use, its buckets facing a
//   fixed point; nothing is saved.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_BeachDam : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_BeachDam, engine::Behaviour)
public:
    static constexpr float kWaterHeight = -17.0f;
    static constexpr float kDuration = 10.0f;

    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation2;
    engine::Ref<engine::GameObject> Water;
    engine::Ref<engine::Animator> DamAnimation;
    engine::Ref<engine::GameObject> WaterFall;
    std::shared_ptr<engine::AudioClip> OpenDam;

    float timeWater = 0;
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<Puzzle_BeachDam>& t);

    void OnUse();
    bool OnCheckCompleted() const { return isComplete; }
    void WaitForIt();
    void WaitForIt2();

protected:
    void Start() override;
    void Update() override;

private:
    void Complete();

    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::Vector3 startingLocationWater{0, 0, 0};
    bool used_ = false;
    bool isComplete = false;
};

class Puzzle_PipeDrain : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_PipeDrain, engine::Behaviour)
public:
    static constexpr float kDuration = 10.0f;

    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> Water;
    engine::Ref<engine::GameObject> WaterStartPosition;
    engine::Ref<engine::GameObject> WaterEndPosition;
    engine::Ref<engine::GameObject> ObstacleWater;
    engine::Ref<engine::GameObject> WaterFall;
    engine::Ref<engine::GameObject> WaterFallDust;
    engine::Ref<engine::GameObject> WaterfallAudioLoop;
    engine::Ref<engine::GameObject> WaterAudioLoop;

    float timeWater = 0;
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<Puzzle_PipeDrain>& t);

    void OnUse();
    /// True while drained (saved in both states).
    bool OnCheckCompleted() const { return isComplete; }
    void WaitForIt();

protected:
    void Start() override;
    void Update() override;

private:
    void Complete();
    void ShowFall(bool shown);
    engine::Vector3 Mark(bool drained) const;

    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    bool isComplete = false;
};

class Puzzle_WaterRad : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_WaterRad, engine::Behaviour)
public:
    static constexpr float kTurnDelay = 0.4f;

    engine::Ref<engine::GameObject> Rad;
    std::vector<engine::Ref<engine::GameObject>> Bakjes;
    engine::Ref<engine::GameObject> LookatBakjes;
    std::shared_ptr<engine::AudioClip> WaterRadTurnAudio;

    bool rotating = false;
    float rotateSpeed = 0.1f;

    static void Reflect(engine::TypeBuilder<Puzzle_WaterRad>& t);

    void OnUse();
    void TurnGear();

protected:
    void Update() override;

private:
    engine::Quaternion oldRotation{1, 0, 0, 0};
    engine::Quaternion newRotation{1, 0, 0, 0};
};

} // namespace brisal
