#pragma once
// Freeing Rovuza in the first region: Reduze's ability scares the blue bird off, the Rovuza figure
// it held falls and is unscrewed, and after seven shots and two narrations (69.3 s from the
// ability) the playable Rovuza takes the figure's place. The end is saved together with
// "RovuzaMainObject" and "finishedTutorial"; loaded freed, the encounter switches its objects to the
// end state and removes itself. The marker re-arms after its time-out; the moment still plays once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Animation;
class Animator;
class AudioClip;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class TutorialController;

class AbilityResult_EncounterRovuza_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityResult_EncounterRovuza_Component, engine::Behaviour)
public:
    /// The region's tutorial: the prompt to use Reduze's abilities (the scene's tutorial when not set).
    engine::Ref<TutorialController> ThisTutorialController;
    /// The seven viewpoints, in the order of the moment.
    engine::Ref<engine::GameObject> StaticCamera0;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> StaticCamera2;
    engine::Ref<engine::GameObject> StaticCamera3;
    engine::Ref<engine::GameObject> StaticCamera4;
    engine::Ref<engine::GameObject> StaticCamera5;
    engine::Ref<engine::GameObject> StaticCamera6;
    /// The bird that holds the figure; its clip "Flap" plays while it flies off.
    engine::Ref<engine::Animation> BlueBird;
    /// The Rovuza figure in the scene ("Fall").
    engine::Ref<engine::Animator> RovuzaPlaceholder;
    /// Where Reduze walks at the start and after the first narration.
    engine::Ref<engine::GameObject> ReduzeLocation0;
    engine::Ref<engine::GameObject> ReduzeLocation1;
    /// The narrations after the fall and when Rovuza takes the figure's place.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// The sound of the figure being unscrewed.
    std::shared_ptr<engine::AudioClip> RovuzaUnscrew;
    /// Switched on and off at the end (and at a load after it).
    std::vector<engine::Ref<engine::GameObject>> ObjectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToDisable;
    CameraController* thisCameraController = nullptr;
    /// The object's own collider, by which the proximity pulse finds it.
    engine::Ref<engine::Collider> thisCollider;
    /// Rovuza is free (saved under the object's key).
    bool isComplete = false;
    /// The moment has started in this life of the object.
    bool hasStarted = false;

    static void Reflect(engine::TypeBuilder<AbilityResult_EncounterRovuza_Component>& t);

    /// Reduze came near: the ability prompt and the HUD shown; he left: the HUD back to normal.
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit();
    /// Reduze's ability took effect: the moment starts (once).
    void OnActivateAbility(engine::Component* _marker);
    /// The playable Rovuza takes the figure's place.
    void ToggleRovuza();
    /// The end state: objects switched, figure and bird gone, Rovuza's buttons shown.
    void OnFinished();

protected:
    void Start() override;

private:
    engine::Routine Encounter();
    engine::Routine BirdFlight();
    void Shot(const engine::Ref<engine::GameObject>& viewpoint, const char* field, bool fade);
};

} // namespace brisal
