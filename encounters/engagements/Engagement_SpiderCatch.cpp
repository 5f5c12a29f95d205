/*
 * Runs a spider chase that ends either with Reduze caught or with the spider trapped for good. The
 * domain component wakes the agent and sets `IsTriggered`; from then on `Update` sends the agent
 * to the waypoint that `CaptureSteps::NextWaypoint` picks. When something meets the spider,
 * `TriggerEnter` reads the trap area's `CorrectArea` at that moment and starts one of two
 * coroutines, with `isCapturing` barring a second one meanwhile. Trapping is saved under the key
 * taken in `Start`, and a later load goes straight to the end state without playing the sequence.
 */
#include "encounters/engagements/Engagement_SpiderCatch.h"

#include "abilities/scan/ScanableObject.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "creature/fabrics/FabricInfo.h"
#include "encounters/engagements/Engagement_SuperSpider.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/guards/Camouflage.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_SpiderCatch)
ENGINE_REGISTER_COMPONENT(Engagement_SpiderCatchArea)
ENGINE_REGISTER_COMPONENT(Engagement_SpiderCorrectAreaTrigger)

namespace {

// The result is a reference, so an unset spot needs a list that outlives the call: the static
// empty one. The staging is then built from no objects.
const std::vector<engine::Ref<engine::GameObject>>& Staging(const Engagment_SuperSpider_Triggers* spot) {
    static const std::vector<engine::Ref<engine::GameObject>> none;
    return spot ? spot->CameraSpots : none;
}

} // namespace

// --- The spider ------------------------------------------------------------------------------------

void Engagement_SpiderCatch::Reflect(engine::TypeBuilder<Engagement_SpiderCatch>& t) {
    // `LateStart` is registered here and also named as a string in `Start`, so a rename has to
    // touch both. The run-time flags and `CurrentSpiderLocation` are not registered.
    ENGINE_FIELD(ReduzeTeleportLocation);
    ENGINE_FIELD(CaptureSpot);
    ENGINE_FIELD(CaptureSpiderSpot);
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_FIELD(SpiderNavMeshAgent);
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(SpiderCaptured);
    ENGINE_FIELD(SpiderLocations);
    ENGINE_FIELD(rotationSpeed);
    ENGINE_FIELD(Captured);
    ENGINE_FIELD(TrappedSpider);
    ENGINE_FIELD(SpiderEncounter);
    ENGINE_FIELD(SpiderStuck);
    ENGINE_FIELD(CorrectAreaCheck);
    ENGINE_FIELD(BothSpiderRenderers);
    ENGINE_FIELD(ThisScanableObject);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(LateStart);
}

void Engagement_SpiderCatch::Start() {
    // Comes first because the load below and the save in `OnFinishedState` both use the key.
    key_ = UniqueID::GetUniqueString(this);
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    Invoke("LateStart", kLateStart);
    // Missing wiring is only logged and play goes on: `Staging` turns an unset spot into an empty
    // list, and `TriggerEnter` treats an unset `CorrectAreaCheck` as being outside the trap area.
    if (!ThisEscapeRoom)
        LogError("field 'ThisEscapeRoom' is not set; a capture leaves Reduze where he was caught");
    if (!CorrectAreaCheck)
        LogError("field 'CorrectAreaCheck' is not set; the spider can only catch, never be trapped");
    if (!CaptureSpot)
        LogError("field 'CaptureSpot' is not set; a capture plays without its staging");
    else
        CaptureSteps::CheckStaging(*this, CaptureSpot->CameraSpots, "CaptureSpot");
    if (!CaptureSpiderSpot)
        LogError("field 'CaptureSpiderSpot' is not set; the trapping plays without its staging");
    else
        CaptureSteps::CheckStaging(*this, CaptureSpiderSpot->CameraSpots, "CaptureSpiderSpot");
    IsComplete = Serializer::OnLoadBool(key_);
    // The end state is rebuilt without `TrapSequence`, so nothing is staged on load.
    // `OnFinishedState` writes the same `true` to the key again.
    if (IsComplete) {
        LogInfo("loaded trapped");
        OnFinishedState();
        SetSpiderFinished();
    }
}

void Engagement_SpiderCatch::Update() {
    const engine::Vector3 reduze = CaptureSteps::ReduzeRoot();
    engine::NavMeshAgent* agent = SpiderNavMeshAgent.Get();
    if (IsTriggered) {
        updateSpiderPosition = false;
        // A destination is sent only when the choice changes, not on each frame. A null choice is
        // stored as well but sends the agent nowhere.
        engine::GameObject* next = CaptureSteps::NextWaypoint(SpiderLocations, CurrentSpiderLocation.Get(), reduze);
        if (next != CurrentSpiderLocation.Get()) {
            CurrentSpiderLocation = next;
            updateSpiderPosition = true;
        }
        if (updateSpiderPosition) {
            updateSpiderPosition = false;
            if (agent && next)
                agent->SetDestination(next->transform()->position());
        }
    }
    // The domain and `SetSpiderFinished` both switch the agent off. Its velocity is then not read,
    // and `isWalking` keeps the value it had.
    if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
        engine::Animator* animator = SpiderAnimator.Get();
        if (engine::VectorMath::Magnitude(agent->velocity()) > 0.0f) {
            isWalking = true;
            if (animator) {
                animator->SetTrigger("Walk");
                animator->speed = 2.0f;
            }
        } else {
            // One animator plays both states, so the doubled walking speed has to be put back to 1
            // when the spider stands.
            isWalking = false;
            if (animator) {
                animator->speed = 1.0f;
                animator->SetTrigger("Observe");
            }
        }
    }
    // Only a standing spider is turned by hand. The step follows frame time: at the default
    // `rotationSpeed` of 0.5, a frame of 0.02 s gives 0.01.
    if (!isWalking && agent)
        CaptureSteps::Face(*agent->transform(), reduze, engine::Time::deltaTime() * rotationSpeed);
}

void Engagement_SpiderCatch::TriggerEnter(engine::GameObject*) {
    // `isCapturing` is needed beside `IsTriggered`, because entering the domain again while a
    // sequence plays sets `IsTriggered` back to true.
    if (!IsTriggered || isCapturing || IsComplete)
        return;
    if (CorrectAreaCheck && CorrectAreaCheck->CorrectArea)
        OnTriggeredSpotSuccess();
    else
        OnTriggeredSpot();
}

void Engagement_SpiderCatch::OnTriggeredSpotSuccess() {
    // The outcome is recorded before the staging starts, so it does not depend on the sequence
    // reaching its end.
    LogInfo("the spider is trapped");
    OnFinishedState();
    StartCoroutine(TrapSequence(CaptureStaging{Staging(CaptureSpiderSpot.Get())}));
}

void Engagement_SpiderCatch::OnTriggeredSpot() {
    // Ends the waypoint choice in `Update` and makes further contacts count for nothing until the
    // domain sets the flag again.
    IsTriggered = false;
    SpiderCapture cast;
    cast.placing = SpiderCapture::Placing::TeleportAndSend;
    cast.closing = Captured.get();
    // Passed by address so that the sequence can change the component's own flag, which then
    // carries over to the next capture; the local `cast` could not hold it.
    cast.closingOnce = &firstTime;
    cast.spider = SpiderAnimator ? SpiderAnimator->gameObject() : nullptr;
    cast.room = ThisEscapeRoom;
    cast.encounter = SpiderEncounter;
    StartCoroutine(CaptureSteps::SpiderCaptureSequence(*this, cast, CaptureStaging{Staging(CaptureSpot.Get())},
                                                       random_, isCapturing));
}

void Engagement_SpiderCatch::OnFinishedState() {
    // Shared by the trapping and the load, so nothing staged belongs here. With `IsComplete` set,
    // both the spider's and the domain's `TriggerEnter` return early.
    IsComplete = true;
    Serializer::OnSave(key_, true);
    CaptureSteps::ActionMusic(false);
    IsTriggered = false;
}

void Engagement_SpiderCatch::SetSpiderFinished() {
    isWalking = false;
    // `TrapSequence` has already hidden the walking spider, but on load no sequence ran, so it is
    // hidden here too.
    if (SpiderAnimator)
        SpiderAnimator->gameObject()->SetActive(false);
    // The trapped spider walks no more, and its blocker is carved where it stands.
    if (SpiderNavMeshAgent)
        SpiderNavMeshAgent->SetEnabled(false);
    CaptureSteps::Show(NavMeshObstacle.Get(), true);
    CaptureSteps::Show(SpiderCaptured.Get(), true);
}

// The staging is taken by value because the coroutine still uses it after its waits, when the
// caller has long returned. The fixed waits add up to 4 + 1 + 0.7 = 5.7 s, followed by the length
// of the remark.
engine::Routine Engagement_SpiderCatch::TrapSequence(CaptureStaging staging) {
    isCapturing = true;
    CaptureSteps::TeleportReduze(ReduzeTeleportLocation.Get());
    CaptureSteps::SendReduze(staging.ReduzeMark());
    CaptureSteps::ForceRunning();
    CaptureSteps::Shot(staging.Opening());
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Small, 1.0f);
    // The staged actor stands in for the walking spider during the shots, so the two are never
    // meant to be seen together.
    if (SpiderAnimator)
        SpiderAnimator->gameObject()->SetActive(false);
    CaptureSteps::Show(staging.Actor(), true);
    CaptureSteps::Trigger(staging.Actor(), "Intimidate");
    CaptureSteps::Play2D(SpiderEncounter);
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Normal, 30.0f);
    co_await engine::WaitForSeconds(4.0f);
    CaptureSteps::Trigger(staging.Actor(), "Pounce");
    CaptureSteps::Shot(staging.Pounce());
    co_await engine::WaitForSeconds(1.0f);
    CaptureSteps::Play2D(SpiderStuck);
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Small, 1.0f);
    co_await engine::WaitForSeconds(0.7f);
    CaptureSteps::ShakeCamera(CaptureSteps::Shake::Big, 1.0f);
    // `Narrate` returns the remark's length in seconds, which keeps the shot until the narration
    // is over.
    co_await engine::WaitForSeconds(CaptureSteps::Narrate(*this, TrappedSpider.get()));
    CaptureSteps::EndShot();
    // No wait lies between hiding the actor and showing the captured spider, so one replaces the
    // other in a single step. `isCapturing` is cleared last, once the final state stands.
    CaptureSteps::Show(staging.Actor(), false);
    SetSpiderFinished();
    isCapturing = false;
    LogInfo("the trapped spider stays");
}

void Engagement_SpiderCatch::LateStart() {
    if (!ThisScanableObject || BothSpiderRenderers.empty())
        return;
    // The scan's reward names the fabric, the catalogue turns that name into a record, and the
    // record's textures go onto the spider. A missing catalogue gives an empty record and so ends
    // in the same error as an unknown name.
    const std::string id = Camouflage::Id(ThisScanableObject->FabricReward);
    const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
    const FabricInfo record = catalogue ? catalogue->OnReturnFabric(id) : FabricInfo{};
    const Fabric* fabric = record.Fabric.Get();
    if (!fabric) {
        LogError("field 'ThisScanableObject': the fabric catalogue holds no '{}'; the spider keeps its look", id);
        return;
    }
    for (const engine::Ref<engine::Renderer>& renderer : BothSpiderRenderers) {
        if (!renderer)
            continue;
        std::vector<std::shared_ptr<engine::Material>> materials = renderer->materials();
        // The fabric goes into slot 1, so the list needs at least two entries. A renderer without
        // that slot is reported and skipped, and the others are still dressed.
        if (materials.size() < 2 || !materials[1]) {
            LogError("field 'BothSpiderRenderers': '{}' has no second material to wear the fabric",
                     renderer->gameObject()->name());
            continue;
        }
        engine::Material& m = *materials[1];
        m.SetTexture("_MainTex", fabric->Albedo);
        m.SetTexture("_BumpMap", fabric->Normal);
        m.SetTexture("_MetallicGlossMap", fabric->Smoothness);
        m.SetFloat("_GlossMapScale", 0.1f);
        // The keywords select the shader variants that read these maps; a variant without them
        // would ignore the textures set above.
        m.EnableKeyword("_NORMALMAP");
        m.EnableKeyword("_METALLICGLOSSMAP");
    }
}

// --- The domain ------------------------------------------------------------------------------------

void Engagement_SpiderCatchArea::Reflect(engine::TypeBuilder<Engagement_SpiderCatchArea>& t) {
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(SpiderNavmesh);
    ENGINE_FIELD(CameraStatic);
    ENGINE_FIELD(MainScript);
    ENGINE_FIELD(EnterSpiderDomain);
    ENGINE_FIELD(CorrectAreaCheck);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(LateStart);
}

void Engagement_SpiderCatchArea::Start() {
    if (!MainScript)
        LogError("field 'MainScript' is not set; the domain starts no chase");
    // Until this call the animator and agent stay as the scene has them. At 1 s it comes well
    // after the 0.2 s of the spider's dressing.
    Invoke("LateStart", kLateStart);
}

void Engagement_SpiderCatchArea::LateStart() {
    Wake(false);
}

// Touches neither the chase flag nor the music; the callers handle those themselves. Either
// reference may be unset.
void Engagement_SpiderCatchArea::Wake(bool awake) {
    if (SpiderAnimator)
        SpiderAnimator->SetEnabled(awake);
    if (SpiderNavmesh)
        SpiderNavmesh->SetEnabled(awake);
}

void Engagement_SpiderCatchArea::TriggerEnter(engine::GameObject*) {
    // A trapped spider stays asleep: its agent would wake inside the blocker that holds it.
    if (!MainScript || MainScript->IsComplete)
        return;
    // The agent is switched on before the chase flag lets `Update` give it a destination.
    Wake(true);
    MainScript->IsTriggered = true;
    LogInfo("Reduze enters the spider's domain");
    // With Reduze already at the trap area the chase runs without music or shot. `enteredDomain`
    // stays false, so the first-entry staging is kept for a later visit.
    if (CorrectAreaCheck && CorrectAreaCheck->CorrectArea)
        return;
    CaptureSteps::ActionMusic(true);
    // On the first staged entry a remark of 5 s holds the shot for 5 s, while a returned length of
    // 0 falls back to `kLaterShot`, 3 s.
    if (!enteredDomain) {
        enteredDomain = true;
        CaptureSteps::StopReduze();
        // A shot of no length would be held for good: without its remark it lasts as a later one.
        const float remark = CaptureSteps::Narrate(*this, EnterSpiderDomain.get());
        CaptureSteps::Shot(CameraStatic.Get(), remark > 0.0f ? remark : kLaterShot);
    } else {
        CaptureSteps::Shot(CameraStatic.Get(), kLaterShot);
    }
}

void Engagement_SpiderCatchArea::TriggerExit(engine::GameObject*) {
    if (!MainScript)
        return;
    // Forgetting the waypoint makes the first choice after the next entry count as a change, so
    // the agent gets a destination even if the same waypoint is picked.
    MainScript->CurrentSpiderLocation = nullptr;
    Wake(false);
    // After a trapping, `OnFinishedState` has already ended the chase and its music, so leaving
    // changes neither.
    if (!MainScript->IsComplete) {
        CaptureSteps::ActionMusic(false);
        MainScript->IsTriggered = false;
    }
}

// --- The trap area ---------------------------------------------------------------------------------

void Engagement_SpiderCorrectAreaTrigger::Reflect(engine::TypeBuilder<Engagement_SpiderCorrectAreaTrigger>& t) {
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Engagement_SpiderCorrectAreaTrigger::TriggerEnter(engine::GameObject*) {
    // A plain flag, not a count: one exit clears it however many entries came before. It is read
    // when the spider is met and when the domain is entered.
    CorrectArea = true;
}

void Engagement_SpiderCorrectAreaTrigger::TriggerExit(engine::GameObject*) {
    CorrectArea = false;
}

} // namespace brisal
