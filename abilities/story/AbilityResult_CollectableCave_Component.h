#pragma once
// Caves woken by Rovuza's light: each firing of the big-light marker makes the cave glow for 2 s
// (narrating when it was dark), then it holds 5 s and fades out. The first glow ever grants the
// cave's reward and is saved; a cave loads dark but complete, so its reward comes once.
// The tutorial cave also drives the tutorial's Rovuza prompt and narrates only on its first glow
// in each life of the object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class TutorialController;

class AbilityResult_CollectableCave_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityResult_CollectableCave_Component, engine::Behaviour)
public:
    /// The cave's narration (optional).
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// The name handed to the cave reward.
    std::string CollectableCaveName;
    /// The glowing material and its glow colour.
    std::shared_ptr<engine::Material> material;
    engine::Color emissionColor{1, 1, 1, 1};
    /// The intensity the glow rises towards, and the present one.
    float lightIntensity = 2.0f;
    float currentIntensity = 0.0f;
    /// The glow is rising.
    bool active = false;
    /// Seconds of rising after a firing.
    float activeTime = 2.0f;
    float currentActiveTime = 0.0f;
    /// Seconds the glow holds before it fades.
    float delayDeactivation = 5.0f;
    float currentDelay = 0.0f;
    /// The glow is held or fading.
    bool deactivate = false;
    /// The reward has been granted (saved under the object's key).
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<AbilityResult_CollectableCave_Component>& t);

    /// The big light reached the cave.
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
    void Update() override;

    /// Narrates when dark (and `narrate`), then starts the glow.
    void Wake(bool narrate);

private:
    void ApplyGlow(float intensity);
};

class AbilityResult_CollectableCaveTutorial_Component : public AbilityResult_CollectableCave_Component {
    ENGINE_COMPONENT(AbilityResult_CollectableCaveTutorial_Component, AbilityResult_CollectableCave_Component)
public:
    /// The tutorial whose Rovuza prompt this cave shows and hides (optional: the scene's tutorial
    /// when not set).
    engine::Ref<TutorialController> ThisTutorialController;
    /// The narration has played in this life of the object.
    bool hasPlayed = false;

    static void Reflect(engine::TypeBuilder<AbilityResult_CollectableCaveTutorial_Component>& t);

    /// The prompt goes, then the cave wakes as any cave does.
    void OnActivateAbility(engine::Component* _marker);
    /// Reduze came near: the prompt to use Rovuza's abilities.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
