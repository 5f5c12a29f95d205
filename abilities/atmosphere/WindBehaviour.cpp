#include "abilities/atmosphere/WindBehaviour.h"

#include "abilities/atmosphere/WindFlyController.h"

#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(WindBehaviour)

namespace {
const engine::Name kTintColor("_TintColor");

/// A sleeper wakes this many seconds before a timer could run out: room for the difference
/// between the swarm's sum (in doubles) and the timer's own float sums.
constexpr double kWakeEarly = 1e-3;
/// The most frames a sleeper goes without waking: each frame's float step may round its timer by
/// up to a step's slack, and kWakeEarly covers no more than this many.
constexpr double kLongestNap = 600.0;

/// More than twice the most one float step of a timer can round by on its way from `from` to
/// `to` (half a unit in the last place of the sum; a step's own size within the 1 added).
double StepSlack(float from, float to) {
    return (std::abs(static_cast<double>(from)) + std::abs(static_cast<double>(to)) + 1.0) * 0x1p-23;
}
} // namespace

void WindBehaviour::Reflect(engine::TypeBuilder<WindBehaviour>& t) {
    ENGINE_FIELD(minDamp);
    ENGINE_FIELD(maxDamp);
    ENGINE_FIELD(minSpeed);
    ENGINE_FIELD(maxSpeed);
    ENGINE_FIELD(distanceToTarget);
    ENGINE_FIELD(positionSphere);
    ENGINE_FIELD(minimumDistance);
    ENGINE_FIELD(windSoundFX);
}

void WindBehaviour::OnEnable() {
    engine::Random& random = engine::Random::Global();
    TimerEnd = random.Range(1.0f, 5.0f);
    auto* particles = GetComponent<engine::ParticleSystem>();
    thisEmitter = particles ? &particles->emission : nullptr;
    emissionValue = thisEmitter ? thisEmitter->rateOverTime : 0.0f;
    thisTrail = GetComponent<engine::TrailRenderer>();
    material_ = thisTrail ? thisTrail->material() : nullptr;
    // A dropped streak switched off and on again (its swarm paused) still owes its removal.
    StartCoroutine(dropped_ ? FinalFade() : FadeCycle());
    if (started_)
        JoinSwarm();
}

void WindBehaviour::Start() {
    started_ = true;
    JoinSwarm();
}

void WindBehaviour::JoinSwarm() {
    const engine::Transform* parent = transform()->parent();
    WindFlyController* swarm = parent ? parent->gameObject()->GetComponent<WindFlyController>() : nullptr;
    swarm_ = swarm;
    if (swarm)
        swarm->Join(this);
}

void WindBehaviour::OnDisable() {
    StopAllCoroutines();
    if (WindFlyController* swarm = swarm_.Get())
        swarm->Leave(this);
    swarm_ = nullptr;
}

void WindBehaviour::Tick(const engine::Vector3* camera, bool still, float dt) {
    if (parked_ && !Done()) [[unlikely]]
        Unpark(); // its tint was given back from outside: it flies again
    if (camera) {
        Steer(*camera, dt);
        // Dropped and faded out, the streak only waits for its removal: no one sees it and it
        // emits nothing, so it stays where it is. Its draws go on, keeping the shared sequence.
        if (!Done())
            AvoidCamera(still ? transform()->position() : Move(dt), *camera, dt);
    }
    PlaySound(dt);
}

void WindBehaviour::Sleep(const StreakFrames& frames) {
    // The course runs out on the steered frames' time, which grows no faster than all frames'.
    double left = static_cast<double>(UpdatePosTimer) - posTimer;
    double slack = StepSlack(posTimer, UpdatePosTimer);
    if (!windSoundFX.empty()) {
        left = std::min(left, static_cast<double>(TimerEnd) - timer);
        slack = std::max(slack, StepSlack(timer, TimerEnd));
    }
    nap_.wakeAt = frames.clock() + left - kWakeEarly;
    // A timer that is not a number gives no time to sleep: woken next frame, it ticks as it would.
    if (std::isnan(nap_.wakeAt) || std::isnan(slack))
        nap_.wakeAt = -std::numeric_limits<double>::infinity();
    nap_.from = frames.now() + 1;
    nap_.recheck = frames.now() + static_cast<std::uint64_t>(std::clamp(kWakeEarly / slack, 1.0, kLongestNap));
    nap_.asleep = true;
}

void WindBehaviour::Wake(const StreakFrames& frames, std::uint64_t until) {
    // The missed ticks' steps, each timer stepped as Steer and PlaySound step it (in locals: the
    // frames could be anything to the compiler, the fields would be stored every frame).
    const bool sounds = !windSoundFX.empty();
    float course = posTimer;
    float speed = currentSpeed;
    float sound = timer;
    const float wanted = newSpeed;
    for (const StreakFrames::Frame& frame : frames.Between(nap_.from, until)) {
        if (frame.steered) {
            course += frame.dt;
            speed += wanted > speed ? 1.0f : -1.0f;
        }
        if (sounds)
            sound += frame.dt;
    }
    posTimer = course;
    currentSpeed = speed;
    timer = sound;
    nap_.asleep = false;
}

bool WindBehaviour::ParkIfEmpty() {
    if (parked_ || !Done())
        return parked_;
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (thisTrail && thisTrail->positionCount() > 0)
        return false;
    if (particles && (particles->particleCount() > 0 || particles->emission.enabled))
        return false;
    parked_ = true;
    if (thisTrail)
        thisTrail->SetEnabled(false);
    if (particles)
        particles->SetEnabled(false);
    return true;
}

void WindBehaviour::Unpark() {
    if (!parked_)
        return;
    parked_ = false;
    if (thisTrail)
        thisTrail->SetEnabled(true);
    if (auto* particles = GetComponent<engine::ParticleSystem>())
        particles->SetEnabled(true);
}

engine::Vector3 WindBehaviour::RandomPointAround(const engine::Vector3& camera) const {
    engine::Random& random = engine::Random::Global();
    engine::Vector3 point = camera;
    // A scene whose box lies wholly within minimumDistance would spin here for ever: the search
    // gives up after a few draws and keeps the last point.
    for (int tries = 0; tries < kMaxPointTries && glm::distance(point, camera) < minimumDistance; ++tries) {
        point.x = camera.x + random.Range(-positionSphere, positionSphere);
        point.z = camera.z + random.Range(-positionSphere, positionSphere);
        point.y = camera.y + random.Range(-0.5f * positionSphere, positionSphere);
    }
    return point;
}

void WindBehaviour::Steer(const engine::Vector3& camera, float dt) {
    posTimer += dt;
    if (posTimer >= UpdatePosTimer) [[unlikely]]
        NewCourse(camera);
    // By a whole unit a frame, whatever the frame's length.
    currentSpeed += newSpeed > currentSpeed ? 1.0f : -1.0f;
}

void WindBehaviour::NewCourse(const engine::Vector3& camera) {
    engine::Random& random = engine::Random::Global();
    posTimer = 0.0f;
    UpdatePosTimer = random.Range(0.1001f, 2.0f);
    newSpeed = random.Range(minSpeed, maxSpeed);
    damping = random.Range(minDamp, maxDamp);
    randomDis = random.Range(-distanceToTarget, distanceToTarget);
    const engine::Vector3 spread(randomDis, randomDis, randomDis);
    target = RandomPointAround(camera) + spread;
}

engine::Vector3 WindBehaviour::Move(float dt) {
    engine::Transform* self = transform();
    // Each world read walks the parent chain: the rotation is read once (moving leaves it as it
    // is), the moved position comes with the planned move, and move and turn are written at once.
    const engine::Quaternion rotation = self->rotation();
    const engine::Transform::PlannedMove move =
        self->PlanPosition(self->position() + engine::QuaternionMath::Forward(rotation) * (currentSpeed * dt));
    const engine::Vector3 towards = target - move.world;
    if (glm::dot(towards, towards) > 0.0f)
        self->SetPose(move,
                      engine::QuaternionMath::Lerp(rotation, engine::QuaternionMath::LookRotation(towards), dt * damping));
    else
        self->SetPose(move);
    return move.world;
}

void WindBehaviour::AvoidCamera(const engine::Vector3& position, const engine::Vector3& camera, float dt) {
    distanceToCam = glm::distance(position, camera);
    if (distanceToCam >= kCameraAvoidDistance)
        return;
    if (thisEmitter)
        thisEmitter->enabled = false;
    if (color.a > 0.0f) {
        color.a -= fadeSpeed * dt;
        WriteTint(false);
    }
}

void WindBehaviour::PlaySound(float dt) {
    if (windSoundFX.empty())
        return;
    timer += dt;
    if (timer <= TimerEnd)
        return;
    engine::Random& random = engine::Random::Global();
    const std::shared_ptr<engine::AudioClip>& clip = random.Pick(windSoundFX);
    const float length = clip ? clip->length() : 0.0f;
    TimerEnd = random.Range(length, length + 10.0f);
    timer = 0.0f;
    if (clip && thisEmitter && thisEmitter->enabled && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, random.Range(0.05f, 0.25f), transform()->position(),
                                          {.alwaysPlay = true, .pitchShift = true});
}

void WindBehaviour::WriteTint(bool scaleEmission) {
    if (material_)
        material_->SetColor(kTintColor, color);
    if (scaleEmission && thisEmitter)
        thisEmitter->rateOverTime = emissionValue * std::max(color.a, 0.0f); // the last step may pass 0
}

engine::Routine WindBehaviour::FadeCycle() {
    engine::Random& random = engine::Random::Global();
    for (;;) {
        color = material_ ? material_->GetColor(kTintColor) : color;
        fadeSpeed = random.Range(0.05f, 0.1f);
        while (color.a > 0.0f) {
            color.a -= fadeSpeed * engine::Time::deltaTime();
            WriteTint(true);
            co_await engine::NextFrame();
        }
        if (thisEmitter)
            thisEmitter->enabled = false;
        color.a = 0.0f;
        WriteTint(false);
        co_await engine::WaitForSeconds(random.Range(1.0f, 10.0001f));

        if (thisEmitter)
            thisEmitter->enabled = true;
        const float peak = random.Range(0.01f, 0.1f);
        while (color.a < peak) {
            color.a += fadeSpeed * engine::Time::deltaTime();
            WriteTint(true);
            co_await engine::NextFrame();
        }
        co_await engine::WaitForSeconds(random.Range(0.20001f, 2.0001f));
    }
}

void WindBehaviour::OnDestroyList() {
    dropped_ = true;
    StopAllCoroutines();
    StartCoroutine(FinalFade());
}

engine::Routine WindBehaviour::FinalFade() {
    if (thisEmitter)
        thisEmitter->enabled = false;
    color = material_ ? material_->GetColor(kTintColor) : color;
    fadeSpeed = engine::Random::Global().Range(0.05f, 0.1f);
    while (color.a > 0.0f) {
        color.a -= fadeSpeed * engine::Time::deltaTime();
        WriteTint(true);
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSecondsRealtime(kRemoveDelay);
    engine::Destroy(gameObject());
}

} // namespace brisal
