#pragma once
// A region scene's way to the HUD mediator. Scene data binds its events to objects of its own file,
// and the mediator lives on the persistent root, which no scene can name: a scene binds to this
// component instead, and it passes each call on to UIManager::Instance. Without a mediator (a scene
// played on its own) a call does nothing.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace brisal {

class UIManagerRelay : public engine::Behaviour {
    ENGINE_COMPONENT(UIManagerRelay, engine::Behaviour)
public:
    /// Handler "OnEndCreditsVideo".
    static void Reflect(engine::TypeBuilder<UIManagerRelay>& t);

    /// UIManager::OnEndCreditsVideo: Reduze rebuilt at random after the credits video.
    void OnEndCreditsVideo();
};

} // namespace brisal
