#pragma once
// The notice about saving that the intro video shows: the current language's text, faded in and
// out by the video.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class SaveSystemTextComponent : public engine::Behaviour {
    ENGINE_COMPONENT(SaveSystemTextComponent, engine::Behaviour)
public:
    /// Opacity change per second of both fades (0.5 s from clear to opaque).
    static constexpr float kFadeSpeed = 2.0f;

    /// Console texts; not used.
    std::vector<std::string> PS4Text;
    /// The notice per language; "\n" (backslash, n) marks a line break.
    std::vector<std::string> OtherText;
    /// The notice's group.
    engine::Ref<engine::CanvasGroup> thisGroup;
    /// The notice's text element.
    engine::Ref<engine::Text> thisText;

    /// Fields as above.
    static void Reflect(engine::TypeBuilder<SaveSystemTextComponent>& t);

    /// Raises the group's opacity to 1 over 0.5 s (run as a routine of this component).
    engine::Routine OnFadeIn();
    /// Lowers it to 0 over 0.5 s.
    engine::Routine OnFadeOut();
    /// Starts OnFadeIn, stopping a fade that runs.
    void StartFadeIn();
    /// Starts OnFadeOut, stopping a fade that runs.
    void StartFadeOut();
    /// The text with every backslash-n pair turned into a line break.
    static std::string WithLineBreaks(const std::string& text);

protected:
    void Start() override;

private:
    engine::Coroutine fade_;
};

} // namespace brisal
