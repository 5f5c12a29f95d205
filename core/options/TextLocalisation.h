#pragma once
// Puts the localised text of an identifier into the text widget on the same object, and refreshes
// it when the language changes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TextLocalisation : public engine::Behaviour {
    ENGINE_COMPONENT(TextLocalisation, engine::Behaviour)
public:
    /// Delay after enabling before the first refresh, so the root's tables exist.
    static constexpr float kLateEnableDelay = 0.1f;

    /// The identifier of the text to show; "" shows nothing new.
    std::string TextID;
    /// The widget on this object, found when enabled.
    engine::Ref<engine::Text> thisText;

    static void Reflect(engine::TypeBuilder<TextLocalisation>& t);

    /// Shows the text of `_id` from now on.
    void OnSetDynamicID(const std::string& _id);
    /// Looks TextID up again; a found text replaces the widget's, a missing one leaves it as it is.
    void OnUpdateText();
    /// The first refresh after enabling (a delayed call).
    void LateEnable();

protected:
    void OnEnable() override;
};

} // namespace brisal
