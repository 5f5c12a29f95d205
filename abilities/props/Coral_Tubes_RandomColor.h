#pragma once
// Coral props: tube corals that draw a random texture and pull in (with a sound) while Reduze is
// near, and flower corals that draw a random texture and let their animators rest while nobody
// sees them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class MeshRenderer;
class SkinnedMeshRenderer;
class Texture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// A tube coral: closes with a retreat sound when Reduze comes near, opens when he leaves.
class Coral_Tubes_RandomColor : public engine::Behaviour {
    ENGINE_COMPONENT(Coral_Tubes_RandomColor, engine::Behaviour)
public:
    engine::Ref<engine::Animator> ThisController;
    engine::Ref<engine::MeshRenderer> thisRenderer;
    std::vector<std::shared_ptr<engine::Texture>> Textures;
    /// Retreat sounds; one is played at random on each closing.
    std::vector<std::shared_ptr<engine::AudioClip>> CoralRetreatAudio;

    static void Reflect(engine::TypeBuilder<Coral_Tubes_RandomColor>& t);

    void TriggerEnter();
    void TriggerExit();

protected:
    void Start() override;
};

/// A flower coral: its animators run only while its renderer is seen, checked five times a second.
class Coral_Tubes_Flower_RandomColor : public engine::Behaviour {
    ENGINE_COMPONENT(Coral_Tubes_Flower_RandomColor, engine::Behaviour)
public:
    engine::Ref<engine::SkinnedMeshRenderer> thisRenderer;
    std::vector<std::shared_ptr<engine::Texture>> Textures;
    /// Every animator of the object and its children, taken at the first frame.
    std::vector<engine::Ref<engine::Animator>> ThisAnimator;
    /// The animators are switched off (the coral is out of sight).
    bool toggle = false;

    static void Reflect(engine::TypeBuilder<Coral_Tubes_Flower_RandomColor>& t);

    /// The visibility check.
    void SlowUpdate();

protected:
    void Start() override;

private:
    void SetAnimatorsEnabled(bool value);
};

} // namespace brisal
