#include "engine/ui/UiModule.h"

#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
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

void UiModule::Render() {
    std::vector<Canvas*> canvases = canvases_;
    for (Canvas* c : canvases)
        if (c->isRootCanvas())
            if (auto* rt = c->GetComponent<RectTransform>())
                rt->SyncTree();
    std::vector<Selectable*> selectables = selectables_;
    for (Selectable* s : selectables)
        s->UpdateVisual();
}

} // namespace engine
