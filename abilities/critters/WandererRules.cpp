/*
 * Gathers the helpers creatures share for probing the ground, taking paths, making sounds and
 * finding Reduze. Two classes keep state between calls. VisibilityWatch needs Find before Changed
 * can report anything, and MeshCensus expects Due, then Count for each agent of the group, then
 * Report, which clears the numbers for the next round.
 */
#include "abilities/critters/WandererRules.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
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
    // The path object outlives the call, so the corners of the previous request have to go first.
    path.ClearCorners();
    if (!agent.CalculatePath(point, path))
        return false;
    const bool accepted = path.status == engine::NavMeshPathStatus::PathComplete ||
                          (acceptance == PathAcceptance::CompleteOrPartial &&
                           path.status == engine::NavMeshPathStatus::PathPartial);
    // A refused path never reaches the agent, and an accepted one counts as taken only if the
    // agent accepts it too.
    return accepted && agent.SetPath(path);
}

void VisibilityWatch::Find(engine::GameObject& creature) {
    renderer_ = creature.GetComponentInChildren<engine::Renderer>();
    // The creature is assumed visible at first, so one that starts out of view gets a change to
    // false at its first check, while one in view gets none.
    visible_ = true;
}

// The parameter is written only when the result is true; after false it holds whatever the caller
// had put there.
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
    // An n above the number of clips sets how often the creature stays silent: with n = 10 and 3
    // clips, only draws 0 to 2 can play, about three times in ten.
    const int r = random.Range(0, n);
    if (r >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(r)])
        return false;
    PlayAt(clips[static_cast<size_t>(r)], volume, position);
    return true;
}

void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume, const engine::Vector3& position) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, position);
}

void PutOnLayer(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform()->Children())
        PutOnLayer(*child->gameObject(), layer);
}

bool ReduzePosition(engine::Vector3& position) {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    if (!anchors || !anchors->Reduze)
        return false;
    position = anchors->Reduze->transform()->position();
    return true;
}

bool MeshCensus::Due(float deltaTime) {
    elapsed_ += deltaTime;
    if (elapsed_ < kPeriod)
        return false;
    // Taking off one period instead of resetting to zero keeps the remainder: 59.99 plus a frame
    // of 0.03 leaves 0.02, so the reports do not drift.
    elapsed_ -= kPeriod;
    return true;
}

void MeshCensus::Count(const engine::NavMeshAgent* agent) {
    ++total_;
    if (!agent)
        return;
    if (agent->isOnNavMesh()) {
        ++onMesh_;
        return;
    }
    // Out of view some animals switch their agent off; it is still on its mesh when the mesh lies
    // right under where it stands.
    if (agent->enabled())
        return;
    // Only a switched-off agent gets this far; an enabled one off the mesh has already been left
    // out of the count.
    engine::NavMeshHit hit;
    // The agent's object sits baseOffset above the mesh, so the offset comes off before sampling:
    // height 3.0 with an offset of 0.5 samples around 2.5.
    const engine::Vector3 foot = agent->transform()->position() - engine::Vector3(0.0f, agent->baseOffset, 0.0f);
    if (engine::NavMesh::SamplePosition(foot, hit, 1.0f, agent->areaMask))
        ++onMesh_;
}

void MeshCensus::Report(const std::string& controllerClass, const engine::GameObject& group) {
    engine::Log::Debug("[{}] {} on mesh {}/{}", controllerClass, group.name(), onMesh_, total_);
    onMesh_ = 0;
    total_ = 0;
}

} // namespace brisal::wander
