#pragma once
// Scene objects that do not belong on the running platform: PlatformSpecifics hides, disables or
// removes its object on desktop or console and phone platforms; SpecificPlatformSpecific and
// RemoveOnConsole remove their objects on every platform of this build.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/platform/Platform.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The platform family a filter names.
ENGINE_ENUM(E_Platform, Desktop = 0, Console = 1)
/// What a filter does to its object.
ENGINE_ENUM(E_PlatformAction, Hide = 0, Disable = 1, Destroy = 2)

class PlatformSpecifics : public engine::Behaviour {
    ENGINE_COMPONENT(PlatformSpecifics, engine::Behaviour)
public:
    /// The family the object is removed on.
    E_Platform RemoveOnPlatform = E_Platform::Desktop;
    /// What happens to it there.
    E_PlatformAction PlatformAction = E_PlatformAction::Hide;
    /// Also act on phones (and on consoles); false keeps the object there.
    bool RemoveOnMobile = true;

    /// Fields as above; handler "OnAction".
    static void Reflect(engine::TypeBuilder<PlatformSpecifics>& t);

    /// Whether a filter with these settings acts on `platform` (development builds aside).
    static bool AppliesOn(engine::RuntimePlatform platform, E_Platform removeOn, bool removeOnMobile);
    /// Destroy removes the object, Disable deactivates it, Hide makes its button non-interactive.
    void OnAction();

protected:
    void Start() override;
};

class SpecificPlatformSpecific : public engine::Behaviour {
    ENGINE_COMPONENT(SpecificPlatformSpecific, engine::Behaviour)
protected:
    /// Removes its object at the first frame.
    void Start() override;
};

class RemoveOnConsole : public engine::Behaviour {
    ENGINE_COMPONENT(RemoveOnConsole, engine::Behaviour)
protected:
    /// Removes its object at creation.
    void Awake() override;
};

} // namespace brisal
