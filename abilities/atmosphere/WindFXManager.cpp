/*
 * Creates the dust effect and the streak swarm once, then polls EnableDust and WindType, so a
 * changed field takes effect at the next SlowUpdate. The swarm reaches back through Instance for
 * the zone and the multiplier when it works out its streak count.
 */
#include "abilities/atmosphere/WindFXManager.h"

#include "abilities/atmosphere/WindFlyController.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/WindZone.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WindFXManager)

engine::SingletonRef<WindFXManager> WindFXManager::Instance;

void WindFXManager::Reflect(engine::TypeBuilder<WindFXManager>& t) {
    ENGINE_FIELD(DustFX);
    ENGINE_FIELD(WindFlyFX);
    ENGINE_FIELD(EnableDust);
    ENGINE_FIELD(WindMultiplier);
    ENGINE_FIELD(WindType);
    ENGINE_HANDLER(SlowUpdate);
}

void WindFXManager::Awake() {
    Instance.Claim(this);
}

void WindFXManager::OnDestroy() {
    Instance.Release(this);
}

engine::WindZone* WindFXManager::Zone() const {
    engine::WindZone* zone = zone_.Get();
    // A failed search is not remembered: without a zone, each call searches the components again.
    if (!zone || zone->IsDestroyRequested()) {
        zone = GetComponent<engine::WindZone>();
        zone_ = zone;
    }
    return zone;
}

float WindFXManager::WindStrength() const {
    const engine::WindZone* zone = Zone();
    return zone ? zone->windMain : 0.0f;
}

void WindFXManager::Start() {
    if (DustFX)
        dustFX = engine::Instantiate(*DustFX, transform());
    if (WindFlyFX) {
        engine::GameObject* swarm = engine::Instantiate(*WindFlyFX, transform());
        windFlyFX = swarm ? swarm->GetComponent<WindFlyController>() : nullptr;
        if (swarm && !windFlyFX)
            LogError("field 'WindFlyFX': the template has no WindFlyController; no wind streaks");
    }
    InvokeRepeating("SlowUpdate", 0.0f, 1.0f);
}

void WindFXManager::SlowUpdate() {
    // Comes before the swarm check, so the dust still switches when there is no swarm.
    if (dustFX && dustFX->activeSelf() != EnableDust)
        dustFX->SetActive(EnableDust);
    if (!windFlyFX)
        return;
    engine::GameObject* swarm = windFlyFX->gameObject();
    if (IsWindOn(WindType)) {
        if (!swarm->activeSelf())
            swarm->SetActive(true);
        // Cheap to repeat: the swarm returns at once if the type equals its last one, otherwise it
        // replaces its streaks.
        windFlyFX->OnSetWindBehaviour(WindType);
    } else if (swarm->activeSelf()) {
        // The swarm is not told of none, so going back to its last look replaces no streaks.
        swarm->SetActive(false);
    }
}

} // namespace brisal
