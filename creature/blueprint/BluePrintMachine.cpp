/*
 * Runs a timing game in which bumps travel down eight lanes and four two-way buttons decide which
 * lanes count as hits; enough hits earn the blueprints of one animal. Activation leads after a
 * short delay to StartUp, then Running, where Update draws the waves and ValueReceived judges the
 * bumps. A win passes through Completed, and a win, a loss or a cancel goes on to WaitForShutDown,
 * ShutDown and Idle, with the exit following a few seconds later. If the animal is already known
 * at load, the machine plays the blueprint's flight and ends in Disabled. The states share several
 * timers, so a method that changes state also resets the timer the next state reads.
 */
#include "creature/blueprint/BluePrintMachine.h"

#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/blueprint/BluePrintMachineBump.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachine)

namespace {
using States = BluePrintMachine::E_BluePrintMachineStates;
using Difficulties = BluePrintMachine::E_BluePrintMachineDifficulty;

const engine::Name kStartUpDelay("OnActivateBluePrintMachineDelay");
const engine::Name kNewBump("NewBump");
const engine::Name kLateStart("LateStart");
const engine::Name kExit("ExitBluePrintMachine");
const engine::Name kStartUp("StartUp");
const engine::Name kShutDown("ShutDown");
const engine::Name kMoveToLoc1("MoveToLoc1");
const engine::Name kMoveToLoc2("MoveToLoc2");
const engine::Name kType1("Type1");
const engine::Name kType2("Type2");
const engine::Name kMainTex("_MainTex");
const engine::Name kEmissionColor("_EmissionColor");

constexpr float kActivateDelay = 0.2f;
constexpr float kLateStartDelay = 1.0f;
constexpr float kExitDelay = 3.0f;
constexpr float kWheelDegrees = 120.0f;
constexpr float kGearDegrees = 80.0f;
constexpr float kSheetRow = -0.29f;
constexpr float kArmFollow = 8.0f;
// Equals a distance of 0.0001 units.
constexpr float kArmArrived = 1e-8f; // squared distance
constexpr float kGlowHalfCycle = 3.0f;
// The late bumps of a wave of n + 1 bumps follow at these delays.
constexpr float kWaveDelays[] = {0.0f, 0.3f, 0.6f, 0.9f};

// RowOf picks a row by the number behind the difficulty, so the rows must stay in the order of
// that enum.
constexpr BluePrintMachine::DifficultyRow kRows[] = {
    {30, 2.0f, 3.0f, 8, 16, 24, 3.0f},   // Easy
    {40, 1.0f, 2.0f, 10, 20, 30, 3.0f},  // Medium
    {45, 1.0f, 1.5f, 11, 22, 33, 2.0f},  // Hard
    {50, 0.8f, 1.0f, 13, 26, 39, 1.0f},  // Insane
};

const engine::Vector3 kBackward(0.0f, 0.0f, -1.0f);
} // namespace

// A value outside 0 to 3 gets the first row, so a bad scene setting still yields a playable game.
const BluePrintMachine::DifficultyRow& BluePrintMachine::RowOf(E_BluePrintMachineDifficulty difficulty) {
    const int index = static_cast<int>(difficulty);
    return kRows[index >= 0 && index < 4 ? index : 0];
}

void BluePrintMachine::Reflect(engine::TypeBuilder<BluePrintMachine>& t) {
    ENGINE_FIELD(ThisCanvas);
    ENGINE_FIELD(RewardAnimalName);
    ENGINE_FIELD(RewardCollected);
    ENGINE_FIELD(TriggerCollider);
    ENGINE_FIELD(Difficulty);
    ENGINE_FIELD(SheetRenderer);
    ENGINE_FIELD(LightReward1);
    ENGINE_FIELD(LightReward2);
    ENGINE_FIELD(LightReward3);
    ENGINE_FIELD(Correct);
    ENGINE_FIELD(Wrong);
    ENGINE_FIELD(StartUpSound);
    ENGINE_FIELD(ShutDownSound);
    ENGINE_FIELD(bpmArm);
    ENGINE_FIELD(BPMIdleLoop);
    ENGINE_FIELD(ArmFront1);
    ENGINE_FIELD(ArmFront2);
    ENGINE_FIELD(ArmFront3);
    ENGINE_FIELD(ArmFront4);
    ENGINE_FIELD(ArmShortLeft);
    ENGINE_FIELD(ArmLongLeft);
    ENGINE_FIELD(ArmShortRight);
    ENGINE_FIELD(ArmLongRight);
    ENGINE_FIELD(MainAnimator);
    ENGINE_FIELD(FromToCurve);
    ENGINE_FIELD(Wheel);
    ENGINE_FIELD(Gear1);
    ENGINE_FIELD(Gear2);
    ENGINE_FIELD(BlueprintHead);
    ENGINE_FIELD(BlueprintLeftArm);
    ENGINE_FIELD(BlueprintRightArm);
    ENGINE_FIELD(BlueprintBody);
    ENGINE_FIELD(BlueprintLegs);
    ENGINE_FIELD(Blueprint);
    ENGINE_FIELD(BlueprintFrom);
    ENGINE_FIELD(BlueprintTo);
    ENGINE_FIELD(BlueprintFromToCurve);
    ENGINE_FIELD(Bump);
    ENGINE_FIELD(StartLocations);
    ENGINE_FIELD(EndLocations);
    ENGINE_FIELD(FirstSuccessCinematic);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(IsSuccess);
    ENGINE_HANDLER(OnActivateBluePrintMachine);
    ENGINE_HANDLER(OnDeactivateBluePrintMachine);
    ENGINE_HANDLER(OnPressButton1);
    ENGINE_HANDLER(OnPressButton2);
    ENGINE_HANDLER(OnPressButton3);
    ENGINE_HANDLER(OnPressButton4);
    ENGINE_HANDLER(ValueReceived);
    // These four are started by Invoke through the names at the top of the file, so renaming one
    // means changing its name constant as well.
    ENGINE_HANDLER(OnActivateBluePrintMachineDelay);
    ENGINE_HANDLER(NewBump);
    ENGINE_HANDLER(LateStart);
    ENGINE_HANDLER(ExitBluePrintMachine);
}

// Setting the current state again does nothing and logs nothing. The timers are not touched here;
// callers reset those the new state needs.
void BluePrintMachine::SetState(E_BluePrintMachineStates state) {
    if (state == currentState)
        return;
    currentState = state;
    engine::Log::Info("[BluePrintMachine] {} {}", gameObject()->name(), engine::EnumName(state));
}

// --- Load ------------------------------------------------------------------------------------------

void BluePrintMachine::Start() {
    if (ThisCanvas)
        if (engine::Camera* camera = engine::Camera::main())
            ThisCanvas->worldCamera = camera;
    gameObject()->SetLayer(layers::kIgnoreRaycast);

    // Checked once and kept, so that NewBump can use the marks of a lane without testing them
    // again.
    lanesComplete_ = LanesComplete();
    if (!lanesComplete_)
        LogError("needs {} lane marks in StartLocations and EndLocations (has {} and {}); no bumps will run",
                 kLanes, StartLocations.size(), EndLocations.size());
    if (!Bump)
        LogError("has no Bump template; no bumps will run");

    GetBlueprints();
    // The rest positions are taken before Update has moved the arms. MoveFrontArms measures its
    // targets from them, so repeated presses cannot make an arm drift.
    if (ArmFront1)
        ArmFront1Origin = ArmFront1->position();
    if (ArmFront2)
        ArmFront2Origin = ArmFront2->position();
    if (ArmFront3)
        ArmFront3Origin = ArmFront3->position();
    if (ArmFront4)
        ArmFront4Origin = ArmFront4->position();
    // Update divides by speed in several states, so the row has to be in place before the first
    // frame.
    ApplyDifficulty();
    Invoke(kLateStart, kLateStartDelay);
}

bool BluePrintMachine::LanesComplete() const {
    if (StartLocations.size() < kLanes || EndLocations.size() < kLanes)
        return false;
    // Marks beyond the first kLanes are ignored, but a gap among those counts as incomplete.
    for (int lane = 0; lane < kLanes; ++lane)
        if (!StartLocations[lane] || !EndLocations[lane])
            return false;
    return true;
}

void BluePrintMachine::ApplyDifficulty() {
    const DifficultyRow& row = RowOf(Difficulty);
    sequenceNeeded = row.sequenceNeeded;
    minSpawnSpeed = row.minSpawnSpeed;
    maxSpawnSpeed = row.maxSpawnSpeed;
    LightMoment1 = row.LightMoment1;
    LightMoment2 = row.LightMoment2;
    LightMoment3 = row.LightMoment3;
    speed = row.speed;
}

void BluePrintMachine::ShowBlueprints() const {
    const BodyPartDatabase* catalogue = BodyPartDatabase::Instance;
    if (!catalogue)
        return;
    // An animal can have several entries, one for each body part, so the loop goes on after a
    // match and fills one image per part type. If two entries share name and type, the later one
    // is shown. An image without a matching part keeps its sprite.
    for (const BodyPartInfo& entry : catalogue->BodyParts) {
        const BodyPart* part = entry.BodyPart.Get();
        if (entry.Name != RewardAnimalName || !part)
            continue;
        engine::Image* image = nullptr;
        switch (part->Type) {
        case E_BodyPart::Head:
            image = BlueprintHead;
            break;
        case E_BodyPart::ArmLeft:
            image = BlueprintLeftArm;
            break;
        case E_BodyPart::ArmRight:
            image = BlueprintRightArm;
            break;
        case E_BodyPart::Body:
            image = BlueprintBody;
            break;
        case E_BodyPart::Legs:
            image = BlueprintLegs;
            break;
        }
        if (image)
            image->SetSprite(part->BluePrint);
    }
}

void BluePrintMachine::GetBlueprints() {
    ShowBlueprints();
    const BodyPartDatabase* catalogue = BodyPartDatabase::Instance;
    if (!catalogue)
        return;
    // One known part is enough for the whole animal to count as collected.
    const bool known = std::any_of(catalogue->BodyParts.begin(), catalogue->BodyParts.end(),
                                   [&](const BodyPartInfo& entry) { return entry.Name == RewardAnimalName && entry.Known; });
    if (!known)
        return;
    // This also sets RewardCollected, which makes a later StartUp go straight to the shut-down
    // instead of starting a game.
    BluePrintReward();
    if (BlueprintFrom && BlueprintTo)
        OnStartMovingBluePrint(BlueprintFrom->position(), BlueprintTo->position());
    SetState(States::AlreadyCompleted);
}

// Runs one second after Start and rests the animators until OnActivateBluePrintMachine enables
// them again.
void BluePrintMachine::LateStart() {
    for (engine::Animator* animator : {ArmShortLeft.Get(), ArmLongLeft.Get(), ArmShortRight.Get(),
                                       ArmLongRight.Get(), MainAnimator.Get()})
        if (animator)
            animator->SetEnabled(false);
}

// --- Visit -----------------------------------------------------------------------------------------

void BluePrintMachine::SetAnimators(bool enabled, bool alwaysAnimate) const {
    for (engine::Animator* animator : {ArmShortLeft.Get(), ArmLongLeft.Get(), ArmShortRight.Get(),
                                       ArmLongRight.Get(), MainAnimator.Get()}) {
        if (!animator)
            continue;
        // The mode is only ever switched on here: passing false leaves it as it is, so after the
        // first activation the animators keep AlwaysAnimate.
        if (alwaysAnimate)
            animator->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
        animator->SetEnabled(enabled);
    }
}

void BluePrintMachine::TriggerSideArms(engine::Name trigger) const {
    for (engine::Animator* animator : {ArmShortLeft.Get(), ArmLongLeft.Get(), ArmShortRight.Get(), ArmLongRight.Get()})
        if (animator)
            animator->SetTrigger(trigger);
}

void BluePrintMachine::PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume) const {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, transform()->position());
}

void BluePrintMachine::OnActivateBluePrintMachine() {
    // The animators have to be enabled before the delayed start sends the StartUp trigger to the
    // side arms.
    SetAnimators(true, true);
    if (engine::AudioSource* loop = BPMIdleLoop) {
        loop->SetEnabled(true);
        // The loop plays at half the effects volume: a setting of 0.8 gives 0.4. The value is read
        // on activation, so a later change of the setting is not followed until the next one.
        loop->volume = 0.5f * (AudioManager::Instance ? AudioManager::Instance->soundFXVolume : 1.0f);
        if (!loop->isPlaying())
            loop->Play();
    }
    // Dropping a start that is still waiting means two quick activations lead to one start,
    // counted from the second.
    CancelInvoke(kStartUpDelay);
    Invoke(kStartUpDelay, kActivateDelay);
}

void BluePrintMachine::OnActivateBluePrintMachineDelay() {
    SetState(States::StartUp);
    PlayAt(StartUpSound, 0.6f);
    TriggerSideArms(kStartUp);
    // Update counts startupTime from here.
    currentTime = 0.0f;
}

// Once the shut-down has sent Reduze's leave on its way, a later exit or cancel (the overlay stays
// marked open after a win or a loss) must not send a second one.
void BluePrintMachine::OnDeactivateBluePrintMachine() {
    if (IsInvoking(kExit))
        return;
    // A start-up still waiting would restart the game under a machine that is shutting down.
    CancelInvoke(kStartUpDelay);
    currentween = 1.0f;
    // Puts a running swing at its end, so the next SwingArm turns the arm back to zero instead of
    // playing out the curve.
    currentween2 = 1.0f;
    PrepareShutDown();
}

// The common way out for a win, a loss, a cancel and a start with the reward already collected. It
// only enters the waiting state; BluePrintUpdate moves on to ShutDown when the blueprint's
// progress has passed 1.
void BluePrintMachine::PrepareShutDown() {
    currentTime = 0.0f;
    TriggerSideArms(kShutDown);
    PlayAt(ShutDownSound, 0.3f);
    if (BPMIdleLoop)
        BPMIdleLoop->SetEnabled(false);
    SetState(States::WaitForShutDown);
}

void BluePrintMachine::ShutDown() {
    TriggerSideArms(kShutDown);
    // Going to Idle at once keeps Update from running this method again in the next frame. While
    // the exit is pending, OnDeactivateBluePrintMachine returns early.
    SetState(States::Idle);
    Invoke(kExit, kExitDelay);
}

void BluePrintMachine::ExitBluePrintMachine() {
    if (IsSuccess)
        FirstSucces();
    // The animators stay enabled until now so that the shut-down trigger has the exit delay to
    // play.
    SetAnimators(false, false);
    hub::OnSavePlayerLocation();
    if (UIManager::Instance)
        UIManager::Instance->OnToggleBluePrintMachine(nullptr);
}

void BluePrintMachine::FirstSucces() {
    // The cinematic comes first; the narration is used only when no cinematic is set.
    if (FirstSuccessCinematic)
        FirstSuccessCinematic->SetActive(true);
    else if (AudioObject)
        AudioFileObjectClass::PlayNarration(AudioObject.get(), "BluePrintMachine");
}

// --- Buttons and judging ---------------------------------------------------------------------------

void BluePrintMachine::Flip(int& value) {
    // Presses outside the running game are ignored, so the button values stay as they were. A
    // value is 0 or 1 and names the lane of the button's pair that will be accepted; it also sets
    // the height of the front arm.
    if (currentState != States::Running)
        return;
    PlayAt(bpmArm, 1.0f);
    value = value == 0 ? 1 : 0;
}

void BluePrintMachine::OnPressButton1() {
    Flip(Button1Value);
}

void BluePrintMachine::OnPressButton2() {
    Flip(Button2Value);
}

void BluePrintMachine::OnPressButton3() {
    Flip(Button3Value);
}

void BluePrintMachine::OnPressButton4() {
    Flip(Button4Value);
}

void BluePrintMachine::ValueReceived(int lane) {
    // Bumps still travelling when the game ends are judged as well, but they can neither end the
    // game a second time nor complete it, because both steps ask for Running.
    if (currentState == States::Idle)
        return;
    const bool running = currentState == States::Running;
    // Each button owns a pair of lanes: 0 and 1, 2 and 3, 4 and 5, 6 and 7. With Button3Value at
    // 1, lane 5 is a hit (1 + 4) and lane 4 is a miss. The pairs do not overlap, so at most one
    // button can match.
    if (lane == Button1Value || lane == Button2Value + 2 || lane == Button3Value + 4 || lane == Button4Value + 6) {
        ++currentSequence;
        PlayAnimation(lane);
    } else {
        if (running)
            PlayAt(Wrong, 1.0f);
        // A hit does not clear this count, so misses add up even when hits lie between them.
        if (++currentErrorSequence >= currentErrorNeeded) {
            currentErrorSequence = 0;
            if (running)
                PrepareShutDown();
        }
        // A miss costs two hits and stops at zero: 10 becomes 8, and 1 becomes 0.
        currentSequence = std::max(0, currentSequence - 2);
    }
    // The state is read again because the miss above may just have begun the shut-down; the
    // earlier value in running would be out of date.
    if (currentState == States::Running && currentSequence >= sequenceNeeded)
        SetState(States::Completed);
}

void BluePrintMachine::PlayAnimation(int lane) {
    // Integer division gives lanes 4 and 5 the pair 2. It would also turn lane -1 into pair 0,
    // which is why negative lanes are tested separately.
    const int pair = lane / 2;
    if (lane < 0 || pair > 3)
        return;
    if (currentState == States::Running) {
        // The right-hand side arms stand mirrored: their triggers are swapped.
        engine::Animator* sides[] = {ArmShortLeft, ArmLongLeft, ArmLongRight, ArmShortRight};
        // Must list the arms in the same order as sides, where the long right arm comes before the
        // short one. True means the arm is in its first position. A left arm there gets Type1, a
        // right arm there gets Type2.
        const bool states[] = {ArmShortLeftState, ArmLongLeftState, ArmLongRightState, ArmShortRightState};
        const bool first = pair < 2 ? states[pair] : !states[pair];
        if (sides[pair])
            sides[pair]->SetTrigger(first ? kType1 : kType2);
    }
    engine::Transform* fronts[] = {ArmFront1, ArmFront2, ArmFront3, ArmFront4};
    currentArm = fronts[pair];
    // The upper bound of Range is exclusive, so the index stays inside the list; an empty list has
    // no valid index and is skipped.
    if (!Correct.empty())
        PlayAt(Correct[engine::Random::Global().Range(0, static_cast<int>(Correct.size()))], 1.0f);
    // Progress zero together with armRotating starts the swing, which SwingArm then carries on
    // frame by frame.
    currentween2 = 0.0f;
    armRotating = true;
    currentween = 0.0f;
}

// --- Reward ----------------------------------------------------------------------------------------

void BluePrintMachine::BluePrintReward() {
    // Set even when there is no catalogue, so the machine itself remembers the win.
    RewardCollected = true;
    if (BodyPartDatabase::Instance)
        BodyPartDatabase::Instance->OnAddKnown(RewardAnimalName);
}

void BluePrintMachine::BluePrintUIFeedbackReward() {
    // The images have to show the reward's parts first, because the texture passed on below is
    // taken from the head image. Without a head sprite the texture is null.
    ShowBlueprints();
    std::shared_ptr<engine::Texture2D> head;
    if (BlueprintHead && BlueprintHead->sprite)
        head = BlueprintHead->sprite->texture;
    if (UIManager::Instance)
        UIManager::Instance->OnTriggerAnimalReward(RewardAnimalName, head);
}

void BluePrintMachine::OnStartMovingBluePrint(const engine::Vector3& start, const engine::Vector3& end) {
    startLocation = start;
    endLocation = end;
    // Marks both ends as valid; until then BluePrintUpdate advances its progress without moving
    // the blueprint.
    flightStarted_ = true;
    if (Blueprint)
        Blueprint->SetPosition(start);
    Blueprintcurrentween = 0.0f;
}

void BluePrintMachine::BluePrintUpdate() {
    // A full flight takes twice speed in seconds: with a speed of 3 that is 6 seconds. Progress
    // counts even when no Blueprint is set, since the shut-down waits for it.
    Blueprintcurrentween += engine::Time::deltaTime() / (speed * 2.0f);
    // The blueprint rests at its start for the first tenth of the flight, 0.6 seconds at a speed
    // of 3.
    if (Blueprintcurrentween <= 0.1f)
        return;
    // Holding progress at 1 keeps the blueprint at the end of its curve. The step to ShutDown is
    // taken from WaitForShutDown alone, so the flight shown for an already known animal does not
    // trigger an exit.
    if (Blueprintcurrentween > 1.0f) {
        Blueprintcurrentween = 1.0f;
        if (currentState == States::WaitForShutDown)
            SetState(States::ShutDown);
    }
    // Before any flight the ends are unset: the blueprint stays where the scene put it.
    if (Blueprint && flightStarted_)
        Blueprint->SetPosition(engine::VectorMath::Lerp(startLocation, endLocation,
                                                        BlueprintFromToCurve.Evaluate(Blueprintcurrentween)));
}

void BluePrintMachine::EmmissionON(engine::GameObject* light, const engine::Color&) {
    engine::Renderer* renderer = light ? light->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer)
        return;
    // PingPong runs from 0 to 3 and back in 6 seconds, and the clamp cuts it at 1. The light
    // therefore brightens for one second, stays white for four and darkens for one: time 0.5 gives
    // 0.5, time 2 gives 1. Lit lights pulse together because they share the game time. The colour
    // argument is not used.
    const float glow = engine::Mathf::Clamp01(engine::Mathf::PingPong(engine::Time::time(), kGlowHalfCycle));
    if (const std::shared_ptr<engine::Material> material = renderer->material())
        material->SetColor(kEmissionColor, engine::Color::Lerp(engine::Color::Black, engine::Color::White, glow));
}

void BluePrintMachine::EmmissionOFF(engine::GameObject* light, const engine::Color&) {
    engine::Renderer* renderer = light ? light->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer)
        return;
    if (const std::shared_ptr<engine::Material> material = renderer->material())
        material->SetColor(kEmissionColor, engine::Color::Black);
}

// --- Frame -----------------------------------------------------------------------------------------

void BluePrintMachine::Update() {
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
    case States::StartUp:
        currentTime += dt;
        if (currentTime > startupTime) {
            // A collected reward is not played for again: the machine starts up and then shuts
            // down.
            if (RewardCollected) {
                PrepareShutDown();
            } else {
                SetState(States::Running);
                currentTime = 0.0f;
                // The first wave's interval must be drawn here, since RunMachinery divides by it
                // before RunWaves has drawn one.
                currentSpawnSpeed = engine::Random::Global().Range(minSpawnSpeed, maxSpawnSpeed);
                if (UIManager::Instance)
                    UIManager::Instance->OnInitializedBluePrintMachine();
            }
        }
        break;
    case States::Running:
        RunMachinery(dt);
        RunWaves();
        RunLights();
        break;
    case States::ShutDown:
        ShutDown();
        break;
    // Lasts a single frame, because PrepareShutDown below replaces the state; the reward is
    // therefore given once per win.
    case States::Completed:
        if (TriggerCollider)
            TriggerCollider->SetEnabled(false);
        if (UIManager::Instance)
            UIManager::Instance->OnFinishedBluePrintMachine();
        BluePrintReward();
        BluePrintUIFeedbackReward();
        // Either branch starts the progress at zero, so the wait before the shut-down is equally
        // long when the flight marks are missing.
        if (BlueprintFrom && BlueprintTo)
            OnStartMovingBluePrint(BlueprintFrom->position(), BlueprintTo->position());
        else
            Blueprintcurrentween = 0.0f;
        // Read by ExitBluePrintMachine, which plays the success scene after the shut-down.
        IsSuccess = true;
        PrepareShutDown();
        break;
    case States::WaitForShutDown:
        // Cleared in each frame of the wait, so hits by late bumps do not carry over into another
        // game.
        currentSequence = 0;
        BluePrintUpdate();
        ScrollSheet(dt / speed);
        break;
    case States::AlreadyCompleted:
        BluePrintUpdate();
        if (TriggerCollider && TriggerCollider->enabled())
            TriggerCollider->SetEnabled(false);
        // Grows at the same rate as the blueprint's own progress, and ends this state when it
        // reaches 1.
        currentween += dt / (speed * 2.0f);
        if (currentween >= 1.0f)
            SetState(States::Disabled);
        ScrollSheet(dt / speed);
        break;
    case States::Idle:
    case States::ForceExit:
    case States::Disabled:
        break;
    }
    // Tested after the switch, so it sees a state changed in this frame. The arms go on settling
    // during the wait for the shut-down and stop once the machine is idle.
    if (currentState != States::Idle && currentState != States::ShutDown) {
        MoveFrontArms(dt);
        SwingArm(dt);
    }
}

void BluePrintMachine::RunMachinery(float dt) {
    currentRandomArmSwitch += dt;
    if (currentRandomArmSwitch > randomArmSwitch) {
        engine::Random& random = engine::Random::Global();
        randomArmSwitch = random.Range(1.0f, maxRandomArmSwitch);
        currentRandomArmSwitch = 0.0f;
        // One number holds both the arm and the direction: 5 / 2 picks arm 2, the short right one,
        // and the odd remainder sends it back to its first position.
        whichArm = random.RangeInclusive(0, 7);
        engine::Animator* arms[] = {ArmShortLeft, ArmLongLeft, ArmShortRight, ArmLongRight};
        bool* states[] = {&ArmShortLeftState, &ArmLongLeftState, &ArmShortRightState, &ArmLongRightState};
        bool& armState = *states[whichArm / 2];
        // An even pick sends an arm from its first position to its second, an odd one back.
        const bool toSecond = whichArm % 2 == 0;
        // The flag is true in the first position, so equality means the arm is not yet where the
        // pick wants it. Otherwise the pick does nothing and the arm waits for another draw.
        if (armState == toSecond) {
            if (engine::Animator* arm = arms[whichArm / 2])
                arm->SetTrigger(toSecond ? kMoveToLoc2 : kMoveToLoc1);
            armState = !toSecond;
        }
    }
    if (Wheel)
        Wheel->Rotate(kBackward, kWheelDegrees * dt);
    if (Gear1)
        Gear1->Rotate(kBackward, kGearDegrees * dt);
    if (Gear2)
        Gear2->Rotate(kBackward, kGearDegrees * dt);
    // While the game runs, currentTime is the elapsed share of the spawn interval: with an
    // interval of 2 seconds, half a second adds 0.25. An interval of zero or less counts plain
    // seconds instead, which avoids a division by zero.
    currentTime += currentSpawnSpeed > 0.0f ? dt / currentSpawnSpeed : dt;
    // The sheet runs twice as fast during play as in the closing states.
    ScrollSheet(2.0f * dt / speed);
}

void BluePrintMachine::ScrollSheet(float step) {
    // Despite its name, this is the accumulated horizontal offset, so the sheet continues from
    // where it stood when the state changes.
    tilingSpeed -= step;
    offset = engine::Vector2(tilingSpeed, kSheetRow);
    if (SheetRenderer)
        if (const std::shared_ptr<engine::Material> material = SheetRenderer->material())
            material->SetTextureOffset(kMainTex, offset);
}

void BluePrintMachine::RunWaves() {
    if (currentTime <= 1.0f)
        return;
    engine::Random& random = engine::Random::Global();
    currentTime = 0.0f;
    currentSpawnSpeed = random.Range(minSpawnSpeed, maxSpawnSpeed);
    // The largest value must match the last index of kWaveDelays. A draw of 2 gives three bumps,
    // at 0, 0.3 and 0.6 seconds.
    const int n = random.RangeInclusive(0, 3);
    locationBump = random.RangeInclusive(0, 7);
    for (int i = 0; i <= n; ++i)
        Invoke(kNewBump, kWaveDelays[i]);
    // The lanes are drawn, so a debug trace of each wave is what lets a scripted run play the game.
    engine::Log::Debug("[BluePrintMachine] {} wave {}: {} bump(s) in lane {}", gameObject()->name(), ++wavesRun_,
                       n + 1, locationBump);
}

void BluePrintMachine::NewBump() {
    // Invoke passes no argument, so the lane comes from locationBump. The check on lanesComplete_
    // stands in for null tests on the two marks below.
    if (!lanesComplete_ || !Bump || locationBump < 0 || locationBump >= kLanes)
        return;
    engine::Transform* start = StartLocations[locationBump];
    engine::Transform* end = EndLocations[locationBump];
    engine::GameObject* copy = engine::Instantiate(Bump->gameObject());
    copy->transform()->SetParent(transform(), true);
    copy->transform()->SetRotation(start->rotation());
    // The copy is activated before OnStartMoving is called, so a template kept inactive in the
    // scene still yields working bumps.
    copy->SetActive(true);
    if (auto* bump = copy->GetComponent<BluePrintMachineBump>())
        bump->OnStartMoving(start->position(), end->position(), speed, locationBump, this);
}

void BluePrintMachine::RunLights() {
    engine::GameObject* lights[] = {LightReward1, LightReward2, LightReward3};
    const int moments[] = {LightMoment1, LightMoment2, LightMoment3};
    for (int i = 0; i < 3; ++i) {
        // The count has to exceed the moment: with a moment of 8, the light comes on at the ninth
        // hit. Misses lower the count, so a light can go out again.
        if (currentSequence > moments[i]) {
            EmmissionON(lights[i], engine::Color::White);
            lightShown_[i] = 1;
        } else if (lightShown_[i] != 0) {
            // Black is written once when a light goes out; lightShown_ at 0 then spares the
            // material a write in later frames. A lit light is written each frame because its glow
            // changes.
            EmmissionOFF(lights[i], engine::Color::White);
            lightShown_[i] = 0;
        }
    }
}

void BluePrintMachine::MoveFrontArms(float dt) {
    engine::Transform* arms[] = {ArmFront1, ArmFront2, ArmFront3, ArmFront4};
    const engine::Vector3 origins[] = {ArmFront1Origin, ArmFront2Origin, ArmFront3Origin, ArmFront4Origin};
    const int values[] = {Button1Value, Button2Value, Button3Value, Button4Value};
    for (int i = 0; i < 4; ++i) {
        if (!arms[i])
            continue;
        // Value 0 puts the arm at its origin, value 1 shifts it by offsetY against the y axis.
        const engine::Vector3 target = origins[i] + engine::Vector3(0.0f, -offsetY * static_cast<float>(values[i]), 0.0f);
        const engine::Vector3 now = arms[i]->position();
        // An arm that has arrived is left alone; the blend would only ever creep closer.
        if (now == target)
            continue;
        // Each frame covers a share of the remaining way, 16 per cent for a frame of 0.02 seconds,
        // so the last step has to be a jump onto the exact target. That makes the equality test
        // above succeed in the next frame.
        arms[i]->SetPosition(engine::VectorMath::SqrMagnitude(target - now) < kArmArrived
                                 ? target
                                 : engine::VectorMath::Lerp(now, target, dt * kArmFollow));
    }
}

void BluePrintMachine::SwingArm(float dt) {
    if (!armRotating)
        return;
    // Despite its name, rotationSpeed is the length of the swing in seconds: a larger value makes
    // it slower.
    currentween2 += dt / rotationSpeed;
    engine::Transform* arm = currentArm;
    if (currentween2 < 1.0f) {
        if (arm)
            arm->SetLocalEulerAngles(engine::Vector3(0.0f, FromToCurve.Evaluate(currentween2), 0.0f));
        return;
    }
    // The curve need not end at zero, so the arm is set straight explicitly before the swing is
    // switched off.
    if (arm)
        arm->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 0.0f));
    armRotating = false;
}

} // namespace brisal
