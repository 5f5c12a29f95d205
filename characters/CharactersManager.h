#pragma once
// The hub of the two player characters, one component on the persistent root, reached through
// Instance. So far it only saves the player's location; the rest of the hub comes later.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace brisal {

class SaveFeedback;

class CharactersManager : public engine::Behaviour {
    ENGINE_COMPONENT(CharactersManager, engine::Behaviour)
public:
    /// The registered hub: the first one created; later ones never replace it.
    static engine::Ref<CharactersManager> Instance;

    /// Reduze's body object (it carries Reduze's anchors); its world pose is the saved player location.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// The save indicator; activating its object shows it.
    engine::Ref<SaveFeedback> ThisSaveFeedBack;
    /// Reduze is flying. Stands in for the movement controller's flight flag until that controller exists.
    bool ReduzeFlying = false;

    /// Fields "ReduzeLocation", "ThisSaveFeedBack"; handler "OnSavePlayerLocation".
    static void Reflect(engine::TypeBuilder<CharactersManager>& t);

    /// Saves Reduze's world position as "PlayerLocation" and its Euler angles in degrees as
    /// "PlayerRotation", and shows the save indicator. Does nothing while Reduze flies.
    void OnSavePlayerLocation();
    /// True while Reduze flies.
    bool OnIsFlying() const { return ReduzeFlying; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
