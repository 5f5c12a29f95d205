/*
 * Makes copies of random templates on a timer. Update runs two clocks, one for the gap between
 * copies and one for the total running time, and calls Create when a copy is due; Create picks,
 * places and switches on the copy.
 */
#include "abilities/critters/Cri_ContinuousPrefabGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Cri_ContinuousPrefabGenerator)

void Cri_ContinuousPrefabGenerator::Reflect(engine::TypeBuilder<Cri_ContinuousPrefabGenerator>& t) {
    ENGINE_FIELD(createThese);
    ENGINE_FIELD(createTimeIntervals);
    ENGINE_FIELD(stopAfter);
    ENGINE_FIELD(parentUnderCreator);
    ENGINE_FIELD(x_rnd);
    ENGINE_FIELD(y_rnd);
    ENGINE_FIELD(z_rnd);
    ENGINE_FIELD(x_rot_rnd);
    ENGINE_FIELD(y_rot_rnd);
    ENGINE_FIELD(z_rot_rnd);
}

void Cri_ContinuousPrefabGenerator::Update() {
    const float dt = engine::Time::deltaTime();
    time += dt;
    totalTime += dt;
    // Tested before the creation below, so the frame that passes the limit makes no copy.
    if (stopAfter > 0.0f && totalTime > stopAfter)
        stop = true;
    // With an interval of 1 s and 2.5 s on the clock, one copy is made and 1.5 s stay, so the next
    // frame makes another. The interval is used up even when Create returns null.
    if (time > createTimeIntervals && !stop) {
        Create();
        // The remainder carries over, but a long frame still makes only one copy.
        time -= createTimeIntervals;
    }
}

engine::GameObject* Cri_ContinuousPrefabGenerator::Create() {
    if (createThese.empty())
        return nullptr;
    engine::Random& random = engine::Random::Global();
    const engine::Ref<engine::GameObject>& chosen =
        createThese[static_cast<size_t>(random.Range(0, static_cast<int>(createThese.size())))];
    // A template removed from the scene leaves a hole in the list: that draw makes nothing.
    if (!chosen)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(chosen.Get(), transform()->position(), transform()->rotation());
    if (!copy)
        return nullptr;
    justCreated = copy;
    engine::Transform* placed = copy->transform();
    // The offset comes before the turn, so it lies along the axes the copy took from the
    // generator. Turning first would swing the offset round with the random angles. An x_rnd of 2
    // gives -2 to 2.
    placed->Translate({random.Range(-x_rnd, x_rnd), random.Range(-y_rnd, y_rnd), random.Range(-z_rnd, z_rnd)},
                      engine::Space::Self);
    placed->Rotate({random.Range(-x_rot_rnd, x_rot_rnd), random.Range(-y_rot_rnd, y_rot_rnd),
                    random.Range(-z_rot_rnd, z_rot_rnd)},
                   engine::Space::Self);
    if (parentUnderCreator)
        placed->SetParent(transform(), true);
    // Comes last: a copy of a switched-off template becomes active only after it has been placed
    // and parented.
    if (!copy->activeSelf())
        copy->SetActive(true);
    return copy;
}

} // namespace brisal
