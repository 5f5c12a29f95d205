/*
 * Alternates between waiting and one timed move. The trigger handlers switch the clock in Update
 * on and off; when it runs out, Dispense rolls the fake balls forward, calls Shoot, and puts the
 * row back. The colour drawn in Start is shared by the tube, the fake balls and the shot balls,
 * and the from_ and to_ buffers sized there are reused by every move.
 */
#include "puzzles/wool/TubeComponent.h"

#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(TubeComponent)

namespace {
// Accepts null, as FirstChild may return it, so the two can be nested without checks between them.
void Tint(engine::GameObject* object, const engine::Color& color) {
    if (!object)
        return;
    if (auto* renderer = object->GetComponent<engine::Renderer>())
        if (const auto material = renderer->material())
            material->SetColor("_Color", color);
}

engine::GameObject* FirstChild(engine::GameObject* object) {
    return object && object->transform()->childCount() > 0 ? object->transform()->GetChild(0)->gameObject()
                                                           : nullptr;
}
} // namespace

void TubeComponent::Reflect(engine::TypeBuilder<TubeComponent>& t) {
    ENGINE_FIELD(FakeTexture);
    ENGINE_FIELD(FakeBalls);
    ENGINE_FIELD(Woolball);
    ENGINE_FIELD(BallInstantiateLocation);
    ENGINE_FIELD(WoolDrop);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void TubeComponent::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    engine::Random& random = engine::Random::Global();
    ThisColor = {random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), 1.0f};
    if (FakeTexture)
        if (const auto material = FakeTexture->material())
            material->SetColor("_Color", ThisColor);
    for (const auto& ball : FakeBalls)
        Tint(FirstChild(ball.Get()), ThisColor);
    if (FakeBalls.empty())
        LogError("field 'FakeBalls' is empty; the tube's balls do not move");
    if (!Woolball || !BallInstantiateLocation)
        LogError("field '{}' is not set; the tube shoots no ball",
                 Woolball ? "BallInstantiateLocation" : "Woolball");
    // Sized once; Dispense indexes both by the current length of FakeBalls, so that list must not
    // grow after Start.
    from_.resize(FakeBalls.size());
    to_.resize(FakeBalls.size());
}

void TubeComponent::TriggerEnter(engine::GameObject*) {
    isTriggered = true;
}

void TubeComponent::TriggerExit(engine::GameObject*) {
    isTriggered = false;
}

void TubeComponent::Update() {
    if (!isTriggered)
        return;
    timer += engine::Time::deltaTime();
    // timerEnd starts at 0, so the first frame with time on the clock dispenses. Leaving keeps the
    // timer: 3 s into a wait of 9, 6 s remain on return.
    if (timer <= timerEnd)
        return;
    timer = 0.0f;
    // The shortest wait, 5 s, is well above the half second of a move, so two routines do not
    // share from_ and to_ at once.
    timerEnd = static_cast<float>(engine::Random::Global().Range(5, 15));
    StartCoroutine(Dispense());
}

engine::Routine TubeComponent::Dispense() {
    const size_t n = FakeBalls.size();
    // Fixes both ends before anything moves, as each target is another ball's place. With three
    // balls, 0 goes to the place of 1, 1 to that of 2, and 2 to the mouth; a ball whose next mark
    // is missing stays put.
    for (size_t i = 0; i < n; ++i) {
        from_[i] = FakeBalls[i] ? FakeBalls[i]->transform()->position() : engine::Vector3{0, 0, 0};
        engine::GameObject* next = i + 1 < n ? FakeBalls[i + 1].Get() : BallInstantiateLocation.Get();
        to_[i] = next ? next->transform()->position() : from_[i];
    }
    // Holding the shared pointer in the routine keeps the material alive across the frames it
    // waits.
    std::shared_ptr<engine::Material> scroll = FakeTexture ? FakeTexture->material() : nullptr;
    const engine::Vector2 offsetFrom = scroll ? scroll->GetTextureOffset("_MainTex") : engine::Vector2{0, 0};
    const engine::Vector2 offsetTo = offsetFrom + engine::Vector2{0.0f, 0.25f};
    float t = 0.0f;
    while (t < 1.0f) {
        const float dt = engine::Time::deltaTime();
        // Progress grows by 2 per second, hence half a second a move: about 30 frames at 60 per
        // second.
        t += 2.0f * dt;
        for (size_t i = 0; i < n; ++i)
            if (FakeBalls[i]) {
                engine::Transform& ball = *FakeBalls[i]->transform();
                ball.SetPosition(engine::VectorMath::Lerp(from_[i], to_[i], t));
                ball.Rotate({1, 0, 0}, 200.0f * dt);
            }
        if (scroll)
            scroll->SetTextureOffset("_MainTex", engine::VectorMath::Lerp(offsetFrom, offsetTo, t));
        co_await engine::NextFrame();
    }
    // Must come before the row steps back: Shoot copies the last ball's rotation, which the loop
    // below replaces.
    Shoot();
    // The balls step back to where they started, each turned as the one that took its place, so the
    // row looks as if it moved on by one.
    for (size_t i = n; i-- > 0;) {
        if (!FakeBalls[i])
            continue;
        FakeBalls[i]->transform()->SetPosition(from_[i]);
        // Going from the last index down, each ball reads its neighbour's rotation before that is
        // overwritten; going up, the first ball's rotation would spread along the row.
        if (i > 0 && FakeBalls[i - 1])
            FakeBalls[i]->transform()->SetRotation(FakeBalls[i - 1]->transform()->rotation());
    }
    if (n > 1 && FakeBalls[0] && FakeBalls[n - 1])
        FakeBalls[0]->transform()->SetRotation(FakeBalls[n - 1]->transform()->rotation());
}

// The copy is a child of the mouth, so local position zero puts it exactly there.
void TubeComponent::Shoot() {
    if (!Woolball || !BallInstantiateLocation)
        return;
    engine::Transform* mouth = BallInstantiateLocation->transform();
    engine::GameObject* ball = engine::Instantiate(Woolball.Get(), mouth);
    ball->transform()->SetLocalPosition({0, 0, 0});
    ball->transform()->SetLocalScale({1, 1, 1});
    if (!FakeBalls.empty() && FakeBalls.back())
        ball->transform()->SetRotation(FakeBalls.back()->transform()->rotation());
    // Lets an inactive Woolball serve as the template.
    ball->SetActive(true);
    if (WoolDrop && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(WoolDrop, 0.1f, mouth->position(), {.pitchShift = true});
    Tint(FirstChild(ball), ThisColor);
    if (auto* body = ball->GetComponent<engine::Rigidbody>())
        body->AddForce(ball->transform()->forward() * kShotForce);
    LogInfo("a ball is shot out");
    // With shots at least 5 s apart, a 60 s life keeps about a dozen balls of one tube alive at
    // most.
    engine::Destroy(ball, kBallLife);
}

} // namespace brisal
