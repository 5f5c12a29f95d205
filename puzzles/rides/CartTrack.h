#pragma once
// The cart on its track between two stops. Closed until Reduze first comes near a stop; then it
// opens and, 3 s later, lets him in. The use panel starts a ride to the other stop with Reduze on
// the seat; the ride ends only when the path stands exactly at that stop's end. The stop reached
// is saved (1 the end stop, 2 the start stop) and the cart waits there open at the next load.

#include "puzzles/rides/RideSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraController;
class ActivateCartTrigger;

class CartTrack : public engine::Behaviour {
    ENGINE_COMPONENT(CartTrack, engine::Behaviour)
public:
    static constexpr float kCanGoInDelay = 3.0f;
    static constexpr float kDepartDelay = 2.0f;
    static constexpr float kTransformVolume = 0.3f;
    static constexpr float kMovingVolume = 0.8f;

    /// The start stop is position 0, the end stop 1; it does not loop.
    engine::Ref<engine::PathAnimator> CartMove;
    float CartSpeed = 1.0f;
    /// The seat; the transform sound plays there.
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<engine::GameObject> StaticCamera;
    engine::Ref<engine::GameObject> StaticCameraStart;
    engine::Ref<engine::GameObject> StaticCameraEnd;
    /// Bool "Activate": open (true) or closed.
    engine::Ref<engine::Animator> MyAnimator;
    /// One at each stop, with an ActivateCartTrigger and a navigation obstacle.
    engine::Ref<engine::GameObject> StartTrigger;
    engine::Ref<engine::GameObject> EndTrigger;
    std::shared_ptr<engine::AudioClip> TransformAudio;
    std::shared_ptr<engine::AudioClip> CartMovingAudio;
    bool moving = false;
    /// At rest: the cart is at the end stop. Riding: the ride goes to the end stop.
    bool atEndLocation = false;
    engine::Ref<CameraController> thisCameraController;
    int saveState = 0;

    static void Reflect(engine::TypeBuilder<CartTrack>& t);

    void OnUse();
    void OnActivateCart();
    void OnDeactivateCart();
    void CompleteLocationEnd();
    void CompleteLocationStart();
    /// Delayed calls: the stops let Reduze in; the ride departs.
    void CanGoIn();
    void CartMoveDirectionDelay();

protected:
    void Start() override;
    void Update() override;

private:
    void SetObstacles(bool blocking);
    void PlayTransform();
    RideKey key_;
};

class ActivateCartTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(ActivateCartTrigger, engine::Behaviour)
public:
    engine::Ref<CartTrack> carTrackScript;

    static void Reflect(engine::TypeBuilder<ActivateCartTrigger>& t);
    void OnConnect(CartTrack* _cart) { carTrackScript = _cart; }
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);

protected:
    void Start() override;
};

} // namespace brisal
