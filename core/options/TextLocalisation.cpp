/*
 * Links a text ID to the Text widget on the same object. Enabling finds the widget and schedules
 * LateEnable, while OnSetDynamicID refreshes at once; both end in OnUpdateText, which does the
 * lookup.
 */
#include "core/options/TextLocalisation.h"

#include "core/options/GameOptions.h"
#include "core/options/Localisations.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(TextLocalisation)

void TextLocalisation::Reflect(engine::TypeBuilder<TextLocalisation>& t) {
    ENGINE_FIELD(TextID);
    ENGINE_HANDLER(OnSetDynamicID);
    ENGINE_HANDLER(OnUpdateText);
    ENGINE_HANDLER(LateEnable);
}

void TextLocalisation::OnEnable() {
    thisText = GetComponent<engine::Text>();
    if (!thisText) {
        engine::Log::Error("[TextLocalisation] '{}' has no Text widget; the object is removed", name());
        // Destroys the whole object, not just this component, and the return keeps the delayed
        // call from being scheduled.
        engine::Destroy(gameObject());
        return;
    }
    static const engine::Name kLateEnable("LateEnable");
    Invoke(kLateEnable, kLateEnableDelay);
}

void TextLocalisation::LateEnable() {
    if (!TextID.empty())
        OnUpdateText();
}

void TextLocalisation::OnSetDynamicID(const std::string& _id) {
    TextID = _id;
    OnUpdateText();
}

void TextLocalisation::OnUpdateText() {
    // TextID is already stored at this point, so a later refresh can still show it once both
    // singletons exist.
    if (!GameOptions::Instance || !Localisations::Instance)
        return;
    // Set up before the first enabling (a page showing a choice on an inactive widget).
    if (!thisText)
        thisText = GetComponent<engine::Text>();
    if (!thisText)
        return;
    std::string text = Localisations::Instance->OnGetLocalisation(TextID);
    if (!text.empty())
        thisText->SetText(std::move(text));
}

} // namespace brisal
