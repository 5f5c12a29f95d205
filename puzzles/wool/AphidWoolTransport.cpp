/*
 * Moves an aphid through a small state machine that Update steps every frame. OnNewBallOfWool
 * fills the WoolDrops queue; a free aphid takes the front entry through CollectBallOfWool,
 * DeliveringWool, PlaceBallOfWool and BallInserted, and is then free again. The flags idling and
 * startWaiting mark it as free, CurrentState names the leg under way, and working opens the
 * arrival test. Both walking legs clear working and let a delayed StartWorking set it again, so an
 * aphid that has not yet set off is not taken for one that has arrived.
 */
#include "puzzles/wool/AphidWoolTransport.h"

#include "abilities/wool/BallOfWoolDrop.h"
#include "core/sound/AudioManager.h"
#include "puzzles/wool/WoolTube.h"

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

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AphidWoolTransport)

void AphidWoolTransport::Reflect(engine::TypeBuilder<AphidWoolTransport>& t) {
    ENGINE_FIELD(WoolTube);
    ENGINE_FIELD(WanderingLocation);
    ENGINE_FIELD(AudioSamples);
    ENGINE_FIELD(AphidAnimator);
    ENGINE_FIELD(AphidBallOfWool);
    ENGINE_FIELD(thisNavMeshAgent);
    ENGINE_FIELD(InsertWool);
    ENGINE_FIELD(StartWandering);
    ENGINE_FIELD(AllowedDistance);
    ENGINE_FIELD(ObjectMaxSpeed);
    ENGINE_FIELD(MaxChangeFreq);
    ENGINE_HANDLER(OnNewBallOfWool);
    ENGINE_HANDLER(OnStartWandering);
    // Invoke names these last three methods by string, so renaming one means changing its string
    // as well.
    ENGINE_HANDLER(StartWorking);
    ENGINE_HANDLER(StartIdleWalk);
    ENGINE_HANDLER(BallInserted);
}

// StartWandering is read here, once, so an OnStartWandering that came earlier decides the branch.
// Either way the aphid ends up free to take a ball.
void AphidWoolTransport::Start() {
    started_ = true;
    if (!WoolTube)
        LogError("field 'WoolTube' is not set; the aphid fetches no ball");
    if (!thisNavMeshAgent)
        LogError("field 'thisNavMeshAgent' is not set; the aphid stands still");
    wanderingLocation =
        WanderingLocation ? WanderingLocation->transform()->position() : transform()->position();
    if (StartWandering) {
        idling = true;
        ChangeSpeedAndLocation();
    } else {
        startWaiting = true;
    }
}

void AphidWoolTransport::OnNewBallOfWool(BallOfWoolDrop* _woolDrop) {
    if (!_woolDrop)
        return;
    // Compares dispensers, not colours: releases from A, B and A again leave A, B. An entry stays
    // until BallInserted, so a dispenser still counts as queued while its ball is being carried.
    const bool queued =
        std::any_of(WoolDrops.begin(), WoolDrops.end(),
                    [_woolDrop](const engine::Ref<BallOfWoolDrop>& drop) { return drop.Get() == _woolDrop; });
    if (queued) {
        LogInfo("{} is queued already; its ball now carries {}", _woolDrop->gameObject()->name(),
                engine::EnumName(_woolDrop->Color));
        return;
    }
    WoolDrops.emplace_back(_woolDrop);
    LogInfo("{} queued ({} waiting)", _woolDrop->gameObject()->name(), WoolDrops.size());
}

void AphidWoolTransport::OnStartWandering() {
    // An encounter solved before this load sends the aphid off before its first frame: it then
    // starts wandering there, about its centre.
    if (!started_) {
        StartWandering = true;
        return;
    }
    // A delivery waiting or under way is not interrupted; BallInserted sets idling afterwards
    // anyway. A repeated call while wandering does not draw a new stroll.
    if (idling || !WoolDrops.empty() || CurrentState == AphidState::Collecting ||
        CurrentState == AphidState::Placing || CurrentState == AphidState::Insert)
        return;
    startWaiting = false;
    idling = true;
    ChangeSpeedAndLocation();
}

void AphidWoolTransport::Trigger(const char* name) const {
    if (AphidAnimator)
        AphidAnimator->SetTrigger(name);
}

void AphidWoolTransport::Walk(float speed, const engine::Vector3& target) {
    if (!thisNavMeshAgent)
        return;
    thisNavMeshAgent->speed = speed;
    thisNavMeshAgent->SetIsStopped(false);
    if (!thisNavMeshAgent->SetDestination(target) && !reportedNoWay_) {
        reportedNoWay_ = true;
        LogWarning("no way to ({:.1f}, {:.1f}, {:.1f}); the aphid waits where it stands", target.x, target.y,
                   target.z);
    }
}

void AphidWoolTransport::ChangeSpeedAndLocation() {
    currentChangeFreq = 0.0f;
    // The inner max keeps the range from turning upside down when the field is set below 1.
    randomChangeFreq = random_.Range(1.0f, std::max(1.0f, MaxChangeFreq));
    const float r = random_.Range(1.0f, std::max(1.0f, ObjectMaxSpeed));
    // Draws up to 2 become a pause instead of a very slow walk: 1.7 gives 0, while 3.5 stays 3.5.
    randomSpeed = r > 2.0f ? r : 0.0f;
    // Six slots are drawn whatever the number of clips, and a slot without a clip is silent: with
    // 3 clips, 0 to 2 play and 3 to 5 do not.
    const int sample = random_.Range(0, 6);
    if (sample < static_cast<int>(AudioSamples.size()) && AudioSamples[static_cast<size_t>(sample)] &&
        AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(AudioSamples[static_cast<size_t>(sample)], 0.3f,
                                          transform()->position());
    // A pause freezes the animation as well, until Update restores speed 1 along with "Idle".
    if (AphidAnimator)
        AphidAnimator->speed = randomSpeed;
    Trigger("Collecting");
    const engine::Vector3 target =
        wanderingLocation + engine::Vector3{random_.Range(-AllowedDistance, AllowedDistance), 0.0f,
                                            random_.Range(-AllowedDistance, AllowedDistance)};
    Walk(randomSpeed, target);
    // Gives the agent a second to pick up speed; without the delay Update could see zero velocity
    // on the first frame and go to "Idle" at once.
    Invoke("StartIdleWalk", 1.0f);
}

void AphidWoolTransport::StartIdleWalk() {
    idlingWalking = true;
}

void AphidWoolTransport::StartWorking() {
    working = true;
}

// Needs both a standstill and a distance strictly below kArrived: stopped at 0.8 counts, stopped
// at 1.0 does not, and passing by at speed does not either. Without an agent the aphid counts as
// still; without a mark it never arrives.
bool AphidWoolTransport::ArrivedAt(const engine::GameObject* mark) const {
    if (!mark)
        return false;
    const bool still = !thisNavMeshAgent || thisNavMeshAgent->velocity() == engine::Vector3{0, 0, 0};
    return still &&
           engine::VectorMath::Distance(transform()->position(), mark->transform()->position()) < kArrived;
}

void AphidWoolTransport::Update() {
    if (working) {
        if (CurrentState == AphidState::Placing && WoolTube && ArrivedAt(WoolTube->PlaceLocation.Get())) {
            working = false;
            PlaceBallOfWool();
        } else if (CurrentState == AphidState::Collecting && !WoolDrops.empty() && WoolDrops.front() &&
                   ArrivedAt(WoolDrops.front()->WoolDropLocation.Get())) {
            // The entry stays at the front after the pick-up, because DeliveringWool and
            // BallInserted still read the colour from it.
            WoolDrops.front()->OnPickedUp();
            DeliveringWool();
        }
    }
    if (idling) {
        currentChangeFreq += engine::Time::deltaTime();
        if (currentChangeFreq > randomChangeFreq)
            ChangeSpeedAndLocation();
        if (idlingWalking &&
            (!thisNavMeshAgent || thisNavMeshAgent->velocity() == engine::Vector3{0, 0, 0})) {
            if (AphidAnimator)
                AphidAnimator->speed = 1.0f;
            Trigger("Idle");
            idlingWalking = false;
        }
    }
    // Only a free aphid takes a ball, so one queued during a delivery waits its turn. A tube is
    // required before setting off, since the later legs depend on it.
    if ((idling || startWaiting) && !WoolDrops.empty() && WoolTube)
        CollectBallOfWool();
}

void AphidWoolTransport::CollectBallOfWool() {
    idling = false;
    startWaiting = false;
    working = false;
    // A stroll begun less than a second ago still has this call pending; it would set
    // idlingWalking during the delivery.
    CancelInvoke("StartIdleWalk");
    idlingWalking = false;
    BallOfWoolDrop* head = WoolDrops.front().Get();
    if (AphidAnimator)
        AphidAnimator->speed = kFetchSpeed;
    if (head && head->WoolDropLocation)
        Walk(kFetchSpeed, head->WoolDropLocation->transform()->position());
    CurrentState = AphidState::Collecting;
    Trigger("Collecting");
    LogInfo("fetches the ball of {}", head ? head->gameObject()->name() : "(gone)");
    Invoke("StartWorking", 1.0f);
}

// Relies on Update having just checked that the queue has a front entry and that it is not null,
// so head is used without a test.
void AphidWoolTransport::DeliveringWool() {
    working = false;
    BallOfWoolDrop* head = WoolDrops.front().Get();
    if (AphidAnimator)
        AphidAnimator->speed = kCarrySpeed;
    if (WoolTube->PlaceLocation)
        Walk(kCarrySpeed, WoolTube->PlaceLocation->transform()->position());
    CurrentState = AphidState::Placing;
    if (AphidBallOfWool)
        if (auto* renderer = AphidBallOfWool->GetComponent<engine::Renderer>())
            if (const auto material = renderer->material())
                material->SetColor("_Color", head->OnGetColor());
    Trigger("Placing");
    Invoke("StartWorking", 1.0f);
}

void AphidWoolTransport::PlaceBallOfWool() {
    working = false;
    if (thisNavMeshAgent) {
        thisNavMeshAgent->speed = 0.0f;
        // The stop lasts until the next Walk, which clears it.
        thisNavMeshAgent->SetIsStopped(true);
    }
    CurrentState = AphidState::Insert;
    Trigger("Place");
    if (InsertWool && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(InsertWool, 1.0f, transform()->position());
    Invoke("BallInserted", kInsertTime);
}

void AphidWoolTransport::BallInserted() {
    if (WoolDrops.empty())
        return;
    BallOfWoolDrop* head = WoolDrops.front().Get();
    // Removed before the tube is told: the tube may answer by shooting a ball from this same
    // dispenser, and OnNewBallOfWool would turn it away while the old entry stood. Setting idling
    // before the null test lets the aphid go on even if the dispenser is gone.
    WoolDrops.erase(WoolDrops.begin());
    idling = true;
    if (!head || !WoolTube)
        return;
    // Reset comes before the broadcasts for the same reason: done later, it would fall on a ball
    // the tube had just sent out.
    head->OnReset();
    LogInfo("inserts {}", engine::EnumName(head->Color));
    WoolTube->gameObject()->BroadcastMessage("OnWoolBallColor", engine::Value(head->OnGetColor()));
    WoolTube->gameObject()->BroadcastMessage("OnWoolBallColorEnum", engine::Value(head->Color));
}

} // namespace brisal
