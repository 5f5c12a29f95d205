#pragma once
// One of the HUD's ability-available icons the hub lights as Reduze nears what he can act on. The
// icon component lives above this folder and derives from this component type, which the hub's
// FeedBackIcons field finds.

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace brisal {

class AbilityIconSlot : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityIconSlot, engine::Behaviour)
public:
    /// Shows `_myIcon` for `_stayTime` seconds, then fades out.
    virtual void OnTriggerFeedBackIcon(std::shared_ptr<engine::Sprite> _myIcon, float _stayTime) = 0;
    /// The slot's image holds `icon` now.
    virtual bool ShowsIcon(const std::shared_ptr<engine::Sprite>& icon) const = 0;
};

} // namespace brisal
