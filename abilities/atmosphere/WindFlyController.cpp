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
    if (std::find(streaks_.begin(), streaks_.end(), streak) == streaks_.end())
        streaks_.push_back(streak);
}

void WindFlyController::Leave(WindBehaviour* streak) {
    auto it = std::find(streaks_.begin(), streaks_.end(), streak);
    if (it == streaks_.end())
        return;
    if (passing_)
        *it = nullptr;
    else
        streaks_.erase(it);
}

void WindFlyController::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 at = camera ? camera->transform()->position() : engine::Vector3(0.0f);
    const bool still = hub::InEscapeRoom();
    passing_ = true;
    // By index: a streak that joins during the pass is added at the end.
    for (size_t i = 0; i < streaks_.size(); ++i)
        if (WindBehaviour* streak = streaks_[i])
            streak->Tick(camera ? &at : nullptr, still, dt);
    passing_ = false;
    std::erase(streaks_, nullptr);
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
