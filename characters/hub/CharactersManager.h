#pragma once
// The hub of the two player characters, one component on the persistent root, reached through
// Instance. So far it only saves the player's location; the rest of the hub comes later.

#include "characters/camera/E_CameraStates.h"
#include "characters/hub/E_CharacterStates.h"
#include "characters/hub/E_RovuzaCharacterStates.h"
#include "characters/movement/E_ControlScheme.h"
#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class AudioClip;
class Camera;
class ParticleSystem;
} // namespace engine

namespace brisal {

class ReduzeLocations;
class RovuzaLocations;
class SaveFeedback;

class CharactersManager : public engine::Behaviour {
    ENGINE_COMPONENT(CharactersManager, engine::Behaviour)
public:
    /// The registered hub: the first one created; later ones never replace it.
    static engine::SingletonRef<CharactersManager> Instance;

    /// Reduze's anchors, on his body object; its world pose is the saved player location.
    engine::Ref<ReduzeLocations> ReduzeLocation;
    /// The save indicator; activating its object shows it.
    engine::Ref<SaveFeedback> ThisSaveFeedBack;

    /// Fields "ReduzeLocation", "ThisSaveFeedBack"; handler "OnSavePlayerLocation".
    static void Reflect(engine::TypeBuilder<CharactersManager>& t);

    /// Saves Reduze's world position as "PlayerLocation" and its Euler angles in degrees as
    /// "PlayerRotation", and shows the save indicator. Does nothing while Reduze flies.
    void OnSavePlayerLocation();
    /// True while Reduze flies (the movement controller's flight flag).
    bool OnIsFlying() const;

    /// Reduze's state and Rovuza's.
    E_CharacterStates CurrentCharacterState = E_CharacterStates::Idle;
    E_RovuzaCharacterStates CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    /// Reduze has been rescued in the Jungle ("savedReduze").
    bool SavedReduze = false;
    /// Reduze's own sounds are off while he is built or teleported.
    bool DisableReduzeSFX = false;
    /// Click-to-move feedback: the effect and sound of a walkable and of a refused click.
    engine::Ref<engine::ParticleSystem> PositiveMovementEffect;
    engine::Ref<engine::ParticleSystem> NegativeMovementEffect;
    std::shared_ptr<engine::AudioClip> PositiveMovementSFX;
    std::shared_ptr<engine::AudioClip> NegativeMovementSFX;

    // Operations of the abilities, flight and run mode that movement and the cinematic lock call.
    // So far they do nothing; the abilities complete them.
    /// Starts or ends flying.
    void OnToggleFly();
    /// Flips run mode.
    void ToggleRunning();
    /// Enables or disables the fly buttons (the landing check while flying).
    void OnEnableFlyButton();
    void OnDisableFlyButton();
    /// Toggles Rovuza's big light.
    void OnBigLight();
    /// The ability watchdog ran out: ends a pending ability through the movement controller.
    void LocationNotFound();

    // Read by the sound, subtitles and tutorial prompts.
    /// The input scheme; only the controls option writes it.
    E_ControlScheme CurrentControlScheme = E_ControlScheme::Mouse;
    /// Reduze is in an escape room (set by its lighting volumes); the region ambience falls silent.
    bool InEscapeRoom = false;
    /// Seconds since the idle narration timer was restarted.
    float timer = 0.0f;
    /// Seconds at which the next idle narration is due.
    float timerEnd = 0.0f;
    /// Subtitles ended: when the next idle narration is less than 30 s away, it is pushed 30 to 60 s back.
    void OnResetGeneralNarrationTimer();

    // Used by the game flow's level loading.
    /// Common parent of Reduze and Rovuza; placed at each region load.
    engine::Ref<engine::GameObject> CharacterHolder;
    /// Rovuza's anchors.
    engine::Ref<RovuzaLocations> RovuzaLocation;
    /// Reduze is in a dark place (darkness volumes); the level loader clears it.
    bool InDarkPlace = false;
    /// Reduze is held by a capturing plant; the level loader clears it.
    bool IsCaptured = false;
    /// The gameplay camera's mode.
    E_CameraStates CurrentCameraState = E_CameraStates::Idle;
    /// The main camera, read by the loading screen.
    engine::Ref<engine::Camera> MainCamera;
    /// Culling masks of the main camera: the normal view; the view without Reduze and Rovuza.
    int CameraNormal = -1;
    int CameraHideReduzeRovuza = -1;
    /// Loaded from "finishedTutorial" by the new-game restore.
    bool finishedTutorial = false;
    /// Places the characters at the saved location, or at the scene's "StartingLocation" when none
    /// is saved (then saves it).
    void OnPlayerPosition();
    /// Restores Rovuza and the HUD from the saved flags and shows Reduze.
    void OnStartNewGame();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
