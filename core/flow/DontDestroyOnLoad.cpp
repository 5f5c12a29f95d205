/*
 * Keeps objects alive across scene loads and controls when they go away. The static `created`
 * admits one root at a time, and `owner_` records which instance set it, so that only this one
 * clears it when destroyed. The fading helper lowers its sources' volumes frame by frame, removes
 * each silent one, and then itself once no child is left. The instantiating helper copies a prefab
 * and removes its own object.
 */
#include "core/flow/DontDestroyOnLoad.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(DontDestroyOnLoad)
ENGINE_REGISTER_COMPONENT(DontDestroyOnLoadScript)
ENGINE_REGISTER_COMPONENT(InstantiateDontDestroyOnLoad)

bool DontDestroyOnLoad::created = false;

void DontDestroyOnLoad::Reflect(engine::TypeBuilder<DontDestroyOnLoad>& t) {
    ENGINE_HANDLER(OnFix);
    ENGINE_HANDLER(OnDestroyThis);
}

void DontDestroyOnLoad::Awake() {
    if (created) {
        engine::Log::Warning("[DontDestroyOnLoad] A root exists already; '{}' removes itself",
                             gameObject()->name());
        // Destruction is deferred, so the duplicate is switched off at once to keep it from
        // running until then.
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    created = true;
    owner_ = true;
}

void DontDestroyOnLoad::OnDestroy() {
    // A rejected duplicate never became owner, so its end leaves the flag of the real root set.
    if (owner_)
        created = false;
}

void DontDestroyOnLoad::OnFix() {
    engine::DontDestroyOnLoad(gameObject());
}

void DontDestroyOnLoad::OnDestroyThis() {
    // Deferred: the callers run on the root itself (fade callbacks, routines of its managers).
    created = false;
    // Ownership is given up now, as a new root may set `created` before this object's OnDestroy
    // runs, which must not clear it again.
    owner_ = false;
    gameObject()->SetName("DontDestroyOnLoad (destroyed)");
    engine::Destroy(gameObject());
}

void DontDestroyOnLoadScript::Reflect(engine::TypeBuilder<DontDestroyOnLoadScript>& t) {
    ENGINE_FIELD(FadeOut);
    ENGINE_FIELD(OnComplete);
}

void DontDestroyOnLoadScript::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void DontDestroyOnLoadScript::Start() {
    for (engine::AudioSource* source : GetComponentsInChildren<engine::AudioSource>(true))
        audioSources.emplace_back(source);
}

void DontDestroyOnLoadScript::Update() {
    if (!FadeOut)
        return;
    for (auto& source : audioSources) {
        // Skips sources that are gone or already condemned by an earlier frame or by another
        // source on the same object.
        if (!source || source->gameObject()->IsDestroyRequested())
            continue;
        // From volume 1 the fade takes 1 / 0.5 = 2 seconds.
        source->volume -= kFadeRate * engine::Time::deltaTime();
        if (source->volume <= 0.0f) {
            source->volume = 0.0f;
            engine::Destroy(source->gameObject());
        }
    }
    int alive = 0;
    // Children condemned above still count in childCount() until they are really destroyed, so
    // they are left out here.
    for (int i = 0; i < transform()->childCount(); ++i)
        if (!transform()->GetChild(i)->gameObject()->IsDestroyRequested())
            ++alive;
    if (alive == 0) {
        OnComplete = true;
        engine::Destroy(gameObject());
    }
}

void InstantiateDontDestroyOnLoad::Awake() {
    if (auto prefab = engine::Assets::Load<engine::Prefab>(kAssetPath)) {
        engine::GameObject* copy = engine::Instantiate(*prefab);
        copy->SetName(kAssetPath);
    } else {
        LogError("no prefab asset '{}'", kAssetPath);
    }
    // Runs whether or not the prefab was found; this object is needed for one attempt only.
    engine::Destroy(gameObject());
}

} // namespace brisal
