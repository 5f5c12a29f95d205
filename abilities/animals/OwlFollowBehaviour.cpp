/*
 * Runs an owl that sings a random melody and flies to Reduze when it is sung back, so that he can
 * lead it to a banana and on to the monkeys. Start loads the saved outcome or draws a melody.
 * Update then sings, flies the owl towards FlyLocation and checks its distance to each spot, while
 * the Sing handlers compare Reduze's notes and move FlyLocationHolder. The flags gotBanana,
 * monkeyFollow and isComplete mark the stages in that order. OnComplete saves the outcome, after
 * which the monkeys follow the owl to EndPathObject.
 */
#include "abilities/animals/OwlFollowBehaviour.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(OwlFollowBehaviour)

namespace {

// Handed to Invoke; each spells a handler listed in Reflect, so the names must change together.
const engine::Name kWrongFeedback("WrongFeedback");
const engine::Name kCorrectFeedback("CorrectFeedback");
const engine::Name kResetAnimation("ResetAnimation");

constexpr float kFeedbackDelay = 0.3f;
constexpr float kResetDelay = 1.0f;
/// Above Reduze's head, where a melody sung back sends the owl.
const engine::Vector3 kAboveReduze{0.0f, 2.3f, 0.0f};
/// The owl turns towards its target only while Reduze's head is farther than this.
constexpr float kTurnDistance = 5.0f;
constexpr float kTurnRate = 8.0f;
/// Fraction of the way to the goal per frame and second since the last note.
constexpr float kFlightRate = 0.03f;
constexpr float kBananaReach = 2.0f;
constexpr float kMonkeyReach = 4.0f;
constexpr float kMonkeyLeave = 6.0f;
constexpr float kEndReach = 0.1f;
constexpr float kMonkeyResend = 0.5f;

// Dereferences without a test, so every caller has to check its object first.
engine::Vector3 PositionOf(const engine::GameObject* object) {
    return object->transform()->position();
}

// Null when the anchors are missing or the chosen point is not set; callers must test for it.
const engine::GameObject* ReduzePoint(bool head) {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    if (!anchors)
        return nullptr;
    return head ? anchors->Head.Get() : anchors->Reduze.Get();
}

} // namespace

void OwlFollowBehaviour::Reflect(engine::TypeBuilder<OwlFollowBehaviour>& t) {
    ENGINE_FIELD(Owl);
    ENGINE_FIELD(OwlNoteHeadLocation);
    ENGINE_FIELD(BananaPickupSpot);
    ENGINE_FIELD(MonkeySpot);
    ENGINE_FIELD(GotBanana);
    ENGINE_FIELD(FlyLocationHolder);
    ENGINE_FIELD(FlyLocation);
    ENGINE_FIELD(RotationGrab);
    ENGINE_FIELD(animator);
    ENGINE_FIELD(EndPathObject);
    ENGINE_FIELD(Trigger);
    ENGINE_FIELD(OwlSounds);
    ENGINE_FIELD(OwlSoundsParticles);
    ENGINE_FIELD(CorrectSound);
    ENGINE_FIELD(WrongSound);
    ENGINE_FIELD(MonkeyNavMesh);
    ENGINE_FIELD(MonkeyAnimations);
    ENGINE_FIELD(MonkeysLookAt);
    ENGINE_FIELD(NavmeshObstacle);
    ENGINE_FIELD(StartLocation);
    ENGINE_FIELD(MelodyLength);
    ENGINE_FIELD(Melody);
    ENGINE_FIELD(MaximumRange);
    ENGINE_FIELD(delayAfterNote);
    ENGINE_FIELD(delayAfterMelody);
    ENGINE_FIELD(muteOwlTime);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
    ENGINE_HANDLER(OnComplete);
    ENGINE_HANDLER(CheckNote);
    ENGINE_HANDLER(Interrupt);
    ENGINE_HANDLER(WrongFeedback);
    ENGINE_HANDLER(CorrectFeedback);
    ENGINE_HANDLER(ResetAnimation);
}

// --- Helpers ---------------------------------------------------------------------------------------

void OwlFollowBehaviour::SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object)
        object->SetActive(value);
}

void OwlFollowBehaviour::Fire(const char* trigger) const {
    if (animator)
        animator->SetTrigger(trigger);
}

void OwlFollowBehaviour::PlayAtOwl(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (clip && Owl && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 1.0f, PositionOf(Owl));
}

// The key is taken once from StartLocation and then kept. While StartLocation is missing nothing
// is cached, and callers test for an empty key before they load or save.
const std::string& OwlFollowBehaviour::SaveKey() {
    if (!keyTaken_ && StartLocation) {
        saveKey_ = UniqueID::GetUniqueString(StartLocation.Get());
        keyTaken_ = true;
    }
    return saveKey_;
}

// --- First frame -----------------------------------------------------------------------------------

void OwlFollowBehaviour::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    const struct {
        const char* name;
        bool set;
    } needed[] = {{"Owl", static_cast<bool>(Owl)},
                  {"StartLocation", static_cast<bool>(StartLocation)},
                  {"FlyLocationHolder", static_cast<bool>(FlyLocationHolder)},
                  {"FlyLocation", static_cast<bool>(FlyLocation)},
                  {"BananaPickupSpot", static_cast<bool>(BananaPickupSpot)},
                  {"MonkeySpot", static_cast<bool>(MonkeySpot)},
                  {"RotationGrab", static_cast<bool>(RotationGrab)},
                  {"EndPathObject", static_cast<bool>(EndPathObject)}};
    // Goes through the whole table, so a scene with several gaps gets one error for each instead
    // of stopping at the first.
    for (const auto& field : needed)
        if (!field.set)
            LogError("field '{}' is not set; the owl's steps that need it are skipped", field.name);
    if (!StartLocation)
        LogError("without 'StartLocation' the owl's outcome is neither loaded nor saved");
    if (OwlSounds.size() != OwlSoundsParticles.size())
        LogWarning(
            "'OwlSounds' has {} entries and 'OwlSoundsParticles' {}; notes beyond the shorter stay silent",
            OwlSounds.size(), OwlSoundsParticles.size());
    if (MonkeyNavMesh.size() != MonkeyAnimations.size())
        LogWarning(
            "'MonkeyNavMesh' has {} entries and 'MonkeyAnimations' {}; monkeys beyond the shorter stay put",
            MonkeyNavMesh.size(), MonkeyAnimations.size());

    isComplete = !SaveKey().empty() && Serializer::OnLoadBool(SaveKey());
    if (isComplete) {
        LogInfo("loaded complete");
        // isComplete is already true here, so OnComplete sets the scene to its final state without
        // logging or saving again.
        OnComplete();
    } else {
        SetActive(GotBanana, false);
        gotBanana = false;
        monkeyFollow = false;
        // The values 0 to 2 match the notes that the three sing handlers pass to Sing. Melody is
        // also a reflected field and the draw appends to it, but only its first MelodyLength
        // entries are sung and checked.
        for (int i = 0; i < MelodyLength; ++i)
            Melody.push_back(engine::Random::Global().RangeInclusive(0, 2));
        currentDelay = 0.0f;
        startTime = engine::Time::time();
        if (MonkeysLookAt && BananaPickupSpot)
            MonkeysLookAt->transform()->SetPosition(PositionOf(BananaPickupSpot));
    }
    // Reached on both paths. For an owl loaded as complete, Update moves the holder on to
    // EndPathObject if that is set.
    Fire("Fly");
    if (FlyLocationHolder && StartLocation)
        FlyLocationHolder->transform()->SetPosition(PositionOf(StartLocation));
}

// --- Every frame -----------------------------------------------------------------------------------

void OwlFollowBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    // isEnabled gates the singing and the banana and monkey steps. The flight, the range limit and
    // the monkeys' walk further down run without it.
    if (isEnabled && !isComplete) {
        if (muteOwl) {
            currentMuteOwlTime += dt;
            if (currentMuteOwlTime > muteOwlTime)
                muteOwl = false;
        } else {
            SingNextNote();
        }
        const engine::GameObject* reduze = ReduzePoint(false);
        const engine::GameObject* head = ReduzePoint(true);
        // The turn aims at Reduze's Reduze anchor, but the distance that permits it is measured
        // from his head.
        if (reduze && head)
            TurnTowards(PositionOf(reduze), kTurnDistance, PositionOf(head));
    }

    if (isEnabled && Owl) {
        const engine::Vector3 owl = PositionOf(Owl);
        if (monkeyFollow) {
            if (MonkeysLookAt && GotBanana)
                MonkeysLookAt->transform()->SetPosition(PositionOf(GotBanana));
            // Following starts within 4 units of MonkeySpot and completes beyond 6, so an owl
            // hovering near one boundary does not do both. monkeyFollow stays true, so OnComplete
            // can be called again in later frames; its own guard keeps the save to one.
            if (MonkeySpot && glm::distance(owl, PositionOf(MonkeySpot)) > kMonkeyLeave)
                OnComplete();
        } else {
            if (BananaPickupSpot && glm::distance(owl, PositionOf(BananaPickupSpot)) < kBananaReach) {
                if (!gotBanana)
                    LogInfo("got the banana");
                SetActive(BananaPickupSpot, false);
                SetActive(GotBanana, true);
                gotBanana = true;
            }
            // Tested right after the pickup, so when the two spots are close together, banana and
            // monkeys can both be reached in one frame. Without the banana, nearness to the
            // monkeys does nothing.
            if (gotBanana && MonkeySpot && glm::distance(owl, PositionOf(MonkeySpot)) < kMonkeyReach) {
                LogInfo("the monkeys follow the banana");
                SetActive(GotBanana, true);
                monkeyFollow = true;
            }
        }
    }

    if (Owl && FlyLocation) {
        // The fraction grows with the time since startTime and applies to the distance still left.
        // After 2 s it is 0.06, so a goal 10 units away comes 0.6 units closer in that frame;
        // after about 33 s it reaches 1 and the owl is on its goal. Each sung note resets
        // startTime and slows the flight again.
        const float fraction = engine::Mathf::Clamp01((engine::Time::time() - startTime) * kFlightRate);
        engine::Transform* body = Owl->transform();
        // The goal is FlyLocation, while this code places only FlyLocationHolder. The owl gets
        // where it is sent only if FlyLocation moves along with the holder.
        body->SetPosition(engine::VectorMath::Lerp(body->position(), PositionOf(FlyLocation), fraction));
    }

    // Once complete, the holder goes to EndPathObject and the range limit no longer applies.
    // Before that, a holder farther than MaximumRange from StartLocation is put back there, which
    // also calls off a flight to Reduze when he sang too far away.
    if (isComplete) {
        FollowWithMonkeys();
        if (EndPathObject) {
            if (FlyLocationHolder)
                FlyLocationHolder->transform()->SetPosition(PositionOf(EndPathObject));
            if (Owl)
                TurnTowards(PositionOf(EndPathObject), kEndReach, PositionOf(EndPathObject));
        }
    } else if (FlyLocationHolder && StartLocation &&
               glm::distance(PositionOf(FlyLocationHolder), PositionOf(StartLocation)) > MaximumRange) {
        FlyLocationHolder->transform()->SetPosition(PositionOf(StartLocation));
    }
}

// One timer serves both pauses. With delayAfterNote 1 and delayAfterMelody 4, notes come just over
// 1 s apart, and just over 4 s after the last one the melody rewinds. The rewind leaves the timer
// running, so the first note follows on the next call.
void OwlFollowBehaviour::SingNextNote() {
    currentDelay += engine::Time::deltaTime();
    if (!(currentDelay > delayAfterNote))
        return;
    if (currentNote < MelodyLength) {
        // A note is sung (and timed) even when the scene lacks its voice or effect: the arrays are
        // used up to the shorter one's length only.
        const size_t voices = std::min(OwlSounds.size(), OwlSoundsParticles.size());
        // A position beyond the end of Melody gives -1, which stays silent but still takes its
        // time.
        const int note =
            currentNote < static_cast<int>(Melody.size()) ? Melody[static_cast<size_t>(currentNote)] : -1;
        if (note >= 0 && static_cast<size_t>(note) < voices) {
            PlayAtOwl(OwlSounds[static_cast<size_t>(note)]);
            if (OwlSoundsParticles[static_cast<size_t>(note)] && OwlNoteHeadLocation)
                ResponderSteps::SpawnEffect(*this, OwlSoundsParticles[static_cast<size_t>(note)],
                                            PositionOf(OwlNoteHeadLocation));
        }
        currentDelay = 0.0f;
        ++currentNote;
        startTime = engine::Time::time();
    } else if (currentDelay > delayAfterMelody) {
        currentNote = 0;
    }
}

// RotationGrab faces `target`; the owl eases into that rotation while `from` is farther than
// `easeDistance` from it.
void OwlFollowBehaviour::TurnTowards(const engine::Vector3& target, float easeDistance,
                                     const engine::Vector3& from) {
    if (!RotationGrab || !Owl)
        return;
    engine::Transform* grab = RotationGrab->transform();
    grab->LookAt(target);
    engine::Transform* body = Owl->transform();
    // RotationGrab has already turned fully, and the owl covers part of the remaining angle: 0.16
    // of it in a 0.02 s frame. The clamp matters for frames over 0.125 s, where the factor would
    // pass 1 and overshoot.
    if (glm::distance(from, body->position()) > easeDistance)
        body->SetRotation(
            engine::QuaternionMath::Slerp(body->rotation(), grab->rotation(),
                                          engine::Mathf::Clamp01(kTurnRate * engine::Time::deltaTime())));
}

void OwlFollowBehaviour::FollowWithMonkeys() {
    if (!Owl)
        return;
    const engine::Vector3 owl = PositionOf(Owl);
    // A new destination goes out on the first call and then only when the owl is more than 0.5
    // units from the last one sent, which spares the agents a new path every frame. It is decided
    // once before the loop, so all monkeys get the same target.
    const bool resend = !monkeysSent_ || glm::distance(owl, monkeyTarget_) > kMonkeyResend;
    if (resend) {
        monkeyTarget_ = owl;
        monkeysSent_ = true;
    }
    // Agents and animators are paired by index, hence the shorter length. A missing agent skips
    // the monkey; a missing animator costs only its animation.
    const size_t count = std::min(MonkeyNavMesh.size(), MonkeyAnimations.size());
    for (size_t i = 0; i < count; ++i) {
        engine::NavMeshAgent* agent = MonkeyNavMesh[i].Get();
        engine::Animator* monkey = MonkeyAnimations[i].Get();
        if (!agent)
            continue;
        if (resend)
            agent->SetDestination(owl);
        const engine::Vector3 v = agent->velocity();
        if (glm::length(v) < 0.1f) {
            if (monkey)
                monkey->SetTrigger("Idle");
        } else {
            if (monkey)
                monkey->SetTrigger("Walk");
            // Drawn anew each frame while the monkey moves, so the monkeys' speeds keep differing
            // slightly.
            agent->speed = engine::Random::Global().Range(2.9f, 3.1f);
        }
    }
}

// --- Reduze sings ----------------------------------------------------------------------------------

void OwlFollowBehaviour::TriggerEnter(engine::GameObject* /*_other*/) {
    isEnabled = true;
}

void OwlFollowBehaviour::TriggerExit() {
    isEnabled = false;
}

void OwlFollowBehaviour::OnActivateAbilitySing1(ReduzeAbility_Object* /*_marker*/) {
    Sing(0);
}

void OwlFollowBehaviour::OnActivateAbilitySing2(ReduzeAbility_Object* /*_marker*/) {
    Sing(1);
}

void OwlFollowBehaviour::OnActivateAbilitySing3(ReduzeAbility_Object* /*_marker*/) {
    Sing(2);
}

void OwlFollowBehaviour::Sing(int note) {
    // A done owl has no melody to answer (one loaded done never drew one).
    if (isComplete)
        return;
    // Silences the owl and rewinds its melody before the note is judged, so any note from Reduze,
    // right or wrong, makes the owl start over after muteOwlTime.
    Interrupt();
    CheckNote(note);
    // CheckNote has moved playerCurrentNote on if the note was right. For the melody 2, 0, 1 the
    // count reaches 3 on the third right note and the code goes on. The second test keeps an empty
    // melody from counting as sung at every note.
    if (playerCurrentNote < MelodyLength || MelodyLength <= 0)
        return;
    Invoke(kCorrectFeedback, kFeedbackDelay);
    // Must go back to 0: at MelodyLength, CheckNote would refuse every further note and the test
    // above would take each one for a finished melody.
    playerCurrentNote = 0;
    const engine::GameObject* head = ReduzePoint(true);
    if (!head || !FlyLocationHolder) {
        LogError("no Reduze head or 'FlyLocationHolder'; the owl is not sent");
        return;
    }
    LogInfo("melody sung back; the owl flies above Reduze");
    // A fixed point taken from where his head is now; the owl does not track him afterwards. To
    // lead it farther he has to sing the melody again.
    FlyLocationHolder->transform()->SetPosition(PositionOf(head) + kAboveReduze);
}

void OwlFollowBehaviour::Interrupt() {
    currentMuteOwlTime = 0.0f;
    muteOwl = true;
    currentNote = 0;
    startTime = engine::Time::time();
}

void OwlFollowBehaviour::CheckNote(int _note) {
    // Rejects positions outside the drawn notes as well as outside MelodyLength, so the index
    // below is always valid.
    if (isComplete || playerCurrentNote < 0 || playerCurrentNote >= static_cast<int>(Melody.size()) ||
        playerCurrentNote >= MelodyLength)
        return;
    if (_note == Melody[static_cast<size_t>(playerCurrentNote)]) {
        ++playerCurrentNote;
        return;
    }
    // A wrong note sends him back to the start and does not itself count as a first note. For 2,
    // 0, 1, singing 2, 0, 2 leaves the count at 0, and the next note must again be 2.
    playerCurrentNote = 0;
    Invoke(kWrongFeedback, kFeedbackDelay);
    Fire("Wrong");
    // The Wrong animation starts at once, the sound follows after 0.3 s, and after 1 s the owl is
    // set flying again.
    Invoke(kResetAnimation, kResetDelay);
}

void OwlFollowBehaviour::WrongFeedback() {
    PlayAtOwl(WrongSound);
}

void OwlFollowBehaviour::CorrectFeedback() {
    PlayAtOwl(CorrectSound);
}

void OwlFollowBehaviour::ResetAnimation() {
    Fire("Fly");
}

// --- Done ------------------------------------------------------------------------------------------

void OwlFollowBehaviour::OnComplete() {
    // Only the first completion logs and saves. The steps after this block run on every call,
    // because an owl loaded as complete needs them too.
    if (!isComplete) {
        isComplete = true;
        LogInfo("complete: the monkeys follow the owl away");
        if (!SaveKey().empty())
            Serializer::OnSave(SaveKey(), true);
    }
    SetActive(BananaPickupSpot, false);
    SetActive(NavmeshObstacle, false);
    if (Trigger)
        Trigger->SetEnabled(false);
    SetActive(GotBanana, true);
    gotBanana = true;
    // Also needed after loading: it keeps Update out of the branch that looks for the banana and
    // the monkeys.
    monkeyFollow = true;
}

} // namespace brisal
