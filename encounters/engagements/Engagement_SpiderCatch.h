#pragma once
// The spider catch: inside its domain a spider follows Reduze from waypoint to waypoint. Met while
// Reduze stands in the trap area, the spider is trapped for good (saved under the spider catch's
// own key); met anywhere else it catches him and he wakes in the escape room. The domain
// (`Engagement_SpiderCatchArea`) starts and stops the chase; the trap area
// (`Engagement_SpiderCorrectAreaTrigger`) knows while Reduze is near it.

#include "encounters/engagements/CaptureSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class Engagement_SpiderCorrectAreaTrigger;
class Engagment_SuperSpider_Triggers;
class Puzzle_EscapeRoom;
class ScanableObject;

class Engagement_SpiderCatch : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_SpiderCatch, engine::Behaviour)
public:
    /// Seconds from the first frame to the spider's dressing.
    static constexpr float kLateStart = 0.2f;

    /// Where Reduze is put when the spider is trapped.
    engine::Ref<engine::GameObject> ReduzeTeleportLocation;
    /// Held for their staging lists: Reduze's capture, and the spider's trapping.
    engine::Ref<Engagment_SuperSpider_Triggers> CaptureSpot;
    engine::Ref<Engagment_SuperSpider_Triggers> CaptureSpiderSpot;
    engine::Ref<Puzzle_EscapeRoom> ThisEscapeRoom;
    engine::Ref<engine::NavMeshAgent> SpiderNavMeshAgent;
    /// Its object is the walking spider that is seen.
    engine::Ref<engine::Animator> SpiderAnimator;
    /// Shown once the spider is trapped.
    engine::Ref<engine::GameObject> NavMeshObstacle;
    engine::Ref<engine::GameObject> SpiderCaptured;
    std::vector<engine::Ref<engine::GameObject>> SpiderLocations;
    engine::Ref<engine::GameObject> CurrentSpiderLocation;
    bool updateSpiderPosition = false;
    float rotationSpeed = 0.5f;
    std::shared_ptr<AudioFileObjectClass> Captured;
    std::shared_ptr<AudioFileObjectClass> TrappedSpider;
    /// The spider is trapped; saved.
    bool IsComplete = false;
    /// The chase runs (set by the domain).
    bool IsTriggered = false;
    std::shared_ptr<engine::AudioClip> SpiderEncounter;
    std::shared_ptr<engine::AudioClip> SpiderStuck;
    engine::Ref<Engagement_SpiderCorrectAreaTrigger> CorrectAreaCheck;
    bool isWalking = false;
    /// The `Captured` remark has not been spoken yet.
    bool firstTime = true;
    /// The spider's meshes that wear the fabric its scan gives.
    std::vector<engine::Ref<engine::Renderer>> BothSpiderRenderers;
    engine::Ref<ScanableObject> ThisScanableObject;
    /// A capture or the trapping plays.
    bool isCapturing = false;

    static void Reflect(engine::TypeBuilder<Engagement_SpiderCatch>& t);
    void TriggerEnter(engine::GameObject* other);
    /// Met in the trap area: trapped and saved, then the trap sequence.
    void OnTriggeredSpotSuccess();
    /// Met anywhere else: the capture.
    void OnTriggeredSpot();
    /// Trapped: saved, the chase and its music over.
    void OnFinishedState();
    /// The trapped spider shown in place of the walking one.
    void SetSpiderFinished();
    /// Dresses the spider in its fabric.
    void LateStart();
    /// The key the outcome is saved under, taken when the spider catch is made.
    const std::string& SaveKey() const { return key_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine TrapSequence(CaptureStaging staging);
    /// The key is taken before the spider ever walks: the spider catch's object is the walking
    /// spider, and a key taken where it was met would not be found at the next load.
    std::string key_;
    engine::Random random_;
};

class Engagement_SpiderCatchArea : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_SpiderCatchArea, engine::Behaviour)
public:
    /// Seconds from the first frame to the spider being put to rest.
    static constexpr float kLateStart = 1.0f;
    /// Seconds of the shot on entries after the first.
    static constexpr float kLaterShot = 3.0f;

    engine::Ref<engine::Animator> SpiderAnimator;
    engine::Ref<engine::NavMeshAgent> SpiderNavmesh;
    engine::Ref<engine::GameObject> CameraStatic;
    engine::Ref<Engagement_SpiderCatch> MainScript;
    std::shared_ptr<AudioFileObjectClass> EnterSpiderDomain;
    bool enteredDomain = false;
    engine::Ref<Engagement_SpiderCorrectAreaTrigger> CorrectAreaCheck;

    static void Reflect(engine::TypeBuilder<Engagement_SpiderCatchArea>& t);
    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
    /// The spider rests (animator and agent off) until Reduze enters.
    void LateStart();

protected:
    void Start() override;

private:
    void Wake(bool awake);
};

class Engagement_SpiderCorrectAreaTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_SpiderCorrectAreaTrigger, engine::Behaviour)
public:
    /// Reduze is near the trap area.
    bool CorrectArea = false;

    static void Reflect(engine::TypeBuilder<Engagement_SpiderCorrectAreaTrigger>& t);
    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
};

} // namespace brisal
