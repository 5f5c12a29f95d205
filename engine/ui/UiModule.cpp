#include "engine/ui/UiModule.h"

#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <memory>

namespace engine {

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
    // From here to the render step the frame's ray casts (the pointer's, and those scripts make
    // in Update and LateUpdate) share one layout check while nothing counted changes; the render
    // step checks again, so what scripts wrote to the rectangles is laid out in this frame.
    RectTransform::ForgetCheck();
    inFrame_ = true;
    if (EventSystem* system = EventSystem::current())
        system->Process();
}

void UiModule::ValidateLayout() {
    if (inFrame_ && RectTransform::ReuseCheck())
        return;
    // The layout writes only Transforms and tints run no handlers, so the lists stay as they are.
    if (!RectTransform::CheckSincePass()) {
        RectTransform::BeginPass();
        for (Canvas* c : canvases_)
            if (c->isRootCanvas())
                if (auto* rt = c->GetComponent<RectTransform>())
                    rt->SyncTree();
        RectTransform::EndPass();
    }
    if (inFrame_)
        RectTransform::NoteCheck();
}

void UiModule::Render() {
    inFrame_ = false;
    RectTransform::ForgetCheck();
    RectTransform::OpenTrustWindow();
    ValidateLayout();
    for (Selectable* s : selectables_)
        s->UpdateVisual();
    RectTransform::CloseTrustWindow();
}

} // namespace engine
