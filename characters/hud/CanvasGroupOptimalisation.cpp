#include "characters/hud/CanvasGroupOptimalisation.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CanvasGroupOptimalisation)

void CanvasGroupOptimalisation::Reflect(engine::TypeBuilder<CanvasGroupOptimalisation>& t) {
    ENGINE_HANDLER(SlowUpdate);
}

void CanvasGroupOptimalisation::Start() {
    thisGroup = GetComponent<engine::CanvasGroup>();
    if (!thisGroup) {
        LogWarning("no CanvasGroup on this object: nothing to switch");
        return;
    }
    // Both ends included.
    // The period is drawn from the object's own generator, so a screen group does not move the
    // shared draws the creatures make.
    engine::Random own(engine::Random::SeedFrom(gameObject()->name()));
    InvokeRepeating("SlowUpdate", 0.0f, own.Range(0.101f, 0.201f));
}

void CanvasGroupOptimalisation::SlowUpdate() {
    if (thisGroup)
        thisGroup->SetInteractable(thisGroup->alpha() > 0.0f);
}

} // namespace brisal
