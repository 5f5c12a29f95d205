#include "engine/ui/UiModule.h"

#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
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
    RefreshTints();
    RectTransform::CloseTrustWindow();
}

UiModule::TintMark UiModule::CurrentTintMark() const {
    return TintMark{RectTransform::InteractEpoch(), RectTransform::RectsEpoch(), Graphic::TintChanges(),
                    selectablesChanged_};
}

void UiModule::RefreshTints() {
    // A widget's tint follows its flags (their handlers tint at once), its colours (written
    // through setters that tint) and its groups' interactable effect. While no effect turned, no
    // widget or rectangle came or went and no tint was changed since the last refresh of all of
    // them, that refresh would write the very same tints: only the widgets whose groups the
    // layout does not keep are looked at.
    if (CurrentTintMark() == tintsShown_) {
        for (Selectable* s : following_)
            s->UpdateVisual();
        if (CurrentTintMark() == tintsShown_)
            return;
        // One of them changed a tint: the refresh of all of them decides which tint each graphic
        // ends with, as it did before.
    }
    following_.clear();
    // Tints run no handlers, so the list stays as it is.
    for (Selectable* s : selectables_) {
        s->UpdateVisual();
        if (!s->ShowsKeptState())
            following_.push_back(s);
    }
    tintsShown_ = CurrentTintMark();
}

} // namespace engine
