#pragma once
// A hint icon over the HUD: shown with a sprite for a while, then faded out and switched off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FeedBackIcon : public engine::Behaviour {
    ENGINE_COMPONENT(FeedBackIcon, engine::Behaviour)
public:
    /// The image that shows the icon; callers read the sprite shown.
    engine::Ref<engine::Image> MyIcon;
    /// Opacity change per second.
    float FadeSpeed = 2.0f;

    static void Reflect(engine::TypeBuilder<FeedBackIcon>& t);

    /// Shows `_myIcon` for `_stayTime` seconds from now.
    void OnTriggerFeedBackIcon(std::shared_ptr<engine::Sprite> _myIcon, float _stayTime);

protected:
    void Update() override;

private:
    float targetAlpha_ = 0.0f;
    float alpha_ = 0.0f;
    float shownAt_ = 0.0f;
    float stayTime_ = 0.0f;
};

} // namespace brisal
