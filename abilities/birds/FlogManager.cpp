/*
 * Start creates the birds, hands each one the leader and keeps references to them in flock. From
 * then on the birds steer themselves in FlogMovement, and Update here deals with the chirps alone.
 */
#include "abilities/birds/FlogManager.h"

#include "abilities/birds/FlogMovement.h"
#include "abilities/critters/WandererRules.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlogManager)

void FlogManager::Reflect(engine::TypeBuilder<FlogManager>& t) {
    ENGINE_FIELD(FlogObject);
    ENGINE_FIELD(FlogAmount);
    ENGINE_FIELD(FlogLeader);
    ENGINE_FIELD(ParentFlogObjects);
    ENGINE_FIELD(ParentOfFlog);
    ENGINE_FIELD(BirdsAudio);
    ENGINE_FIELD(AudioVolume);
}

engine::GameObject* FlogManager::Leader() const {
    // Looked up at each call, while a bird keeps the object it got in AttachToManager. Changing
    // FlogLeader after Start therefore moves the chirps but not the swarm.
    return FlogLeader ? FlogLeader.Get() : gameObject();
}

void FlogManager::Start() {
    if (!FlogObject) {
        // An amount of zero or less asks for no birds, so a missing template is then no error.
        if (FlogAmount > 0)
            LogError("field FlogObject: no bird template set; the swarm stays empty");
        return;
    }
    if (!FlogLeader)
        LogError("field FlogLeader: no leader set; the birds fly around the manager");
    engine::Transform* parent = nullptr;
    if (ParentFlogObjects)
        parent = ParentOfFlog ? ParentOfFlog->transform() : transform();
    for (int i = 0; i < FlogAmount; ++i) {
        engine::GameObject* bird = engine::Instantiate(*FlogObject, parent);
        // A copy that could not be made is skipped, so flock may hold fewer than FlogAmount birds.
        if (!bird)
            continue;
        FlogMovement* movement = bird->GetComponent<FlogMovement>();
        if (!movement) {
            // Every copy would be the same: one line, and no more copies.
            LogError("field FlogObject: the bird template carries no FlogMovement; no swarm is made");
            engine::Destroy(bird);
            break;
        }
        // This sets the bird's scale and position, so it does not matter where Instantiate put it.
        movement->AttachToManager(Leader());
        flock.push_back(movement);
    }
}

void FlogManager::Update() {
    currentUpdateFreq += engine::Time::deltaTime();
    if (currentUpdateFreq <= randomChangeFreq)
        return;
    engine::Random& random = engine::Random::Global();
    // Whole seconds, drawn anew whether or not RandomChatter goes on to make a sound.
    randomChangeFreq = static_cast<float>(random.RangeInclusive(1, 4));
    currentUpdateFreq = 0.0f;
    wander::RandomChatter(random, 10, BirdsAudio, AudioVolume, Leader()->transform()->position());
}

} // namespace brisal
