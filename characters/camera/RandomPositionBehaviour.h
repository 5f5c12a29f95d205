#pragma once
// Places a camera for a shot of some objects: draws positions in a box around them until one is far
// enough from the first object and from the previous shot, and the look-at component on the same
// object finds every object in view and unobstructed over open ground. Near and far shots
// alternate. Also holds the transition overlay's texture, which the resolution option rebuilds.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class RawImage;
class RenderTexture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LookAtBehaviour;

class RandomPositionBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(RandomPositionBehaviour, engine::Behaviour)
public:
    /// The object that is moved: this component's own object.
    engine::Ref<engine::GameObject> CameraWrapper;
    /// The look-at component on the same object.
    engine::Ref<LookAtBehaviour> thisLookatBehaviour;
    /// Widening of the box: 3 at each placement's start, +0.5 per counted retry.
    float extraVectorMargin = 5.0f;
    /// Counted retries of the current placement, up to maxPositionRetries.
    int positionTries = 0;
    int maxPositionRetries = 500;
    int maxLookatRetries = 5;
    /// The box in which positions are drawn.
    engine::Vector3 smallestVector{0, 0, 0};
    engine::Vector3 biggestVector{0, 0, 0};
    engine::Vector3 newCameraPosition{0, 0, 0};
    /// Local position of the last accepted shot.
    engine::Vector3 previousPosition{-999.0f, -999.0f, -999.0f};
    /// Minimum distance of the previous placement; below 8 the next one is far, above 8 near.
    float previousMinDistance = 1000.0f;
    float _randomMinDistance = 0.0f;
    float cameraDifference = 0.0f;
    float distanceToReduze = 0.0f;
    /// No retry has been counted in this placement yet.
    bool cleanMargins = true;
    /// The transition overlay's texture; set in the scene or made by OnSetRenderTextureResolution.
    std::shared_ptr<engine::RenderTexture> ThisRenderTexture;
    /// The overlay image and its group; set in the scene.
    engine::Ref<engine::RawImage> thisRawImage;
    engine::Ref<engine::CanvasGroup> thisGroup;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float t = 0.0f;

    static void Reflect(engine::TypeBuilder<RandomPositionBehaviour>& t);

    /// Places CameraWrapper for a shot of the objects; true on success. No objects: success at once.
    /// On failure the camera stays at the last drawn position.
    bool OnChangeCameraPosition(const std::vector<engine::GameObject*>& _objects, float _colliderSize);
    /// Replaces the overlay texture by a new one of that size: no depth, default format, linear,
    /// following the render-buffer scale.
    void OnSetRenderTextureResolution(int width, int height);
    /// Kept for the camera, which calls it before every transition; the overlay needs no capture.
    void OnCreateRenderTexture() {}
    /// The transition: the overlay is cleared in the frame it starts (the time is not used).
    engine::Routine SmoothCameraTransition(float _transitionTime);
    LookAtBehaviour* OnGetLookAtBehaviour();

protected:
    void Start() override;

private:
    void TakeParts();
};

} // namespace brisal
