#pragma once
// The HUD mediator on the persistent root. So far only the controller highlight that the controls
// option hides; the HUD modes and the machine protocol come later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RawImage;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class UIManager : public engine::Behaviour {
    ENGINE_COMPONENT(UIManager, engine::Behaviour)
public:
    /// The registered mediator: the first one created.
    static engine::Ref<UIManager> Instance;

    /// The controller highlight placed at the selected button while a controller navigates.
    engine::Ref<engine::RawImage> ControllerFeedbackImage;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
