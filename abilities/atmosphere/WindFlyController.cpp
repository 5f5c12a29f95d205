#include "abilities/atmosphere/WindFlyController.h"

#include "abilities/atmosphere/WindBehaviour.h"
#include "abilities/atmosphere/WindFXManager.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/WindZone.h"

#include <algorithm>
#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(WindFlyController)

void WindFlyController::Reflect(engine::TypeBuilder<WindFlyController>& t) {
    ENGINE_FIELD(MeadowsWindBehaviour);
    ENGINE_FIELD(RedHillsWindBehaviour);
    ENGINE_FIELD(BeachWindBehaviour);
    ENGINE_FIELD(DesertWindBehaviour);
    ENGINE_FIELD(JungleWindBehaviour);
    ENGINE_FIELD(SelectedWindBehaviour);
    ENGINE_HANDLER(SlowUpdate);
    ENGINE_HANDLER(OnSetWindBehaviour);
}

void WindFlyController::Start() {
    const WindFXManager* manager = WindFXManager::Instance.Get();
    windZone = manager ? manager->Zone() : nullptr;
    windAmount = WantedAmount();
    const CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub && hub->ReduzeLocation)
        transform()->SetPosition(hub->ReduzeLocation->transform()->position());
    InvokeRepeating("SlowUpdate", 0.0f, 1.0f);
}

void WindFlyController::Join(WindBehaviour* streak) {
    if (std::find(streaks_.begin(), streaks_.end(), streak) != streaks_.end() ||
        std::find(sleepers_.begin(), sleepers_.end(), streak) != sleepers_.end())
        return;
    streak->joinOrder = ++joins_;
    streaks_.push_back(streak);
    // Away from the pass it may have been moved unseen: it parks again at its next sleep.
    streak->Unpark();
}

void WindFlyController::Leave(WindBehaviour* streak) {
    if (auto slept = std::find(sleepers_.begin(), sleepers_.end(), streak); slept != sleepers_.end()) {
        streak->Wake(frames_, SleptUntil(*streak));
        *slept = sleepers_.back();
        sleepers_.pop_back();
        return;
    }
    auto it = std::find(streaks_.begin(), streaks_.end(), streak);
    if (it == streaks_.end())
        return;
    if (passing_)
        *it = nullptr;
    else
        streaks_.erase(it);
}

std::uint64_t WindFlyController::SleptUntil(const WindBehaviour& sleeper) const {
    // Every pass recorded went by the sleeper, but for one running now that has not yet reached
    // its place (the streak ticking there joined after it).
    const bool reached = !passing_ || sleeper.joinOrder < passOrder_;
    return frames_.now() + (reached ? 1 : 0);
}

void WindFlyController::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 at = camera ? camera->transform()->position() : engine::Vector3(0.0f);
    const bool still = hub::InEscapeRoom();
    if (anyParked_ && transform()->worldStamp() != parkedStamp_)
        UnparkAll(); // the swarm moved, and its parked streaks with it: their trails record again
    if (!sleepers_.empty()) {
        frames_.Record(dt, camera != nullptr);
        // A step back in time would undo the sums the sleep relies on: all wake.
        WakeDue(!(dt >= 0.0f));
    }
    passing_ = true;
    // By index: a streak that joins during the pass is added at the end.
    for (size_t i = 0; i < streaks_.size(); ++i) {
        WindBehaviour* streak = streaks_[i];
        if (!streak)
            continue;
        passOrder_ = streak->joinOrder;
        streak->Tick(camera ? &at : nullptr, still, dt);
        // Faded out for good, the streak only counts time until its next draw.
        if (streaks_[i] == streak && streak->Done()) {
            if (sleepers_.empty()) {
                frames_.ForgetAll();
                frames_.Record(dt, camera != nullptr);
                nextWake_ = std::numeric_limits<double>::infinity();
                nextRecheck_ = std::numeric_limits<std::uint64_t>::max();
            }
            streak->Sleep(frames_);
            if (streak->ParkIfEmpty() && !anyParked_) {
                anyParked_ = true;
                parkedStamp_ = transform()->worldStamp();
            }
            nextWake_ = std::min(nextWake_, streak->WakeAt());
            nextRecheck_ = std::min(nextRecheck_, streak->Recheck());
            sleepers_.push_back(streak);
            streaks_[i] = nullptr;
        }
    }
    passing_ = false;
    std::erase(streaks_, nullptr);
    if (wakeAll_) {
        wakeAll_ = false;
        WakeAll();
    }
    TrimFrames();
}

void WindFlyController::OnDisable() {
    // Switched off by a tick of its own pass, the swarm wakes its sleepers once the pass is over.
    if (passing_)
        wakeAll_ = true;
    else
        WakeAll();
}

void WindFlyController::WakeAll() {
    for (WindBehaviour* sleeper : sleepers_) {
        sleeper->Wake(frames_, SleptUntil(*sleeper));
        TakePlace(sleeper);
    }
    sleepers_.clear();
}

void WindFlyController::WakeDue(bool all) {
    const std::uint64_t now = frames_.now();
    const double clock = frames_.clock();
    if (!all && clock < nextWake_ && now < nextRecheck_)
        return;
    // The next earliest kept in locals: members would be stored at every sleeper.
    double nextWake = std::numeric_limits<double>::infinity();
    std::uint64_t nextRecheck = std::numeric_limits<std::uint64_t>::max();
    for (size_t i = 0; i < sleepers_.size();) {
        WindBehaviour* sleeper = sleepers_[i];
        if (!all && !sleeper->DueBy(now, clock)) {
            nextWake = std::min(nextWake, sleeper->WakeAt());
            nextRecheck = std::min(nextRecheck, sleeper->Recheck());
            ++i;
            continue;
        }
        sleeper->Wake(frames_, now); // this frame's pass is still to come
        sleepers_[i] = sleepers_.back();
        sleepers_.pop_back();
        TakePlace(sleeper);
    }
    nextWake_ = nextWake;
    nextRecheck_ = nextRecheck;
}

void WindFlyController::UnparkAll() {
    for (WindBehaviour* streak : streaks_)
        if (streak)
            streak->Unpark();
    for (WindBehaviour* sleeper : sleepers_)
        sleeper->Unpark();
    anyParked_ = false;
}

void WindFlyController::TakePlace(WindBehaviour* sleeper) {
    // Between the streaks that joined before it and those that joined after.
    const auto place = std::lower_bound(
        streaks_.begin(), streaks_.end(), sleeper->joinOrder,
        [](const WindBehaviour* streak, std::uint64_t order) { return streak->joinOrder < order; });
    streaks_.insert(place, sleeper);
}

void WindFlyController::TrimFrames() {
    if (sleepers_.empty())
        return;
    // Every sleeper wakes within a few hundred frames, so the log stays short; it is cut now
    // and then rather than every frame.
    if (frames_.size() < 1024)
        return;
    std::uint64_t from = frames_.now() + 1;
    for (const WindBehaviour* sleeper : sleepers_)
        from = std::min(from, sleeper->SleptFrom());
    frames_.ForgetBefore(from);
}

int WindFlyController::WantedAmount() const {
    const WindFXManager* manager = WindFXManager::Instance.Get();
    if (!windZone || !manager)
        return 0;
    return static_cast<int>(windZone->windMain * static_cast<float>(manager->WindMultiplier));
}

const std::shared_ptr<engine::Prefab>* WindFlyController::TemplateFor(WindTypes type) const {
    switch (type) {
    case WindTypes::Meadows:
        return &MeadowsWindBehaviour;
    case WindTypes::PinkHills:
        return &RedHillsWindBehaviour;
    case WindTypes::Beach:
        return &BeachWindBehaviour;
    case WindTypes::Jungle:
        return &JungleWindBehaviour;
    case WindTypes::Desert:
        return &DesertWindBehaviour;
    default:
        return nullptr;
    }
}

void WindFlyController::SlowUpdate() {
    windAmount = WantedAmount();
    const int count = static_cast<int>(childs.size());
    if (count > windAmount) {
        DropAll();
        AddMissing();
    } else if (count < windAmount) {
        AddMissing();
    }
    TraceCount();
}

void WindFlyController::OnSetWindBehaviour(WindTypes _windType) {
    if (_windType == currentWindType)
        return;
    currentWindType = _windType;
    if (const std::shared_ptr<engine::Prefab>* chosen = TemplateFor(_windType))
        SelectedWindBehaviour = *chosen;
    DropAll();
    AddMissing();
    TraceCount();
}

void WindFlyController::DropAll() {
    for (const engine::Ref<engine::GameObject>& streak : childs)
        if (streak)
            if (auto* behaviour = streak->GetComponent<WindBehaviour>())
                behaviour->OnDestroyList();
    childs.clear();
}

void WindFlyController::AddMissing() {
    if (!SelectedWindBehaviour)
        return;
    for (int i = static_cast<int>(childs.size()); i < windAmount; ++i)
        childs.emplace_back(engine::Instantiate(*SelectedWindBehaviour, transform()));
}

void WindFlyController::TraceCount() {
    const int count = static_cast<int>(childs.size());
    if (count == tracedCount_)
        return;
    tracedCount_ = count;
    engine::Log::Info("[WindFlyController] {} streaks", count);
}

} // namespace brisal
