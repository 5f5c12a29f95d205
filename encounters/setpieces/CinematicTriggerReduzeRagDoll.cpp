/*
 * Plays Reduze's fall as one timed scene and records that it is over. Start either clears away a
 * scene already saved as done or leaves the volume armed, and dresses the rag doll after a delay.
 * The first entry starts the Fall coroutine, which alone sets the order of shots, hits, swaps and
 * narrations and at its end asks the chain to save. OnSave then writes the flag that Start reads
 * on the next load. The real Reduze and the rag doll take turns: where one is put on view, the
 * other is switched off before the next wait.
 */
#include "encounters/setpieces/CinematicTriggerReduzeRagDoll.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/menus/TutorialController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/assembly/CreatureController.h"
#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerReduzeRagDoll)

namespace {
// Gives null while the hub, its location entry or Reduze himself is missing. The callers check for
// that and then leave out their step.
engine::GameObject* ReduzeBody() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    return hub && hub->ReduzeLocation ? hub->ReduzeLocation->Reduze.Get() : nullptr;
}
} // namespace

void CinematicTriggerReduzeRagDoll::Reflect(engine::TypeBuilder<CinematicTriggerReduzeRagDoll>& t) {
    ENGINE_FIELD(ThisTutorialController);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(ReduzeRagdoll);
    ENGINE_FIELD(StaticCamera1);
    ENGINE_FIELD(StaticCamera2);
    ENGINE_FIELD(StaticCamera3);
    ENGINE_FIELD(StaticCamera4);
    ENGINE_FIELD(StaticCamera5);
    ENGINE_FIELD(StaticCamera6);
    ENGINE_FIELD(StaticCamera7);
    ENGINE_FIELD(TeleportLocation);
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(HitRock);
    ENGINE_FIELD(ReduzeMakeNoise);
    ENGINE_FIELD(Legs);
    ENGINE_FIELD(Body);
    ENGINE_FIELD(ArmLeft);
    ENGINE_FIELD(ArmRight);
    ENGINE_FIELD(Head);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnSave);
    // Start passes this method to Invoke by its name as text, so the name here and the one there
    // must stay the same.
    ENGINE_HANDLER(LateStart);
    ENGINE_HANDLER(OnFinished);
}

void CinematicTriggerReduzeRagDoll::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    Invoke("LateStart", kDressDelay);
    // Read before the field checks below, so a scene that is already done is removed without
    // reporting its empty fields.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        OnFinished();
        engine::Destroy(gameObject());
        return;
    }
    // A prefab cannot name the scene's tutorial: without the field the region's own one shows the hint.
    if (!ThisTutorialController)
        ThisTutorialController = engine::FindObjectOfType<TutorialController>();
    if (!AudioObject)
        LogError("field 'AudioObject' is not set; the first narration is skipped");
    if (!AudioObject2)
        LogError("field 'AudioObject2' is not set; the second narration is skipped and not waited on");
    // With one or two clips no noise is played at all, because the draw in HitSounds runs over
    // three places and could reach past the end of a shorter list.
    if (ReduzeMakeNoise.size() < kNoises)
        LogError("field 'ReduzeMakeNoise' holds {} clip(s), {} are drawn from; Reduze's noises are skipped",
                 ReduzeMakeNoise.size(), kNoises);
    if (!ReduzeRagdoll)
        LogError("field 'ReduzeRagdoll' is not set; no rag doll falls");
}

// Copies Reduze's look part by part. It reads the materials at the moment it runs, so a change to
// Reduze's parts after that does not reach the rag doll.
void CinematicTriggerReduzeRagDoll::LateStart() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    engine::GameObject* reduze = ReduzeBody();
    CreatureController* creature = reduze ? reduze->GetComponent<CreatureController>() : nullptr;
    if (!hub || !creature)
        return;
    // Each renderer of the rag doll is paired with the creature's material for the same body part.
    // A pair with either side missing is passed over and the others are still dressed.
    const std::pair<engine::SkinnedMeshRenderer*, std::shared_ptr<engine::Material>> slots[] = {
        {Legs.Get(), creature->LegsMaterial},
        {Body.Get(), creature->BodyMaterial},
        {ArmLeft.Get(), creature->LeftArmMaterial},
        {ArmRight.Get(), creature->RightArmMaterial},
        {Head.Get(), creature->HeadMaterial}};
    for (const auto& [renderer, source] : slots) {
        if (!renderer || !source)
            continue;
        const std::shared_ptr<engine::Material> target = renderer->material();
        if (!target)
            continue;
        // Only these three textures are carried over; everything else in the rag doll's material
        // keeps its own values.
        for (const char* channel : {"_ArrayRed", "_ArrayGreen", "_ArrayBlue"})
            target->SetTexture(channel, source->GetTexture(channel));
    }
}

// Used both on loading a finished scene and inside Fall, so it must work without any earlier step
// having run.
void CinematicTriggerReduzeRagDoll::OnFinished() {
    if (ReduzeRagdoll)
        ReduzeRagdoll->gameObject()->SetActive(false);
}

void CinematicTriggerReduzeRagDoll::TriggerEnter(engine::GameObject*) {
    // isComplete turns true only with the save at the end, so started_ is what stops a second Fall
    // while the first is still running.
    if (started_ || isComplete)
        return;
    started_ = true;
    LogInfo("Reduze falls");
    StartCoroutine(Fall());
}

// Plays at the rag doll's current position, so the sound follows the fall. Without a rag doll
// there is no place to play at and both sounds are left out.
void CinematicTriggerReduzeRagDoll::HitSounds() {
    if (!AudioManager::Instance || !ReduzeRagdoll)
        return;
    const engine::Vector3 at = ReduzeRagdoll->transform()->position();
    if (HitRock)
        AudioManager::Instance->OnPlaySFX(HitRock, 1.0f, at, {.pitchShift = true});
    if (ReduzeMakeNoise.size() >= kNoises) {
        const auto& noise = ReduzeMakeNoise[static_cast<size_t>(engine::Random::Global().Range(0, kNoises))];
        if (noise)
            AudioManager::Instance->OnPlaySFX(noise, 0.05f, at, {.pitchShift = true});
    }
}

// Uses the camera that Fall stores in its first steps, so it must not be called before them. Only
// the seventh shot asks for the glide; the other six fade.
void CinematicTriggerReduzeRagDoll::Shot(engine::GameObject* viewpoint, bool lerp) {
    CinematicSteps::FixedShot(thisCameraController.Get(), viewpoint,
                              lerp ? E_CameraTransitions::Lerp : E_CameraTransitions::Fade);
}

void CinematicTriggerReduzeRagDoll::ShowReduze(bool visible) {
    if (engine::GameObject* reduze = ReduzeBody())
        reduze->SetActive(visible);
}

engine::Routine CinematicTriggerReduzeRagDoll::Fall() {
    // Further entries are cut off at the source; started_ covers the time before this line has
    // run.
    CinematicSteps::SwitchOff(thisCollider.Get());
    thisCameraController = CinematicSteps::Camera();
    CameraController* camera = thisCameraController.Get();
    // Lets the scene play on without shaking when no camera was found.
    const auto shake = [camera] {
        if (camera)
            camera->OnShakeBig(1.0f);
    };
    Shot(StaticCamera1.Get(), false);
    // Reduze goes off and the rag doll comes on with no wait between them, so the two are not seen
    // side by side.
    ShowReduze(false);
    if (ReduzeRagdoll) {
        ReduzeRagdoll->gameObject()->SetActive(true);
        ReduzeRagdoll->SetTrigger("Fall");
    }
    // The waits add up to the scene's clock: hits at 3.4, 4.3, 5.0 and 5.5 s, Reduze back on view
    // at 11.5 s and the second narration at 12.0 s. Changing one wait moves everything after it.
    co_await engine::WaitForSeconds(3.4f);

    HitSounds();
    shake();
    Shot(StaticCamera2.Get(), false);
    co_await engine::WaitForSeconds(0.9f);

    HitSounds();
    shake();
    Shot(StaticCamera3.Get(), false);
    co_await engine::WaitForSeconds(0.7f);

    HitSounds();
    // Reduze is switched on just for the move and off again before the next wait, so he does not
    // appear in the fourth shot.
    ShowReduze(true);
    if (engine::GameObject* reduze = ReduzeBody(); reduze && TeleportLocation) {
        auto* agent = reduze->GetComponent<engine::NavMeshAgent>();
        // An enabled agent steers the transform itself and could pull Reduze back to the old spot,
        // so it is off while the position is set and then starts from the new one.
        if (agent)
            agent->SetEnabled(false);
        reduze->transform()->SetPosition(TeleportLocation->transform()->position());
        if (agent)
            agent->SetEnabled(true);
    }
    // The length returned here is not used: this part of the scene runs on fixed waits, whatever
    // the clip's length.
    CinematicSteps::Narrate(*this, AudioObject.get());
    shake();
    Shot(StaticCamera4.Get(), false);
    ShowReduze(false);
    co_await engine::WaitForSeconds(0.5f);

    HitSounds();
    shake();
    Shot(StaticCamera5.Get(), false);
    co_await engine::WaitForSeconds(6.0f);

    Shot(StaticCamera6.Get(), false);
    // The swap back: the rag doll goes before Reduze appears, again with no wait between.
    OnFinished();
    ShowReduze(true);
    co_await engine::WaitForSeconds(0.5f);

    // The narration is shared between two shots. A clip of 8 s gives 4 s in the sixth shot and 4 s
    // in the seventh; a missing one gives 0 and both waits end at once.
    const float half = CinematicSteps::Narrate(*this, AudioObject2.get()) * 0.5f;
    if (ReduzeLocation)
        CinematicSteps::SendReduze(*ReduzeLocation, *ReduzeLocation, false);
    co_await engine::WaitForSeconds(half);

    Shot(StaticCamera7.Get(), true);
    co_await engine::WaitForSeconds(half);

    CinematicSteps::EndFixedShot(camera, E_CameraTransitions::Fade);
    CinematicSteps::SavePlayerLocation();
    if (ThisTutorialController)
        ThisTutorialController->OnTutorial1(true);
    LogInfo("Reduze is back on his feet");
    // The scene does not mark itself done; it leaves that to the chain. Without a chain, started_
    // still prevents a replay until the next load.
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
}

// Must use the same key as Start. Setting isComplete as well keeps TriggerEnter shut for the rest
// of this load.
void CinematicTriggerReduzeRagDoll::OnSave() {
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
}

} // namespace brisal
