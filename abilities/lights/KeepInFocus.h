#pragma once
// The depth-of-field keeper on the main camera: every frame puts the focus at the depth of Rovuza,
// or of Rovuza and Reduze, and lets the gameplay camera suspend it during fixed shots.

#include "characters/fronts/CameraFocus.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
struct DepthOfFieldSettings;
class PostProcessProfile;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class KeepInFocus : public engine::Behaviour, public CameraFocus {
    ENGINE_COMPONENT(KeepInFocus, engine::Behaviour)
public:
    /// Focus targets while Reduze is hidden, and otherwise.
    std::vector<engine::Ref<engine::Transform>> focusTargetsRovuza;
    std::vector<engine::Ref<engine::Transform>> focusTargetsRovuzaAndReduze;
    /// A copy of one of the two.
    std::vector<engine::Ref<engine::Transform>> focusTargets;
    /// Index of the target in use, rounded down; set in the scene.
    float focusTargetID = 0.0f;
    /// The depth-of-field settings of the post-processing profile, taken at the first frame.
    engine::DepthOfFieldSettings* dofLayer = nullptr;
    /// Base aperture; set in the scene.
    float aperture = 0.0f;
    /// Focus tracking is on.
    bool isEnabled = true;

    static void Reflect(engine::TypeBuilder<KeepInFocus>& t);

    /// Focus on Rovuza alone (true) or on Rovuza and Reduze (false).
    void OnRovuzaAlone(bool _toggle) override;
    /// A fixed shot begins: tracking stops until ResetFocus, pending resumptions are cancelled, and
    /// the focus rests at 5 with the aperture of 8.
    void OnDisableFocus() override;
    /// Tracking comes back after `_delay` seconds; a pending one is not cancelled.
    void OnResetFocus(float _delay) override;
    void ResetFocus();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// The aperture with its small screen-width term.
    static float ApertureFor(float base);

    std::shared_ptr<engine::PostProcessProfile> profile_; // keeps dofLayer alive
    bool reportedTarget_ = false;                           // a missing target is reported once
};

} // namespace brisal
