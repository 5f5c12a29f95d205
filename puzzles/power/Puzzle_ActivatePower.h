#pragma once
// The power tubes' light show: when the chain connects, the camera holds on the tubes and they
// fill with light one after the other, each over 2 / chargeSpeed seconds with a sound as it is full;
// 5 s after the last the camera fades back. A chain loaded connected lights them all at once. The
// tubes' glow materials are gathered and darkened at creation, so the instant lighting finds them
// whichever first frame runs first. A use while the show runs or after it has ended is ignored.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Material;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_ActivatePower : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_ActivatePower, engine::Behaviour)
public:
    static constexpr float kMaxIntensity = 2.0f;
    static constexpr float kWaitSeconds = 1.0f;
    static constexpr float kReturnSeconds = 5.0f;

    engine::Color EmissionColor{1, 1, 1, 1};
    std::vector<engine::Ref<engine::Renderer>> PowerTube;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraLerpLocation;
    std::shared_ptr<engine::AudioClip> EnergyOn;
    float chargeSpeed = 0.6f;

    float charge = 0;
    float intensity = 0;
    int currentTube = 0;
    /// The show is running.
    bool isEnabled = false;
    /// The show's end is scheduled, or the tubes were lit at once.
    bool dontTrigger = false;

    static void Reflect(engine::TypeBuilder<Puzzle_ActivatePower>& t);

    /// Starts the show (also the use panel's "OnUse").
    void OnUse();
    /// Lights every tube at once.
    void OnCompleteInstantly();
    /// The glow materials, one per tube in order (slot 1 of each renderer).
    const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return Mat; }

    void WaitForIt();
    void CompleteDelay();

protected:
    void Awake() override;
    void Update() override;

private:
    void Complete();

    std::vector<std::shared_ptr<engine::Material>> Mat;
    bool started_ = false;
};

} // namespace brisal
