#pragma once
// A hint icon over the HUD: shown with a sprite for a while, then faded out and switched off. The
// fade works on `MyCanvasGroup` and switches that group's object; an icon without a group fades its
// own image and switches its own object.

#include "characters/fronts/AbilityIconSlot.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FeedBackIcon : public AbilityIconSlot {
    ENGINE_COMPONENT(FeedBackIcon, AbilityIconSlot)
public:
    /// The image that shows the icon; callers read the sprite shown.
    engine::Ref<engine::Image> MyIcon;
    /// The group faded and switched off (set in the scene).
    engine::Ref<engine::CanvasGroup> MyCanvasGroup;
    /// Fraction of the way to the target opacity per second.
    float FadeSpeed = 2.0f;
    /// Seconds the icon stays after its last trigger.
    float stayTime = 1.0f;
    /// The opacity faded towards.
    float goToAlpha = 0.0f;
    /// The game time at which the current stay began.
    float currentStayTime = 0.0f;

    static void Reflect(engine::TypeBuilder<FeedBackIcon>& t);

    /// Shows `_myIcon` for `_stayTime` seconds from now.
    void OnTriggerFeedBackIcon(std::shared_ptr<engine::Sprite> _myIcon, float _stayTime) override;
    bool ShowsIcon(const std::shared_ptr<engine::Sprite>& icon) const override;

protected:
    void Start() override;
    void Update() override;

private:
    /// The object switched off once faded out (and on again by a trigger).
    engine::GameObject* Faded() const;
    float Alpha() const;
    void SetAlpha(float alpha);
};

} // namespace brisal
