#pragma once
// One wind streak, a trail with a particle emitter: it flies towards random points around the
// camera, fades in and out in cycles, fades away near the camera, and now and then plays a wind
// sound. Dropped by its swarm, it fades out for good and removes itself. Its swarm moves it: a
// region keeps dozens alive and as many dropped ones fading, so one pass over them with one look at
// the camera replaces a tick each.

#include "abilities/atmosphere/StreakFrames.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Material;
class TrailRenderer;
struct ParticleEmissionModule;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class WindFlyController;

class WindBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(WindBehaviour, engine::Behaviour)
public:
    /// Closer to the camera than this, the streak fades and stops emitting.
    static constexpr float kCameraAvoidDistance = 20.0f;
    /// Draws of a target point before the last one is taken as it is (the box may lie close).
    static constexpr int kMaxPointTries = 16;
    /// Seconds a dropped streak lingers, invisible, before it removes itself (real time).
    static constexpr float kRemoveDelay = 20.0f;

    /// The object's trail and its particle system's emission, taken when enabled.
    engine::Ref<engine::TrailRenderer> thisTrail;
    engine::ParticleEmissionModule* thisEmitter = nullptr;
    /// The trail's current tint; its alpha is the streak's visibility.
    engine::Color color;
    /// Alpha per second of the current fade, drawn anew for every fade.
    float fadeSpeed = 0.0f;
    /// The particle system's authored emission rate, taken when enabled.
    float emissionValue = 0.0f;
    float distanceToCam = 0.0f;
    /// The interval until the next target, and the time since the last one.
    float UpdatePosTimer = 0.0f;
    float posTimer = 0.0f;
    /// Speed, and the speed it moves towards by 1 a frame.
    float currentSpeed = 0.0f;
    float newSpeed = 0.0f;
    /// Turning rate and its range.
    float minDamp = 0.1f;
    float maxDamp = 2.0f;
    float damping = 0.0f;
    float minSpeed = 5.0f;
    float maxSpeed = 25.001f;
    /// Spread added to the target, and its last draw.
    float distanceToTarget = 10.0f;
    float randomDis = 0.0f;
    /// The point the streak turns towards.
    engine::Vector3 target{0.0f, 0.0f, 0.0f};
    /// Half-width of the box around the camera in which targets are drawn.
    float positionSphere = 50.0f;
    /// Least distance of a target from the camera.
    float minimumDistance = 20.0f;
    /// Set in the scene.
    std::vector<std::shared_ptr<engine::AudioClip>> windSoundFX;
    /// Time since the last sound, and the wait before the next.
    float timer = 0.0f;
    float TimerEnd = 0.0f;

    static void Reflect(engine::TypeBuilder<WindBehaviour>& t);

    /// Dropped by the swarm: the cycle stops, the streak fades out and removes itself.
    void OnDestroyList();
    /// Dropped and faded out: it only waits for its removal, and no longer moves.
    bool Done() const { return dropped_ && color.a <= 0.0f; }

    /// A random point in the box around `camera` at least minimumDistance from it; after
    /// kMaxPointTries draws the last one is kept, whatever its distance.
    engine::Vector3 RandomPointAround(const engine::Vector3& camera) const;

    /// One frame of the streak, from its swarm's pass: `camera` is the main camera's position (null
    /// without a main camera: the streak then only keeps its sound timer), `still` true while
    /// streaks may not move (the escape room).
    void Tick(const engine::Vector3* camera, bool still, float dt);

    /// Done, a streak has nothing left but its timers, and its swarm lets it sleep through the
    /// frames in which neither its next course nor its next sound can fall due: it wakes a
    /// millisecond or so early (room for the rounding of the timers' float sums) and ticks in its
    /// place from then on, so its draws keep their place in the shared sequence. While it sleeps
    /// its timers (posTimer, timer, currentSpeed) stand; waking replays the frames slept through.
    void Sleep(const StreakFrames& frames);
    /// True from the frame whose pass could find a timer run out.
    bool DueBy(std::uint64_t now, double clock) const { return clock >= nap_.wakeAt || now >= nap_.recheck; }
    double WakeAt() const { return nap_.wakeAt; }
    std::uint64_t Recheck() const { return nap_.recheck; }
    /// Replays the frames slept through, those before `until`, and ends the sleep.
    void Wake(const StreakFrames& frames, std::uint64_t until);
    bool Asleep() const { return nap_.asleep; }
    /// The first frame the sleeper has not yet replayed.
    std::uint64_t SleptFrom() const { return nap_.from; }
    /// The streak's place in its swarm's pass: the pass ticks in the order streaks joined.
    std::uint64_t joinOrder = 0;

    /// Done, with no point left on its trail and no particle left in its emitter (whose emission
    /// stays off), the streak has nothing to draw or step until it is removed: trail and
    /// particle system are switched off, and true is answered. Back on when the streak is moved
    /// after all (its swarm's pose changed, see Unpark) or no longer done.
    bool ParkIfEmpty();
    void Unpark();
    bool Parked() const { return parked_; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    /// The speed's step and, when its interval is up, a new course.
    void Steer(const engine::Vector3& camera, float dt);
    /// A new target near the camera, speed and turning rate: once in many frames, so kept out of
    /// the few instructions every streak runs each frame (the only read of the camera's position
    /// for a streak that waits for its removal).
    [[gnu::cold, gnu::noinline]] void NewCourse(const engine::Vector3& camera);
    /// Moves and turns the streak; answers its world position after the move.
    engine::Vector3 Move(float dt);
    /// Joins the pass of the swarm it sits under, if any.
    void JoinSwarm();
    void AvoidCamera(const engine::Vector3& position, const engine::Vector3& camera, float dt);
    void PlaySound(float dt);
    /// Writes the tint and scales the emission rate by its alpha.
    void WriteTint(bool scaleEmission);
    engine::Routine FadeCycle();
    engine::Routine FinalFade();

    std::shared_ptr<engine::Material> material_; // the trail's own copy
    bool dropped_ = false;                        // the swarm let it go: it only fades and goes
    bool started_ = false;                        // moved once started, as a tick would be
    bool parked_ = false;                         // trail and particle system switched off by ParkIfEmpty
    engine::Ref<WindFlyController> swarm_;        // whose pass moves it while enabled
    struct Nap {
        bool asleep = false;
        std::uint64_t from = 0;    // the first frame slept through
        std::uint64_t recheck = 0; // woken by then: the rounding allowed for lasts so many frames
        double wakeAt = 0.0;       // the swarm's clock from which a timer could run out
    };
    Nap nap_;
};

} // namespace brisal
