#include "engine/ui/UiModule.h"

#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace engine {

[[maybe_unused]] static const bool registered =
    Engine::RegisterModule("ui", [](Engine& e) { return std::make_unique<UiModule>(e); });

UiModule* UiModule::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetModule<UiModule>() : nullptr;
}

void UiModule::MakeCurrent(EventSystem* e) {
    auto it = std::find(eventSystems_.begin(), eventSystems_.end(), e);
    if (it != eventSystems_.end())
        std::rotate(eventSystems_.begin(), it, it + 1);
}

void UiModule::PollInput() {
    // Pointer and navigation events read this frame's input, whatever order modules poll in.
    if (auto* input = engine_.GetModule<InputModule>())
        input->EnsurePolled();
    if (EventSystem* system = EventSystem::current())
        system->Process();
}

void UiModule::ValidateLayout() {
    // The layout writes only Transforms and tints run no handlers, so the lists stay as they are.
    if (RectTransform::CheckSincePass())
        return;
    RectTransform::BeginPass();
    for (Canvas* c : canvases_)
        if (c->isRootCanvas())
            if (auto* rt = c->GetComponent<RectTransform>())
                rt->SyncTree();
    RectTransform::EndPass();
}

void UiModule::Render() {
    RectTransform::OpenTrustWindow();
    ValidateLayout();
    for (Selectable* s : selectables_)
        s->UpdateVisual();
    RectTransform::CloseTrustWindow();
}

} // namespace engine
