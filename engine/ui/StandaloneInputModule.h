#pragma once
// The input settings of the event system on the same object: which axes and buttons navigate,
// submit and cancel, and how fast a held direction repeats.

#include "engine/core/Component.h"
#include "engine/ui/UiInputProcessor.h"

namespace engine {

class StandaloneInputModule : public Component {
    ENGINE_COMPONENT(StandaloneInputModule, Component)
public:
    static void Reflect(TypeBuilder<StandaloneInputModule>& t);

    /// Axis and button names the event system reads.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    /// Repeats per second of a held direction.
    float inputActionsPerSecond = 10.0f;
    /// Seconds before a held direction repeats.
    float repeatDelay = 0.5f;

    /// The fields as the event system reads them.
    UiInputSettings Settings() const;
};

/// Marks a canvas whose graphics take pointer hits; switching it off makes the canvas ignore pointers.
class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster, Component)
public:
    /// Making or destroying one tells the layout cache to look at its object's components again.
    GraphicRaycaster();
    ~GraphicRaycaster() override;
    /// Editor field: ignoreReversedGraphics (accepted; every graphic faces the pointer headless).
    static void Reflect(TypeBuilder<GraphicRaycaster>& t);
    /// Accepted from data; every graphic faces the pointer headless.
    bool ignoreReversedGraphics = true;

protected:
    // Switching it on or off changes what the layout lets through below it.
    void OnEnable() override { TellLayout(); }
    void OnDisable() override { TellLayout(); }

private:
    void TellLayout() const;
};

} // namespace engine
