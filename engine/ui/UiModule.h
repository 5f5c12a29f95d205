#pragma once
// The UI service of one engine: knows the enabled canvases, graphics, selectables and event
// systems, runs the current event system right after the input poll (so clicks and navigation
// reach handlers before Update), and brings every canvas's layout up to date at the render step
// in one top-down pass that recomputes only what changed (see RectTransform).

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class EventSystem;

class UiModule : public EngineModule {
public:
    /// Created by the engine with its other services.
    explicit UiModule(Engine& engine) : engine_(engine) {}

    /// The UI service of the current engine (null while no engine runs).
    static UiModule* Current();

    /// Enabled members, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    const std::vector<Graphic*>& Graphics() const { return graphics_; }
    const std::vector<Selectable*>& Selectables() const { return selectables_; }
    const std::vector<EventSystem*>& EventSystems() const { return eventSystems_; }

    /// Members register when enabled and leave when disabled.
    void Add(Canvas* c) { AddTo(canvases_, c); }
    void Remove(Canvas* c) { RemoveFrom(canvases_, c); }
    void Add(Graphic* g) { AddTo(graphics_, g); }
    void Remove(Graphic* g) { RemoveFrom(graphics_, g); }
    void Add(Selectable* s) {
        AddTo(selectables_, s);
        ++selectablesChanged_;
    }
    void Remove(Selectable* s) {
        RemoveFrom(selectables_, s);
        ++selectablesChanged_;
    }
    void Add(EventSystem* e) { AddTo(eventSystems_, e); }
    void Remove(EventSystem* e) { RemoveFrom(eventSystems_, e); }
    /// Makes an enabled event system the current one.
    void MakeCurrent(EventSystem* e);

    /// Step 1, after the input poll: the current event system sends pointer and navigation events.
    void PollInput() override;
    /// Step 7: layout of every canvas is written to its Transforms.
    void Render() override;
    /// Brings the layout of every enabled root canvas's tree up to date (checks what it cached).
    /// Between the input step and the render step a ray cast takes the frame's last check as it
    /// is while no Transform, recompute, member or part has changed since: a rectangle's fields
    /// written by a script in Update reach such a cast at the next frame's input step, and the
    /// Transforms at this frame's render step. Queries of one rectangle (rect(), corners) always
    /// check the chain above it.
    void ValidateLayout();

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
            RectTransform::BumpRevision();
        }
    }
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item) {
        if (std::erase(list, item) > 0)
            RectTransform::BumpRevision();
    }

    /// The widgets' tints at the render step, right after the layout check.
    void RefreshTints();
    /// What the tints of the last refresh of every widget were worked out from.
    struct TintMark {
        std::uint64_t interact = 0, rects = 0, tints = 0, selectables = 0;
        bool operator==(const TintMark&) const = default;
    };
    TintMark CurrentTintMark() const;

    Engine& engine_;
    // Grows when a widget comes or goes.
    std::uint64_t selectablesChanged_ = 0;
    TintMark tintsShown_;
    // The widgets whose state the kept group effects do not give: refreshed every render step.
    std::vector<Selectable*> following_;
    // Between the input step and the render step of a frame.
    bool inFrame_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<Selectable*> selectables_;
    std::vector<EventSystem*> eventSystems_;
};

} // namespace engine
