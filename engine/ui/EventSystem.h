#pragma once
// The UI's input hub: the selected object, pointer ray casts over every canvas, and each frame
// (right after the input poll) the pointer events (enter, exit, down, up, click, drag, scroll)
// from the mouse and touches, and navigation (move, submit, cancel) to the selected object. The
// input settings come from a StandaloneInputModule on the same object, or the defaults.

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInputProcessor.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem, Component)
public:
    static void Reflect(TypeBuilder<EventSystem>& t);

    /// Selected at the first frame of this event system.
    Ref<GameObject> firstSelectedGameObject;
    /// Axes and submit/cancel reach the selected object.
    bool sendNavigationEvents = true;
    /// Pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 10;

    /// The event system in charge (the first enabled one); null when there is none.
    static EventSystem* current();
    /// Puts this one in charge.
    void MakeCurrent();

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Deselects the old object and selects `selected` (null clears); ignored while a selection
    /// change is being delivered.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer = nullptr);
    /// A selection change is being delivered.
    bool alreadySelecting() const { return selecting_; }

    /// Every UI graphic under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    /// The hits under a pointer's position, topmost first.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const;
    /// Whether the mouse (-1) or the finger of that id is over a UI graphic now.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    /// The topmost hit under a pointer; the ray cast is repeated only when the pointer moved, the
    /// UI did, or the event camera of a world-space canvas moved (the memo keeps the last answer).
    const RaycastResult& PointerRaycast(Vector2 position, bool buttonsChanged, RaycastMemo& memo);

    /// The pointer and navigation state (tests and the input settings read it).
    UiInputProcessor& Processor() { return processor_; }
    /// One frame of UI events (the UI service calls it after the input poll).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Hit {
        RaycastResult result;
        int mode = 0;
        const Transform* transform = nullptr;
        size_t order = 0; // the graphic's place in the UI's list: ties keep that order
    };
    /// A camera the last cast projected world-space canvases through, as it was then.
    struct View {
        Ref<Camera> ref;
        const Camera* camera = nullptr;
        std::uint64_t stamp = 0; // the camera's view stamp when the cast projected through it
        // The ray through the running cast's point and the camera's place and forward direction,
        // found when a graphic first needs them.
        bool rayKnown = false;
        Ray ray;
        Vector3 eye{0.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
        Vector3 unit{0.0f, 0.0f, 1.0f}; // the ray's direction made unit long
    };
    /// A world-space graphic's corners as the last full cast found them, and a ball holding them.
    struct WorldSpot {
        std::array<Vector3, 4> corners{};
        Vector3 centre{0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
    };
    /// Finds the view's ray through `p` when the running cast has not yet.
    static void KnowRay(View& view, Vector2 p);
    /// The line of the view's ray passes the ball of `spot` clearly wide, and `corners` are the
    /// spot's: the graphic cannot be hit, whatever the exact test would round.
    static bool ClearlyMissed(const View& view, const WorldSpot& spot, const std::array<Vector3, 4>& corners);
    /// The ray cast itself, inside a trusted layout window (the layout has just been checked),
    /// into keptHits_.
    void CastInWindow(Vector2 position) const;
    /// The cast again where only the cameras of world-space canvases changed: the screen-space
    /// hits of the last cast stand, the world-space graphics it found castable are cast again.
    void RecastWorld(Vector2 position) const;
    /// The graphic's kept placement when a pointer may hit it (null when it cannot).
    const RectTransform::Placement* Castable(const Graphic& g) const;
    /// Tests a castable world-space graphic; adds it to worldHits_ when hit.
    void CastWorld(Graphic& g, const RectTransform::Placement& placed, size_t order, Vector2 p) const;
    /// CastWorld through a view already found.
    void CastWorldIn(View& view, Graphic& g, const RectTransform::Placement& placed, size_t order, Vector2 p) const;
    void AddHit(std::vector<Hit>& to, Graphic& g, const RectTransform::Placement& placed, float distance,
                size_t order, Vector2 p) const;
    /// Sorts the screen-space and world-space hits into keptHits_, topmost first.
    void FinishCast() const;
    void StartCast() const;
    void Cast(Vector2 position, std::vector<RaycastResult>& results) const;
    /// The cast inside a window, answered from the last one when the pointer is where it was
    /// and nothing it reads has changed (the pointer's cast at the input step and a script's
    /// RaycastAll at the same point later in the frame cast once).
    const std::vector<RaycastResult>& CastKept(Vector2 position) const;
    /// The view of the event camera of a world-space root canvas for the running cast; null when
    /// the canvas has none.
    View* ViewOf(const Canvas& root) const;
    /// The cameras of the last cast are where they were, and the main camera is the same one.
    bool ViewsHold() const;

    // Kept between casts so a cast allocates nothing once they have grown. The hits of the last
    // cast by kind, and the world-space graphics (their places in the UI's list) it could hit.
    mutable std::vector<Hit> hits_;
    mutable std::vector<Hit> screenHits_;
    mutable std::vector<Hit> worldHits_;
    mutable std::vector<size_t> worldCastable_;
    mutable std::vector<WorldSpot> worldSpots_; // beside worldCastable_
    /// The last answer of IsPointerOverGameObject for the mouse pointer.
    mutable RaycastMemo pointerOverMemo_;
    // The last cast read only rectangles the layout pass keeps: it can be reused while they and
    // its cameras hold.
    mutable bool reusable_ = false;
    // The last cast at a point: where, at which UI revision, and whether a repeat may reuse it.
    mutable RaycastMemo kept_;
    mutable std::vector<RaycastResult> keptHits_;
    // The cameras the last cast went through, and the main camera when it asked for it.
    mutable std::vector<View> views_;
    mutable bool mainAsked_ = false;
    mutable Ref<Camera> mainRef_;
    mutable const Camera* main_ = nullptr;
    // Counts the casts made: a memo taken at the last one shares its cameras.
    mutable std::uint64_t casts_ = 0;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool started_ = false;
    UiInputProcessor processor_;
};

} // namespace engine
