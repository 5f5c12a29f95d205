#pragma once
// The Desert's moon: it hangs high above four magnets and glides to hover above the middle of those
// switched on by completed magnet machines. With all four on, the energy ring sinks and its
// obstacles go; when the Desert's power chain is connected the moon descends into its socket
// (saved), turns red, the spiders panic, the hatch opens and Reduze runs out: the Desert ends.

#include "core/common/E_CameraStates.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonRef.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;


/// One magnet's switch in the scene data (true or false); reads and writes as a bool.
struct MagnetFlag {
    bool on = false;
    MagnetFlag() = default;
    MagnetFlag(bool value) : on(value) {} // NOLINT: stands for the bool it holds
    operator bool() const { return on; }  // NOLINT
    static bool FromJson(const nlohmann::json& json, MagnetFlag& out, std::string& error);
};

class MoonPositioner_Manager : public engine::Behaviour {
    ENGINE_COMPONENT(MoonPositioner_Manager, engine::Behaviour)
public:
    static engine::SingletonRef<MoonPositioner_Manager> Instance;

    /// Hover heights (absolute world heights) of the moon and its look-at point over the magnets.
    static constexpr float kHoverHeight = 400.0f;
    static constexpr float kLookatHeight = 40.0f;
    /// The look-at point's drop below the socket in the final place.
    static constexpr float kSocketLookatDrop = 10.0f;

    /// The moon's socket: its final position.
    engine::Ref<engine::GameObject> MoonEndLocation;
    /// The final descent has begun (or was completed before this load).
    bool finalMoonLocation = false;
    /// The moon and the point it faces.
    engine::Ref<engine::GameObject> Moon;
    engine::Ref<engine::GameObject> MoonLookat;
    /// The moon's surface; its "_EmissionColor" turns red in the finale.
    engine::Ref<engine::Renderer> MoonSurface;
    /// Shown when the hatch opens; the obstacle at the hatch, hidden then.
    engine::Ref<engine::GameObject> Moth;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Sounds, each played only when set.
    std::shared_ptr<engine::AudioClip> EnergyRingLower;
    std::shared_ptr<engine::AudioClip> MoonMove;
    std::shared_ptr<engine::AudioClip> MoonInserted;
    std::shared_ptr<engine::AudioClip> MoonHitFloor;
    std::shared_ptr<engine::AudioClip> MoonTurnRed;
    std::shared_ptr<engine::AudioClip> ScaryMoment;
    std::shared_ptr<engine::AudioClip> OpenHatch;
    /// The moth's looping sound, switched on at the hatch.
    engine::Ref<engine::GameObject> MothFlyAudioLoop;
    /// Easing and seconds of every glide.
    engine::AnimationCurve movementCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float moveTime = 10.0f;
    /// Per magnet: its head (faces the moon), its frame (turns about the vertical towards the moon)
    /// and its particles (shown once on).
    std::vector<engine::Ref<engine::GameObject>> Magnets;
    std::vector<engine::Ref<engine::GameObject>> MagnetsFrames;
    std::vector<engine::Ref<engine::GameObject>> MagnetsParticles;
    /// The energy ring (trigger "GoDown") and the obstacles that close it.
    std::vector<engine::Ref<engine::Animator>> EnergyRing;
    std::vector<engine::Ref<engine::GameObject>> NavMeshObstaclesRing;
    /// The finale's panicking spiders.
    engine::Ref<engine::GameObject> SpiderParent;
    std::vector<engine::Ref<engine::Animator>> SpiderAnimators;
    /// The exit hatch (trigger "Open") and where Reduze runs to at the end.
    engine::Ref<engine::Animator> ExitHatch;
    engine::Ref<engine::GameObject> ReduzePositionExitHatch;
    /// One entry per magnet, written by the completed magnet machines.
    std::vector<MagnetFlag> MagnetsActive;
    /// Camera shots.
    engine::Ref<engine::GameObject> CameraLocation_Moon;
    engine::Ref<engine::GameObject> CameraLocation_EnergyRing;
    engine::Ref<engine::GameObject> CameraLocation_WhereToGoNowRingIsGone;
    engine::Ref<engine::GameObject> CameraLocation_FinalMoon;
    engine::Ref<engine::GameObject> CameraLocation_PanicLocations;
    engine::Ref<engine::GameObject> CameraLocation_WorldOnFire;
    engine::Ref<engine::GameObject> CameraLocation_DesertExit;
    /// A glide is running, and its progress 0 to 1.
    bool moving = false;
    float currentMoveTween = 0.0f;
    /// Start and end of the glide for the moon and its look-at point.
    engine::Vector3 oldPosition{0, 0, 0};
    engine::Vector3 newPosition{0, 0, 0};
    engine::Vector3 oldLookatPosition{0, 0, 0};
    engine::Vector3 newLookatPosition{0, 0, 0};
    /// Saved: the final descent has begun.
    bool isComplete = false;
    /// Narrations after the first to fourth magnet, at the final descent, as the moon turns red
    /// and at the hatch. The last two time the finale.
    std::shared_ptr<AudioFileObjectClass> AudioObject1;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    std::shared_ptr<AudioFileObjectClass> AudioObject3;
    std::shared_ptr<AudioFileObjectClass> AudioObject4;
    std::shared_ptr<AudioFileObjectClass> AudioMoonSocket;
    std::shared_ptr<AudioFileObjectClass> AudioMoonSocket2;
    std::shared_ptr<AudioFileObjectClass> AudioMoonSocket3;

    /// A magnet machine has just completed: the moon glides to its new place.
    void OnUpdateMoonLocation();
    /// The Desert's power chain is connected (live, or at load when connected before).
    void OnFinalMoonLocation();

    /// The Desert ends once, by whichever of its two endings starts first: this finale (from the
    /// power chain) or the way out through the moon (its exit volume). The exit volume asks first,
    /// and once it has claimed the end the finale stays off.
    bool FinaleBegun() const { return finaleBegun_; }
    void OnLeaveThroughTheMoon();

    /// Steps called by name after a delay.
    void CheckStatus();
    void DelayAnimation();
    void PauseForAnimation();
    void ShowWhereToGoNow();
    void PauseForFinalAnimation();
    /// The end state at load: the moon above its socket.
    void Oncompleted();
    /// The finale, from the red moon to the next level.
    engine::Routine FinalDesertAnimation();

    /// The number of true entries of MagnetsActive.
    int ActiveMagnets() const;

    static void Reflect(engine::TypeBuilder<MoonPositioner_Manager>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The moon's and the look-at point's target over the active magnets (where they are with none);
    /// shows the active magnets' particles. Returns the number of active magnets.
    int ComputeTarget();
    void Face();
    void Shot(engine::GameObject* shot, const char* field, E_CameraTransitions transition);
    void EndShot();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const;
    void Narrate(const std::shared_ptr<AudioFileObjectClass>& narration) const;
    /// The clip length of a narration the finale is timed by; 0 (and an error) when missing.
    float TimingLength(const std::shared_ptr<AudioFileObjectClass>& narration, const char* field) const;
    void LowerRing();
    CameraController* Camera() const;

    bool finaleStarted_ = false;
    bool finaleBegun_ = false;
    bool leftThroughTheMoon_ = false;
};

} // namespace brisal
