/*
 * Runs an encounter in two phases divided by isComplete. At first Update fires random animator
 * triggers for the spider and the eagle, each on its own timer. OnActivateObject ends that phase:
 * it starts the camera shot, the narration and the rock's animation, swaps the two spider objects,
 * saves the outcome and schedules PlayAudio, TakeFlight and ClearSpider. On a later load Start
 * finds the saved flag and destroys the object instead.
 */
#include "encounters/spider/SpiderFighting.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/props/MoveForward.h"
#include "characters/camera/CameraController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SpiderFighting)

namespace {

CameraController* MainCameraController() {
    engine::Camera* main = engine::Camera::main();
    return main ? main->GetComponent<CameraController>() : nullptr;
}

} // namespace

void SpiderFighting::Reflect(engine::TypeBuilder<SpiderFighting>& t) {
    ENGINE_FIELD(SavingEagle);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStaticLocation2);
    ENGINE_FIELD(SpiderFightingVisual);
    ENGINE_FIELD(SpiderAnimator);
    ENGINE_FIELD(NavMeshSpider);
    ENGINE_FIELD(NavMeshSpiderGoto);
    ENGINE_FIELD(ReduzeScaredObject);
    ENGINE_FIELD(PushRock);
    ENGINE_FIELD(PushRockAudio);
    ENGINE_FIELD(EagleAnimator);
    ENGINE_FIELD(MaxRandomSwitchSpider);
    ENGINE_FIELD(MaxRandomSwitchEagle);
    ENGINE_HANDLER(OnActivateObject);
    // This handler and the two below are also called by name through Invoke in OnActivateObject,
    // so renaming one means changing its string there too.
    ENGINE_HANDLER(PlayAudio);
    ENGINE_HANDLER(TakeFlight);
    ENGINE_HANDLER(ClearSpider);
}

// The eagle was saved before this load: the stand, its rock and its creatures are gone.
void SpiderFighting::Start() {
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        engine::Destroy(gameObject());
        return;
    }
    // A low bound is reported but does not stop the encounter, since Interval falls back to
    // kMinSwitch. When both are low, the message names the spider's field.
    if (MaxRandomSwitchSpider < kMinSwitch || MaxRandomSwitchEagle < kMinSwitch)
        LogError("field '{}' is below {} s; the idle moves switch every {} s",
                 MaxRandomSwitchSpider < kMinSwitch ? "MaxRandomSwitchSpider" : "MaxRandomSwitchEagle",
                 kMinSwitch, kMinSwitch);
    newRandomSwitchSpider = Interval(MaxRandomSwitchSpider);
    newRandomSwitchEagle = Interval(MaxRandomSwitchEagle);
    currentRandomSwitchSpider = 0.0f;
    currentRandomSwitchEagle = 0.0f;
}

float SpiderFighting::Interval(float max) {
    // The test keeps the draw from getting a reversed range: a bound of 5 draws between 2 and 5
    // seconds, while a bound of 0 gives 2 every time.
    return max > kMinSwitch ? random_.Range(kMinSwitch, max) : kMinSwitch;
}

// Looks at the first clip playing on animator layer 0 and compares its name, so renaming the
// "IdleStand" clip would silence the eagle. A missing animator gives false, which is why Update
// can use EagleAnimator after this test without checking it again.
bool SpiderFighting::EagleStands() const {
    if (!EagleAnimator)
        return false;
    const auto clips = EagleAnimator->GetCurrentAnimatorClipInfo(0);
    return !clips.empty() && clips.front().clip && clips.front().clip->name() == "IdleStand";
}

void SpiderFighting::Update() {
    if (isComplete)
        return;
    const float dt = engine::Time::deltaTime();
    currentRandomSwitchSpider += dt;
    if (currentRandomSwitchSpider > newRandomSwitchSpider) {
        newRandomSwitchSpider = Interval(MaxRandomSwitchSpider);
        currentRandomSwitchSpider = 0.0f;
        const int k = random_.Range(0, 4);
        // Attack takes two of the drawn values, 0 and 1, and so comes up more often than Observe,
        // which takes only 2.
        if (SpiderAnimator)
            SpiderAnimator->SetTrigger(k < 2 ? "Attack" : k == 2 ? "Observe" : "Intimidate");
    }
    currentRandomSwitchEagle += dt;
    // The timer is not reset while the eagle is busy. With an interval of 3 s and a move that ends
    // at 3.8 s, the next trigger fires as soon as the standing clip is back.
    if (currentRandomSwitchEagle > newRandomSwitchEagle && EagleStands()) {
        newRandomSwitchEagle = Interval(MaxRandomSwitchEagle);
        currentRandomSwitchEagle = 0.0f;
        const int k = random_.Range(0, 3);
        EagleAnimator->SetTrigger(k < 2 ? "Scream" : "Flap");
    }
}

void SpiderFighting::Show(const engine::Ref<engine::GameObject>& object, bool visible) const {
    if (object)
        object->SetActive(visible);
}

// Each field is checked on its own, so an unset camera point or narration is logged while the
// rescue still completes and is saved. The isComplete test makes a second rock do nothing.
void SpiderFighting::OnActivateObject(ReduzeAbility_Object*) {
    if (isComplete)
        return;
    LogInfo("spider get rock in the face");
    CameraController* camera = MainCameraController();
    // The duration of 0 leaves this shot in place with no end of its own; TakeFlight has to follow
    // to release the camera.
    if (camera && CameraStaticLocation)
        camera->OnToggleFixedCinematic(CameraStaticLocation.Get(), E_CameraTransitions::Fade, 0.0f);
    else
        LogError("{}; the fall is not shown",
                 camera ? "field 'CameraStaticLocation' is not set" : "no gameplay camera");
    if (SavingEagle)
        AudioFileObjectClass::PlayNarration(SavingEagle.get(), "SpiderFighting");
    else
        LogError("field 'SavingEagle' is not set; nothing is narrated");
    if (PushRock)
        PushRock->Play();
    Invoke("PlayAudio", kAudioDelay);
    Show(SpiderFightingVisual, false);
    if (NavMeshSpider) {
        // The object is switched on before it gets its destination, so the agent is live when the
        // order arrives. With no destination set, the spider merely appears and ClearSpider still
        // hides it.
        NavMeshSpider->gameObject()->SetActive(true);
        if (NavMeshSpiderGoto)
            NavMeshSpider->SetDestination(NavMeshSpiderGoto->transform()->position());
    }
    Show(ReduzeScaredObject, false);
    Invoke("ClearSpider", kClearDelay);
    // Set and saved now, not after the flight, so leaving during the sequence still counts as a
    // rescue. It also stops the idle triggers in Update, which could otherwise compete with
    // "FlyAway".
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    if (EagleAnimator)
        EagleAnimator->SetTrigger("FlyAway");
    Invoke("TakeFlight", kFlightDelay);
}

void SpiderFighting::PlayAudio() {
    if (PushRockAudio && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(PushRockAudio, kRockVolume);
}

// The fall's shot is held until here: the flight's shot replaces it and gives the camera back by
// itself, and without a second viewpoint the held shot ends now, so play never stays locked.
void SpiderFighting::TakeFlight() {
    LogInfo("the eagle flies away");
    if (EagleAnimator) {
        if (auto* flight = EagleAnimator->GetComponent<TranslateForward>())
            flight->SetEnabled(true);
        else
            LogError("the eagle 'EagleAnimator' has no TranslateForward; it does not fly off");
        // Scheduled even when TranslateForward is missing, so an eagle that cannot fly off is
        // removed as well, about 42 s after the rock was pushed.
        engine::Destroy(EagleAnimator->gameObject(), kEagleGone);
    }
    CameraController* camera = MainCameraController();
    if (!camera)
        return;
    if (CameraStaticLocation2)
        camera->OnToggleFixedCinematic(CameraStaticLocation2.Get(), E_CameraTransitions::Fade, kFlightShot);
    else
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Fade, 0.0f);
}

void SpiderFighting::ClearSpider() {
    if (NavMeshSpider)
        NavMeshSpider->gameObject()->SetActive(false);
}

} // namespace brisal
