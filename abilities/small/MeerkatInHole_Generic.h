#pragma once
// One meerkat of a group (MeerkatInHole_Generic_Controller). While Reduze is near and the meerkat is
// in view it pops up and ducks at random intervals; being scanned makes it duck at once, unless
// Reduze has made a noise: then it comes up, keeps turning to look at him and lets itself be scanned
// until its timer runs out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MeerkatInHole_Generic_Controller;
class ScanableObject;

class MeerkatInHole_Generic : public engine::Behaviour {
    ENGINE_COMPONENT(MeerkatInHole_Generic, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> thisRotator;
    std::shared_ptr<engine::AudioClip> AppearClip;
    std::shared_ptr<engine::AudioClip> DisturbedClip;
    std::shared_ptr<engine::AudioClip> HideClip;
    engine::Ref<engine::Animator> thisAnimator;
    /// The first renderer on or below the meerkat.
    engine::Ref<engine::Renderer> thisRenderer;
    engine::Ref<brisal::ScanableObject> ThisScannableObject;
    /// Reduze is near the group.
    bool isTriggered = false;
    /// True while the meerkat is down in its hole.
    bool toggle = false;
    float timer = 0.0f;
    float timerEnd = 0.0f;
    float volume = 0.3f;
    /// Reduze made a noise: the meerkat looks at him and stays up while scanned.
    bool madeNoise = false;

    static void Reflect(engine::TypeBuilder<MeerkatInHole_Generic>& t);

    void OnEntered(MeerkatInHole_Generic_Controller* _controller);
    void OnExited(MeerkatInHole_Generic_Controller* _controller);
    void OnNoise(MeerkatInHole_Generic_Controller* _controller);
    /// A meerkat down in its hole comes up, disturbed by the noise (a delayed call).
    void OnNoiseDelay();

protected:
    void Awake() override;
    void Update() override;

private:
    void LookAtReduze(float dt);
    void PopUp(const std::shared_ptr<engine::AudioClip>& clip);
    void Duck();
    void SetScannable(bool value);
    void Sound(const std::shared_ptr<engine::AudioClip>& clip);
};

} // namespace brisal
