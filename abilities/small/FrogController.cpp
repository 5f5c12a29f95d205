/*
 * Builds a group of frogs around a home object that sits at the controller's own position. Start
 * creates the home first, because every frog made by the coroutine is handed it through SetHome.
 * CreateFrog serves both the first group and the replacements requested by a frog through
 * RemoveFrog.
 */
#include "abilities/small/FrogController.h"

#include "abilities/small/FrogComponent.h"

#include "abilities/critters/WandererRules.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FrogController)

namespace {

// The same layer bit as in FrogComponent.cpp: if the two differed, frogs could be placed on ground
// that their own check does not count.
constexpr int kGroundMask = 1 << 8;

} // namespace

void FrogController::Reflect(engine::TypeBuilder<FrogController>& t) {
    ENGINE_FIELD(Frogs);
    ENGINE_FIELD(SizeMin);
    ENGINE_FIELD(SizeMax);
    ENGINE_FIELD(FrogAmount);
    ENGINE_FIELD(DistanceFromHomeMin);
    ENGINE_FIELD(DistanceFromHomeMax);
    ENGINE_FIELD(FrogAudio);
}

void FrogController::Start() {
    engine::GameObject* home = engine::GameObject::Create("FrogHome");
    home->transform()->SetParent(transform(), false);
    home->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
    homeObject = home;
    StartCoroutine(CreateFrogs());
}

engine::Routine FrogController::CreateFrogs() {
    // One frog per frame: a large group does not all arrive in one frame.
    for (int i = 0; i < FrogAmount; ++i) {
        // A template that fails once would fail for each remaining frog, so the loop ends here.
        if (!CreateFrog())
            co_return;
        co_await engine::NextFrame();
    }
}

engine::GameObject* FrogController::CreateFrog() {
    if (!Frogs) {
        // Replacements can fail again and again, so reported_ limits the log to one error per
        // controller.
        if (!reported_)
            LogError("field Frogs: no frog template set; no frogs are made");
        reported_ = true;
        return nullptr;
    }
    engine::Random& random = engine::Random::Global();
    engine::GameObject* frog = engine::Instantiate(*Frogs, transform());
    FrogComponent* component = frog ? frog->GetComponent<FrogComponent>() : nullptr;
    if (!component) {
        if (!reported_)
            LogError("field Frogs: the frog template carries no FrogComponent; no frogs are made");
        reported_ = true;
        if (frog)
            engine::Destroy(frog);
        return nullptr;
    }
    engine::Transform* body = frog->transform();
    const float size = random.Range(SizeMin, SizeMax);
    body->SetLocalScale(engine::Vector3(size, size, size));
    // Whole-number offsets: six values each for x and z, three for y, so two frogs can draw the
    // same spot.
    const float x = static_cast<float>(random.RangeInclusive(-3, 2));
    const float y = static_cast<float>(random.RangeInclusive(0, 2));
    const float z = static_cast<float>(random.RangeInclusive(-3, 2));
    body->SetLocalPosition(engine::Vector3(x, y, z));
    // The probe starts 100 above the drawn spot, so it also finds ground higher than the
    // controller. On a miss the frog keeps the drawn position, and its own ground check may
    // replace it later.
    if (wander::GroundProbe(body->position() + engine::Vector3(0.0f, 100.0f, 0.0f), engine::Physics::Infinity,
                            kGroundMask, hit))
        body->SetPosition(hit.point + engine::Vector3(0.0f, 1.0f, 0.0f));
    component->SetHome(this, homeObject.Get(), static_cast<float>(DistanceFromHomeMin),
                       static_cast<float>(DistanceFromHomeMax));
    return frog;
}

// One frog goes and one comes, which keeps the group's size; a null frog still adds one.
void FrogController::RemoveFrog(engine::GameObject* _frog) {
    if (_frog)
        engine::Destroy(_frog);
    CreateFrog();
}

} // namespace brisal
