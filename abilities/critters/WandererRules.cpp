#include "abilities/critters/WandererRules.h"

#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace brisal::wander {

bool GroundProbe(const engine::Vector3& start, float length, int layerMask, engine::RaycastHit& hit,
                 engine::QueryTriggerInteraction triggers) {
    return engine::Physics::Raycast(start, engine::Vector3(0.0f, -1.0f, 0.0f), hit, length, layerMask, triggers);
}

bool TakePath(engine::NavMeshAgent& agent, const engine::Vector3& point, PathAcceptance acceptance) {
    // One path kept per thread: creatures choose spots often enough that a fresh corner list each
    // time would show up, and the agent copies what it takes.
    thread_local engine::NavMeshPath path;
    path.ClearCorners();
    if (!agent.CalculatePath(point, path))
        return false;
    const bool accepted = path.status == engine::NavMeshPathStatus::PathComplete ||
                          (acceptance == PathAcceptance::CompleteOrPartial &&
                           path.status == engine::NavMeshPathStatus::PathPartial);
    return accepted && agent.SetPath(path);
}

void VisibilityWatch::Find(engine::GameObject& creature) {
    renderer_ = creature.GetComponentInChildren<engine::Renderer>();
    visible_ = true;
}

bool VisibilityWatch::Changed(bool& visible) {
    engine::Renderer* r = renderer_.Get();
    if (!r)
        return false;
    const bool now = r->isVisible();
    if (now == visible_)
        return false;
    visible_ = now;
    visible = now;
    return true;
}

engine::Renderer* VisibilityWatch::renderer() const {
    return renderer_.Get();
}

bool RandomChatter(engine::Random& random, int n, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                   float volume, const engine::Vector3& position) {
    // The draw happens even with no clips, so a seeded run draws the same numbers whatever the
    // scene's lists hold.
    if (n <= 0)
        return false;
    const int r = random.Range(0, n);
    if (r >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(r)])
        return false;
    PlayAt(clips[static_cast<size_t>(r)], volume, position);
    return true;
}

void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume, const engine::Vector3& position) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, position, false, false, false, nullptr);
}

} // namespace brisal::wander
