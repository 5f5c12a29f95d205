#pragma once
// The moon cart's ride: Reduze is locked to the cart's seat 1 s after entry; the cart speeds up to a
// bias of 0.15, a second narration and glide start half-way, it brakes after 0.9 (never below 0.01)
// and lets Reduze go at the end of its path. Nothing is saved: it plays once per load. Without a glide
// pose the ride still runs and releases Reduze, only without the glide (reported at load).

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class Animator;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerToTheMoon : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerToTheMoon, CinematicVolume)
public:
    static constexpr float kTopBias = 0.15f;
    static constexpr float kFloorBias = 0.01f;
    static constexpr float kBrakeFrom = 0.9f;
    static constexpr float kHalfWay = 0.5f;

    /// Plays once per load; waits the narration alone.
    CinematicTriggerToTheMoon()
        : CinematicVolume(Rules{
              .saves = false, .stopsWithoutMark = false, .landsReduze = false, .waitsNarrationOnly = true}) {
        Repeat = true;
    }

    /// The turning cogs and the cart's own path.
    engine::Ref<engine::PathAnimator> CogsPath1;
    engine::Ref<engine::PathAnimator> CogsPath2;
    /// The cart's seat.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Triggers "Close" and "ReduzeArrive".
    engine::Ref<engine::Animator> MinecartAnimator;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    engine::Ref<engine::GameObject> LerpLocation2;
    engine::AnimationCurve thisCurve2 = CinematicSteps::DefaultCurve();
    /// Scales the speeding up and the braking.
    float multiPlier = 25.0f;
    bool narrationDone = false;

    // Run time.
    /// Reduze sits in the moving cart.
    bool riding = false;

    static void Reflect(engine::TypeBuilder<CinematicTriggerToTheMoon>& t);

    void TriggerEnter(engine::GameObject* other) override;
    /// Locks Reduze to the seat and starts the cogs and the cart.
    void Delay();

protected:
    void Start() override;
    /// The glide over its own duration (not the narration's), and the ride.
    void Update() override;

private:
    void Ride(float dt);
    /// The half-way glide from the camera's pose towards LerpLocation2, with its narration.
    void NewLerp();
    void Arrive();
};

} // namespace brisal
