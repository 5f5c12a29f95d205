/*
 * Filters scene objects by platform as they start. A PlatformSpecifics asks AppliesOn, which
 * depends only on its arguments, and on a match hands over to OnAction for the configured action.
 * The two other components consult neither platform nor build type and destroy their object
 * unconditionally.
 */
#include "core/platform/PlatformSpecifics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PlatformSpecifics)
ENGINE_REGISTER_COMPONENT(SpecificPlatformSpecific)
ENGINE_REGISTER_COMPONENT(RemoveOnConsole)

using engine::RuntimePlatform;

void PlatformSpecifics::Reflect(engine::TypeBuilder<PlatformSpecifics>& t) {
    ENGINE_FIELD(RemoveOnPlatform);
    ENGINE_FIELD(PlatformAction);
    ENGINE_FIELD(RemoveOnMobile);
    ENGINE_HANDLER(OnAction);
}

namespace {

bool IsConsole(RuntimePlatform p) {
    return p == RuntimePlatform::XboxOne || p == RuntimePlatform::PS4 || p == RuntimePlatform::Switch;
}
bool IsMobile(RuntimePlatform p) {
    return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android;
}
// The Windows player and editor, the macOS and Linux players.
bool IsDesktop(RuntimePlatform p) {
    return p == RuntimePlatform::WindowsPlayer || p == RuntimePlatform::WindowsEditor ||
           p == RuntimePlatform::OSXPlayer || p == RuntimePlatform::LinuxPlayer;
}

} // namespace

bool PlatformSpecifics::AppliesOn(RuntimePlatform platform, E_Platform removeOn, bool removeOnMobile) {
    const bool consoleOrMobile =
        (removeOn == E_Platform::Console && IsConsole(platform)) || IsMobile(platform);
    // The flag gates consoles and phones alike: Desktop with the flag set gives true on Android,
    // while Console with it clear gives false on PS4, which also fails the desktop test below.
    if (consoleOrMobile && removeOnMobile)
        return true;
    return removeOn == E_Platform::Desktop && IsDesktop(platform);
}

void PlatformSpecifics::Start() {
    // Tested before the settings, so in a development build Start leaves the object as it is.
    if (engine::Platform::isDevelopmentBuild())
        return;
    if (AppliesOn(engine::Platform::platform(), RemoveOnPlatform, RemoveOnMobile))
        OnAction();
}

void PlatformSpecifics::OnAction() {
    switch (PlatformAction) {
    case E_PlatformAction::Destroy:
        engine::Destroy(gameObject());
        break;
    case E_PlatformAction::Disable:
        gameObject()->SetActive(false);
        break;
    case E_PlatformAction::Hide:
        // An object without a Button is left unchanged; one with a Button stays active.
        if (auto* button = GetComponent<engine::Button>())
            button->SetInteractable(false);
        break;
    }
}

void SpecificPlatformSpecific::Start() {
    engine::Destroy(gameObject());
}

void RemoveOnConsole::Awake() {
    engine::Destroy(gameObject());
}

} // namespace brisal
