#pragma once
// One panel of the credits' endless background: it picks random pictures, scrolls upwards (faster
// while any key is held) and, once it has risen into place, hands over to a copy of itself placed
// just below it. Each hand-over removes the panel before, so no more than three panels exist.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Randomizer : public engine::Behaviour {
    ENGINE_COMPONENT(Randomizer, engine::Behaviour)
public:
    /// Scroll speed while nothing is held, and while any key or button is held.
    static constexpr float kSpeed = 100.0f;
    static constexpr float kFastSpeed = 250.0f;
    /// How far a follower overlaps the panel above it.
    static constexpr float kOverlap = 2.0f;

    /// The background picture.
    engine::Ref<engine::Image> BGImage;
    /// The two side pictures (they show the same picture).
    engine::Ref<engine::Image> LeftImage;
    engine::Ref<engine::Image> RightImage;
    /// The pictures to choose from.
    std::vector<std::shared_ptr<engine::Sprite>> BGSprites;
    std::vector<std::shared_ptr<engine::Sprite>> SideSprites;
    /// Scroll speed in interface units per second.
    float speed = kSpeed;
    /// The panel's rectangle.
    engine::Ref<engine::RectTransform> thisRect;
    /// The follower has been made.
    bool NextOne = false;
    /// The panel's number in the chain; the first panel is 0.
    int count = 0;
    /// The panel before this one.
    engine::Ref<engine::GameObject> prevObject;

    /// Fields of the pictures and widgets.
    static void Reflect(engine::TypeBuilder<Randomizer>& t);

    /// Hands the chain over: `_prevObject` is the panel before, this panel's number is `_count` + 1.
    void OnCountUp(engine::GameObject* _prevObject, int _count);

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace brisal
