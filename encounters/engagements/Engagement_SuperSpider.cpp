/*
 * Lets a spider follow Reduze from waypoint to waypoint while he is inside its watch, and tests
 * his camouflage when he reaches a spot. A spot's `TriggerEnter` calls its own `Report`, which
 * hands fabric, capture flag and camera list to the controller's `OnTriggeredSpot`. The controller
 * describes how a capture would place Reduze, and the shared `SpotTest` decides between silence, a
 * remark and the capture sequence. Both controllers run the same templates, `Watch` and
 * `SpotTest`, and differ in what they pass in. `isCapturing` keeps captures from overlapping.
 */
#include "encounters/engagements/Engagement_SuperSpider.h"

#include "abilities/scan/ScanableObject.h"
#include "core/sound/AudioFileObjectClass.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/guards/Camouflage.h"
#include "puzzles/rides/Lift_Controller.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_SuperSpider)
ENGINE_REGISTER_COMPONENT(Engagement_SuperSpiderDesert)
ENGINE_REGISTER_COMPONENT(SuperSpiderSpot)
ENGINE_REGISTER_COMPONENT(Engagment_SuperSpider_Triggers)
ENGINE_REGISTER_COMPONENT(Engagement_SpiderCatch_Triggers)
ENGINE_REGISTER_COMPONENT(Engagement_SuperSpiderDesert_Triggers)

namespace {

// The two watches share their fields by name; these run on either.

/// Seconds after a walk starts before its end is watched for, and the distance that ends it.
constexpr float kWalkWatchDelay = 0.5f;
constexpr float kArrivedDistance = 0.5f;

// The templates reach the members by name, so both controllers must keep the same spelling or the
// build fails. The walk timer and the random source come in as arguments instead.
template <class Spider>
void ReportWatchWiring(const Spider& spider) {
    if (!spider.ThisEscapeRoom)
        spider.LogError("field 'ThisEscapeRoom' is not set; a capture leaves Reduze where he was caught");
    if (!spider.SpiderNavMeshAgent)
        spider.LogError("field 'SpiderNavMeshAgent' is not set; the spider does not walk or turn");
    if (spider.SpiderAttack.empty())
        spider.LogError("field 'SpiderAttack' lists no remark; a capture opens without one");
}

template <class Spider>
void Watch(Spider& spider, float& walkWatch) {
    // Outside the watch everything below stands still, the walk timer included. A walk cut short
    // by leaving is therefore still marked as walking at the next entry and is finished then.
    if (!spider.isTriggered)
        return;
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 reduze = CaptureSteps::ReduzeRoot();
    spider.updateSpiderPosition = false;
    engine::GameObject* next =
        CaptureSteps::NextWaypoint(spider.SpiderLocations, spider.CurrentSpiderLocation.Get(), reduze);
    // Orders are given only when the choice changes, so neither the destination nor the `Walk`
    // trigger is repeated on each frame.
    if (next != spider.CurrentSpiderLocation.Get()) {
        spider.CurrentSpiderLocation = next;
        spider.updateSpiderPosition = true;
    }
    engine::NavMeshAgent* agent = spider.SpiderNavMeshAgent.Get();
    if (spider.updateSpiderPosition) {
        spider.updateSpiderPosition = false;
        if (agent && next)
            agent->SetDestination(next->transform()->position());
        if (spider.SpiderAnimator)
            spider.SpiderAnimator->SetTrigger("Walk");
        spider.isWalking = true;
        // A new target during a walk restarts the delay, so the arrival test below waits its half
        // second again.
        walkWatch = 0.0f;
    }
    // While walking, the turning is left to the agent; only a standing spider is turned towards
    // Reduze.
    if (!spider.isWalking && agent)
        CaptureSteps::Face(*agent->transform(), reduze, dt * spider.rotationSpeed);
    if (spider.isWalking) {
        walkWatch += dt;
        // The delay keeps a distance read before the new path is ready from ending the walk at
        // once. With 0.4 left, a walk 0.3 s old goes on and one 0.52 s old ends. Without an agent
        // the timer alone ends it.
        if (walkWatch > kWalkWatchDelay && (!agent || agent->remainingDistance() < kArrivedDistance)) {
            if (spider.SpiderAnimator)
                spider.SpiderAnimator->SetTrigger("Observe");
            spider.isWalking = false;
        }
    }
}

// The spot test's four outcomes; `remarks` false for the desert, which speaks none.
template <class Spider>
void SpotTest(Spider& spider, E_AllFabrics fabric, bool capture,
              const std::vector<engine::Ref<engine::GameObject>>& cameraShots,
              const AudioFileObjectClass* positive, const AudioFileObjectClass* negative, SpiderCapture cast,
              engine::Random& random) {
    if (spider.isCapturing)
        return; // one capture at a time: a spot reached during one waits for the next visit
    // Camouflage is tested once, on reaching the spot; a change of fabric afterwards does not
    // alter the outcome.
    const bool camouflaged = CaptureSteps::Camouflaged(fabric);
    if (camouflaged) {
        spider.LogInfo("Reduze passes the {} spot camouflaged in {}", capture ? "capture" : "feedback",
                       Camouflage::Id(fabric));
        // A camouflaged Reduze hears the positive remark at a feedback spot, but passes a capture
        // spot without a word. A null remark makes the feedback spot silent as well.
        if (!capture && positive)
            CaptureSteps::Narrate(spider, positive);
        return;
    }
    if (!capture) {
        spider.LogInfo("Reduze is not camouflaged in {} at a feedback spot", Camouflage::Id(fabric));
        if (negative)
            CaptureSteps::Narrate(spider, negative);
        return;
    }
    spider.LogInfo("Reduze is not camouflaged in {} at a capture spot", Camouflage::Id(fabric));
    // The caller has already set the placing and whatever belongs to it, such as a lift or closing
    // remark. Only what both spiders have in common is filled in here.
    cast.room = spider.ThisEscapeRoom;
    cast.spider = spider.SpiderAnimator ? spider.SpiderAnimator->gameObject() : nullptr;
    cast.encounter = spider.SpiderEncounter;
    // Points at the component's own list, so that list must stay in place while the sequence runs.
    cast.attacks = &spider.SpiderAttack;
    // The sequence gets `isCapturing` itself, and the test at the top of this function relies on
    // it being kept up to date there.
    spider.StartCoroutine(CaptureSteps::SpiderCaptureSequence(spider, cast, CaptureStaging{cameraShots}, random,
                                                              spider.isCapturing));
}


} // namespace

// --- The Pink Hills super spider ----------------------------------------------------------------

void Engagement_SuperSpider::Reflect(engine::TypeBuilder<Engagement_SuperSpider>& t) {
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_FIELD(CaptureLift);
    ENGINE_FIELD(SpiderNavMeshAgent);
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(SpiderLocations);
    ENGINE_FIELD(rotationSpeed);
    ENGINE_FIELD(PositiveFeedback);
    ENGINE_FIELD(NegativeFeedback);
    ENGINE_FIELD(Captured);
    ENGINE_FIELD(SpiderAttack);
    ENGINE_FIELD(SpiderEncounter);
    // Read in `TriggerExit`, where it keeps the action music going; the code below does not set
    // it.
    ENGINE_FIELD(isSuccess);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Engagement_SuperSpider::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    ReportWatchWiring(*this);
    if (!CaptureLift)
        LogError("field 'CaptureLift' is not set; a capture leaves the lift where it is");
    // Starting from the first waypoint means no walk is ordered until `NextWaypoint` picks a
    // different one.
    if (SpiderLocations.empty())
        LogError("field 'SpiderLocations' lists no waypoint; the spider stays where it stands");
    else
        CurrentSpiderLocation = SpiderLocations.front();
}

void Engagement_SuperSpider::Update() {
    Watch(*this, walkWatch_);
}

void Engagement_SuperSpider::TriggerEnter(engine::GameObject*) {
    // Only opens the gate: `Watch` begins to choose waypoints at the next `Update`.
    isTriggered = true;
    CaptureSteps::ActionMusic(true);
}

void Engagement_SuperSpider::TriggerExit(engine::GameObject*) {
    isTriggered = false;
    // The chase to the escape bird runs on beyond the watch with its music.
    if (!isSuccess)
        CaptureSteps::ActionMusic(false);
}

void Engagement_SuperSpider::OnTriggeredSpot(E_AllFabrics _fabric, bool _capture,
                                             const std::vector<engine::Ref<engine::GameObject>>& _cameraShots) {
    // This spider brings Reduze down by lift, so the lift travels with the cast. `closing` is a
    // plain pointer, and the component's `Captured` field is what keeps the remark alive
    // meanwhile.
    SpiderCapture cast;
    cast.placing = SpiderCapture::Placing::LiftDownAndSend;
    cast.lift = CaptureLift;
    cast.closing = Captured.get();
    SpotTest(*this, _fabric, _capture, _cameraShots, PositiveFeedback.get(), NegativeFeedback.get(), cast,
             random_);
}

// --- The desert spider -----------------------------------------------------------------------------

void Engagement_SuperSpiderDesert::Reflect(engine::TypeBuilder<Engagement_SuperSpiderDesert>& t) {
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_FIELD(SpiderNavMeshAgent);
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(SpiderLocations);
    ENGINE_FIELD(rotationSpeed);
    ENGINE_FIELD(SpiderAttack);
    ENGINE_FIELD(SpiderEncounter);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Engagement_SuperSpiderDesert::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    ReportWatchWiring(*this);
    // An index needs a list one longer than itself: index 2, for example, would need three
    // waypoints. With fewer, `CurrentSpiderLocation` stays unset, so the first waypoint picked
    // counts as a change and the spider walks to it.
    if (SpiderLocations.size() <= kFirstTarget)
        LogError("field 'SpiderLocations' lists {} waypoints, fewer than {}; the watch starts from none",
                 SpiderLocations.size(), kFirstTarget + 1);
    else
        CurrentSpiderLocation = SpiderLocations[kFirstTarget];
}

void Engagement_SuperSpiderDesert::Update() {
    Watch(*this, walkWatch_);
}

void Engagement_SuperSpiderDesert::TriggerEnter(engine::GameObject*) {
    isTriggered = true;
    CaptureSteps::ActionMusic(true);
}

void Engagement_SuperSpiderDesert::TriggerExit(engine::GameObject*) {
    // No success flag is consulted here, so leaving this watch ends the music in each case.
    isTriggered = false;
    CaptureSteps::ActionMusic(false);
}

void Engagement_SuperSpiderDesert::OnTriggeredSpot(
    E_AllFabrics _fabric, bool _capture, const std::vector<engine::Ref<engine::GameObject>>& _cameraShots) {
    // Reduze is teleported, with neither lift nor closing remark. The two null remarks make the
    // desert's feedback spots silent; they only leave a log entry.
    SpiderCapture cast;
    cast.placing = SpiderCapture::Placing::Teleport;
    SpotTest(*this, _fabric, _capture, _cameraShots, nullptr, nullptr, cast, random_);
}

// --- The spots -----------------------------------------------------------------------------------

void SuperSpiderSpot::Reflect(engine::TypeBuilder<SuperSpiderSpot>& t) {
    // What the three kinds of spot have in common is registered here; each kind adds only its own
    // `ThisController`.
    ENGINE_FIELD(fabricRequired);
    ENGINE_FIELD(CameraSpots);
    ENGINE_FIELD(Capture);
    ENGINE_HANDLER(TriggerEnter);
}

void SuperSpiderSpot::Start() {
    if (ignoresRaycast_)
        gameObject()->SetLayer(layers::kIgnoreRaycast);
    // Only a spot the pulse can reach must be wired to an engagement: the spider catch keeps two
    // spots without a collider for their staging alone.
    if (GetComponent<engine::Collider>()) {
        if (!HasController())
            LogError("field 'ThisController' is not set; reaching the spot does nothing");
        if (!fabricRequired)
            LogError("field 'fabricRequired' is not set; reaching the spot does nothing");
    }
    // Checked with or without a collider, because a spot kept only for its staging still supplies
    // the camera list.
    if (Capture)
        CaptureSteps::CheckStaging(*this, CameraSpots, "CameraSpots");
}

void SuperSpiderSpot::TriggerEnter(engine::GameObject*) {
    // `Report` uses `ThisController` without a test of its own, so this check has to come before
    // each call.
    if (HasController() && fabricRequired)
        Report(fabricRequired->FabricReward);
}

void Engagment_SuperSpider_Triggers::Reflect(engine::TypeBuilder<Engagment_SuperSpider_Triggers>& t) {
    ENGINE_FIELD(ThisController);
}

// Each kind of spot has its own `ThisController` field, which is why this forwarding is written
// once per kind although the bodies read alike.
void Engagment_SuperSpider_Triggers::Report(E_AllFabrics fabric) {
    ThisController->OnTriggeredSpot(fabric, Capture, CameraSpots);
}

void Engagement_SpiderCatch_Triggers::Reflect(engine::TypeBuilder<Engagement_SpiderCatch_Triggers>& t) {
    ENGINE_FIELD(ThisController);
}

void Engagement_SpiderCatch_Triggers::Report(E_AllFabrics fabric) {
    ThisController->OnTriggeredSpot(fabric, Capture, CameraSpots);
}

void Engagement_SuperSpiderDesert_Triggers::Reflect(engine::TypeBuilder<Engagement_SuperSpiderDesert_Triggers>& t) {
    ENGINE_FIELD(ThisController);
}

// The capture flag and camera list pass through unchanged; whether they are used is decided in
// `SpotTest`, after the camouflage test.
void Engagement_SuperSpiderDesert_Triggers::Report(E_AllFabrics fabric) {
    ThisController->OnTriggeredSpot(fabric, Capture, CameraSpots);
}

} // namespace brisal
