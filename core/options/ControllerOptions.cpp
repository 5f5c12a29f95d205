/*
 * Turns one number, the chosen control scheme, into the state of the whole controls page and of
 * the hub. Start takes it from the save or from the platform default and calls OnSetControls with
 * a step of 0, so start-up and a change by the player share one path. That method steps, shows and
 * saves the number, then branches on the scheme to set the hub's scheme, the explanation, the
 * picture and, for mouse and keyboard, the cursor.
 */
#include "core/options/ControllerOptions.h"

#include "core/common/E_ControlScheme.h"
#include "core/fronts/HubFront.h"
#include "core/options/OptionPage.h"
#include "core/options/TextLocalisation.h"
#include "core/save/Serializer.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ControllerOptions)

engine::SingletonRef<ControllerOptions> ControllerOptions::Instance;

namespace {

// The hub holds the scheme that movement, the camera and the menus read; this page is its only
// writer.
void GiveScheme(E_ControlScheme scheme) {
    Hub().SetCurrentControlScheme(scheme);
}

} // namespace

int ControllerOptions::PlatformDefault(engine::RuntimePlatform platform) {
    // Xbox One, PS4 and Switch start with the controller; other platforms start with the mouse.
    const bool console = platform == engine::RuntimePlatform::XboxOne ||
                         platform == engine::RuntimePlatform::PS4 ||
                         platform == engine::RuntimePlatform::Switch;
    return static_cast<int>(console ? E_ControlScheme::Controller : E_ControlScheme::Mouse);
}

void ControllerOptions::Reflect(engine::TypeBuilder<ControllerOptions>& t) {
    ENGINE_FIELD(controlsTypes).Required();
    ENGINE_FIELD(controlsText).Required();
    ENGINE_FIELD(controlImages);
    ENGINE_FIELD(controllerImages);
    ENGINE_FIELD(controlsSpecificText).Required();
    ENGINE_FIELD(controlImage).Required();
    ENGINE_HANDLER(OnSetControls);
}

void ControllerOptions::Awake() {
    Instance.Claim(this);
}

void ControllerOptions::OnDestroy() {
    Instance.Release(this);
}

void ControllerOptions::Start() {
    hasSavedOptions = SerializerSystem::OnLoadBool(kMarkerKey);
    if (hasSavedOptions) {
        currentControls = SerializerSystem::OnLoadInt("currentControls");
    } else {
        SerializerSystem::OnSave(kMarkerKey, true);
        currentControls = PlatformDefault(engine::Platform::platform());
        SerializerSystem::OnSave("currentControls", currentControls);
    }
    OnSetControls(0);
}

void ControllerOptions::OnSetControls(int _value) {
    // The number of text IDs sets how many choices can be stepped through, so controlsTypes must
    // be in E_ControlScheme order.
    currentControls = OptionPage::StepChoice(currentControls, _value, controlsTypes.size());
    OptionPage::ShowChoice(controlsText, controlsTypes, currentControls);
    SerializerSystem::OnSave("currentControls", currentControls);

    switch (static_cast<E_ControlScheme>(currentControls)) {
    case E_ControlScheme::Controller: {
        ShowOnlyExplanation(2);
        GiveScheme(E_ControlScheme::Controller);
        const engine::RuntimePlatform platform = engine::Platform::platform();
        // An index into controllerImages: PS4 takes 1, Switch takes 2, and Xbox or a desktop with
        // a controller falls back to the generic picture at 0.
        const size_t picture = platform == engine::RuntimePlatform::PS4      ? 1
                               : platform == engine::RuntimePlatform::Switch ? 2
                                                                             : 0;
        ShowPicture(controllerImages, "controllerImages", picture);
        break;
    }
    case E_ControlScheme::Keyboard:
        ShowOnlyExplanation(1);
        // Both pointer-friendly schemes turn the cursor on; the controller case leaves its
        // visibility as it is.
        engine::Cursor::SetVisible(true);
        GiveScheme(E_ControlScheme::Keyboard);
        HideControllerHighlight();
        ShowPicture(controlImages, "controlImages", 1);
        break;
    case E_ControlScheme::Mouse:
        engine::Cursor::SetVisible(true);
        GiveScheme(E_ControlScheme::Mouse);
        HideControllerHighlight();
        ShowOnlyExplanation(3);
        ShowPicture(controlImages, "controlImages", 2);
        // The pointer scheme explains itself: no label.
        if (controlsText) {
            // This has to come after ShowChoice, which was given the same label. The text ID is
            // emptied along with the text, so the localisation component no longer holds the ID of
            // a scheme name.
            if (auto* localisation = controlsText->GetComponent<TextLocalisation>())
                localisation->TextID.clear();
            controlsText->SetText("");
        }
        break;
    // A number outside the three schemes has already been shown and saved, but the hub, cursor and
    // pictures keep their earlier state.
    default:
        break;
    }
}

void ControllerOptions::ShowOnlyExplanation(size_t index) const {
    // One pass both shows the chosen entry and hides the rest, so no record of the previous one is
    // needed. Empty references are skipped, and an index past the end hides them all.
    for (size_t i = 0; i < controlsSpecificText.size(); ++i)
        if (engine::GameObject* explanation = controlsSpecificText[i].Get())
            explanation->SetActive(i == index);
}

void ControllerOptions::ShowPicture(const std::vector<std::shared_ptr<engine::Sprite>>& pictures,
                                    const char* field, size_t index) const {
    if (!controlImage)
        return;
    // Also covers an empty list, where even index 0 is out of range.
    if (index >= pictures.size()) {
        LogError("{} has no picture {} ({} set); the picture is kept", field, index, pictures.size());
        return;
    }
    controlImage->SetSprite(pictures[index]);
}

void ControllerOptions::HideControllerHighlight() {
    Hub().HideControllerFeedbackImage();
}

} // namespace brisal
