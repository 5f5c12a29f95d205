#pragma once
// The layout rectangle of a UI object, kept beside its Transform. Anchors (fractions of the
// parent's rectangle), pivot, anchored position and size delta give the rectangle; the object's
// Transform follows it (its local x and y are written when the layout is read or at the render
// step), so transform().position() of a UI object reads in canvas space. On a screen-space
// canvas that space is the screen in pixels, origin bottom-left; on a world-space canvas it is
// the world. Moving the Transform directly moves the anchored position by the same amount.
//
// The layout is cached: each rectangle keeps what it last depended on (its fields, its Transform's
// local pose, its parent and the parent's change stamp, the canvas, scaler, groups and raycasters
// on its object, the screen size) and recomputes only when one of them differs. The render step
// checks every canvas tree top-down once a frame; a query between passes checks the chain above
// the rectangle, so a script that has just moved one sees the new values.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class CanvasScaler;
class Graphic;
class GraphicRaycaster;
class Image;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
public:
    RectTransform();
    ~RectTransform() override;
    static void Reflect(TypeBuilder<RectTransform>& t);

    // The five fields below are written through their setters: between full passes the layout
    // looks only at the rectangles written that way (or whose parts or activity changed), so a
    // direct write is seen only when something else makes the next pass a full one.

    /// Lower-left anchor as a fraction of the parent's rectangle.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor.
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point the rectangle is placed and rotated by, as a fraction of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchor reference point.
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// The size beyond the distance between the anchors.
    Vector2 sizeDelta{100.0f, 100.0f};

    void SetAnchorMin(Vector2 value) { Write(anchorMin, value); }
    void SetAnchorMax(Vector2 value) { Write(anchorMax, value); }
    void SetPivot(Vector2 value) { Write(pivot, value); }
    void SetAnchoredPosition(Vector2 value) { Write(anchoredPosition, value); }
    void SetSizeDelta(Vector2 value) { Write(sizeDelta, value); }
    /// Tells the layout that something it reads here changed: a field, or a part on this object
    /// (a group's, raycaster's or graphic's setting). The next check looks at this one.
    void MarkWritten() {
        if (!written_) [[unlikely]]
            ListWritten();
    }

    /// The rectangle in its own space (origin at the pivot).
    Rect rect() const;
    /// Lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// Upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);
    /// Makes the rectangle `size` long along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// Corners in canvas space (pixels on screen-space canvases): bottom-left, top-left,
    /// top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners();
    /// The rectangle's centre in canvas space.
    Vector3 WorldCenter();
    /// The parent object's rectangle; null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// The root canvas when this is its rectangle (it covers the screen); null otherwise.
    Canvas* coveringCanvas() const;

    /// Brings the Transforms from the top of this UI tree down to this one up to date.
    void SyncLayout();
    /// Brings this rectangle's whole subtree up to date (the render step calls it per canvas).
    void SyncTree();

    /// What the layout keeps beside the rectangle for pointer ray casts, groups and sorting.
    struct Placement {
        /// GetWorldCorners() and WorldCenter() as of the last check.
        std::array<Vector3, 4> corners{};
        Vector3 centre{0.0f, 0.0f, 0.0f};
        /// The nearest canvas on or above this object, and the topmost one.
        Canvas* canvas = nullptr;
        Canvas* rootCanvas = nullptr;
        /// No switched-off raycaster on the nearest canvas's object or above it.
        bool raysAllowed = true;
        /// The object and every one above it are active.
        bool activeInHierarchy = true;
        /// What the canvas groups on this object and above make of it.
        CanvasGroup::Effect effect;
        bool operator==(const Placement&) const = default;
    };
    /// Brings the chain above and this rectangle up to date and returns what it keeps.
    const Placement& Placed();
    /// The placement when the running layout pass has just checked it (null otherwise): readers
    /// inside the pass (selectable states, pointer ray casts) take it without checking again.
    const Placement* TrustedPlacement() const;

    /// Opens a window in which rectangles checked by SyncTree are trusted as they are; nothing
    /// may change the UI until CloseTrustWindow().
    static void OpenTrustWindow();
    static void CloseTrustWindow();
    /// Grows whenever something a pointer ray cast reads changes (a rectangle's corners, canvas,
    /// sorting, activity, raycasters, groups' blocking, a graphic's hit test; alpha only where a
    /// hit threshold reads it), or a UI member comes or goes: a still pointer casts again only
    /// when it has moved.
    static std::uint64_t Revision() { return revision_; }
    /// Marks a change the layout cannot see (a member registering or leaving).
    static void BumpRevision() { ++revision_; }
    /// A canvas, scaler, group, raycaster or graphic was made or destroyed somewhere: every
    /// rectangle looks at its object's components again.
    static void PartsChanged() { ++partsEpoch_; }
    /// Grows whenever a rectangle is made or destroyed: a rectangle found on an object stays its
    /// rectangle while this stands still.
    static std::uint64_t RectsEpoch() { return rectsEpoch_; }
    /// Grows whenever a rectangle's kept interactable effect may have turned (computed the first
    /// time, or changed by a check), and at every full pass: a widget state worked out from the
    /// kept effects stands while this, RectsEpoch() and the widget's own flags do.
    static std::uint64_t InteractEpoch() { return interactEpoch_; }

    /// The render step's pass over every root canvas's tree: begun, one SyncTree per tree, ended.
    /// The rectangles it checked are kept in a list, so the next pass can first ask whether any
    /// of them could have changed.
    static void BeginPass();
    static void EndPass();
    /// Brings the trees of the last pass up to date without walking them, when nothing they are
    /// built from has changed shape since: no Transform the pass watches was written, no
    /// rectangle was recomputed elsewhere, no member came or went. Each rectangle's own fields and
    /// parts (public, so not counted) get a cheap look; one that differs is brought up to date
    /// with its subtree. False when a full pass is needed.
    static bool CheckSincePass();
    /// The UI service's frame: after a complete check inside a trust window, NoteCheck() keeps it;
    /// ReuseCheck() then lets a later window trust what that check found, when nothing counted
    /// (Transforms, recomputes, members, parts) has changed since. ForgetCheck() ends the reuse.
    static void NoteCheck();
    static bool ReuseCheck();
    static void ForgetCheck();

protected:
    // Turning on or off (with its object or one above) changes what the layout reads here.
    void OnEnable() override { MarkWritten(); }
    void OnDisable() override { MarkWritten(); }

private:
    void Write(Vector2& field, Vector2 value) {
        // As bits, like the check after a pass: a NaN written again is no change.
        if (std::bit_cast<std::uint64_t>(field) != std::bit_cast<std::uint64_t>(value)) {
            field = value;
            MarkWritten();
        }
    }
    void ListWritten();

    /// Everything the cached layout was computed from; a difference means recompute.
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 localPosition, localScale;
        Quaternion localRotation;
        const Transform* parent = nullptr;
        const RectTransform* parentRect = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t parentShape = 0; // the parent's shape stamp
        int siblingIndex = -1; // under a parent rectangle; draw order among hits follows it
        bool activeSelf = true;
        // Components on this object.
        const Canvas* canvas = nullptr;
        int renderMode = 0, sortingOrder = 0;
        bool overrideSorting = false, canvasEnabled = false;
        const Camera* worldCamera = nullptr;
        float scale = 1.0f;
        int screenWidth = 0, screenHeight = 0;
        float groupAlpha = 1.0f;
        bool groupInteractable = true, groupBlocks = true, groupStops = false;
        bool raycasterOff = false;
        // What a pointer ray cast reads from the graphics here.
        bool graphicTargets = false;
        float graphicAlpha = 1.0f, hitThreshold = 0.0f;
        const void* sprite = nullptr;
        // The top of a chain: what lies above it outside the UI tree.
        Canvas* aboveCanvas = nullptr;
        Canvas* aboveTopCanvas = nullptr;
        bool aboveRays = true, aboveActive = true, aboveRaysAtCanvas = true;
        CanvasGroup::Effect aboveEffect;
        Matrix4x4 parentWorld{1.0f};
        bool operator==(const Inputs&) const = default;
    };

    /// The UI components of this object, found once and again only after PartsChanged().
    struct Parts {
        const Canvas* canvas = nullptr;
        const CanvasScaler* scaler = nullptr;
        const CanvasGroup* group = nullptr;
        const GraphicRaycaster* raycaster = nullptr;
        const Graphic* graphic = nullptr;
        bool crowded = false; // more than one group, raycaster or graphic: read them all each time
    };
    void FindParts() const;
    void FindPartsAgain() const;
    /// The canvases, groups, raycasters and graphics of a crowded object in component order, as
    /// found with the parts: ScanParts reads them without asking every component its type.
    struct ScanPart {
        enum Kind : std::uint8_t { kCanvas, kGroup, kRaycaster, kGraphic };
        const Component* part = nullptr;
        Kind kind = kCanvas;
    };
    mutable std::vector<ScanPart> scan_;
    // These read into Inputs or into a smaller struct with the same fields (an in-place check).
    template <class In>
    static void ReadCanvas(const Canvas* canvas, In& in);
    template <class In>
    static void ReadGroup(const CanvasGroup* group, In& in);
    template <class In>
    static void ReadGraphic(const Graphic* graphic, In& in);
    void ReadParts(Inputs& in) const;
    /// What lies above the top of a chain, from its parent `p` up.
    template <class In>
    void ReadAbove(const Transform* p, In& in) const;
    void FindAbove(const Transform* p) const;
    /// A canvas, raycaster or group above the top of a chain, in the order the walk up meets them
    /// (by level, each level's canvas and raycaster first).
    struct AbovePart {
        enum Kind : std::uint8_t { kCanvas, kRaycaster, kGroup };
        const Component* part = nullptr;
        std::uint32_t level = 0;
        Kind kind = kCanvas;
    };
    template <class In>
    void ScanParts(In& in) const;

    void SyncSelf(RectTransform* parent);
    Vector2 size() const;
    Vector2 computedSize() const;
    /// Fills `in` from the current state (the parent has been brought up to date).
    void ReadInputs(Inputs& in, RectTransform* parent, int siblingIndex) const;
    /// True when a quick look finds the inputs as cached; false when it cannot tell.
    bool Unchanged(const RectTransform* parent, int siblingIndex) const;
    /// The rectangle's own fields, Transform and activity as cached, with no canvas or crowd here.
    bool SelfAsCached() const;
    /// What ReadInputs and a compare with the cache would answer, read in place: true when every
    /// input is as cached (any rectangle, canvases and crowded parts included).
    bool AsCachedInPlace(const RectTransform* parent, int siblingIndex) const;
    /// The group, raycaster and graphic parts read as cached (no canvas, no crowding).
    bool PartsUnchanged() const;
    /// The canvas found on this object (or none) read as cached.
    bool OwnCanvasAsCached() const;
    /// The screen and scaler (for a canvas) and what lies above (for a chain's top) read as cached.
    bool ScreenAndAboveAsCached(const RectTransform* parent) const;
    /// AsCachedInPlace for a whole watch nothing told of since the last check: the reads no setter
    /// or count covers.
    bool UntoldAsCached(const RectTransform* parent) const;
    /// A part found on this object is on its way out: FindParts would look again.
    bool PartsGoing() const;
    /// What the groups and the graphic on a plain object (no canvas, no crowding) give the inputs.
    struct Fades {
        float groupAlpha = 1.0f;
        bool groupInteractable = true, groupBlocks = true, groupStops = false;
        float graphicAlpha = 1.0f;
    };
    /// True when every input but the fades (the groups here, the graphic's alpha) and the parent's
    /// stamp is as cached, the parent's shape standing, for a plain object under a parent
    /// rectangle; `fades` is then what they read now.
    bool OnlyFadesMayDiffer(const RectTransform* parent, int siblingIndex, Fades& fades) const;
    /// Refresh's work when OnlyFadesMayDiffer holds: the effect again, without reading the rest.
    bool RefreshFades(RectTransform* parent, const Fades& fades);
    /// inputs_.parentWorld is the world matrix of inputs_.parent as it is now.
    bool ParentWorldAsCached() const;
    /// `image` is the graphic when it is a plain Image: its hit inputs are read without a virtual call.
    bool PartsAsCached(const CanvasGroup* group, const GraphicRaycaster* raycaster, const Graphic* graphic,
                       const Image* image = nullptr) const;
    /// PartsAsCached without the group.
    bool GraphicPartsAsCached(const GraphicRaycaster* raycaster, const Graphic* graphic, const Image* image) const;
    /// One rectangle of the last pass with what CheckSincePass reads beside it, so the check goes
    /// down one array instead of finding each rectangle's parts again.
    struct Watch {
        RectTransform* rect = nullptr;
        const GameObject* object = nullptr;
        const CanvasGroup* group = nullptr;
        const GraphicRaycaster* raycaster = nullptr;
        const Graphic* graphic = nullptr;
        /// The graphic, when it is a plain Image.
        const Image* image = nullptr;
        /// A canvas or a chain's top: it reads what no setter tells of (the screen, scaler,
        /// canvas fields, what lies above the tree), so every check reads all of it.
        bool whole = false;
        /// Several parts of a kind: their setters tell this rectangle as a single part's do, but
        /// when written (or a part is on its way out) every part is read.
        bool crowded = false;
    };
    /// What CheckSincePass asks of each rectangle, its Transform and chain known unchanged.
    bool FieldsAsPassed(const Watch& w) const;
    /// Recomputes when the inputs differ; true when it did.
    bool Refresh(RectTransform* parent, int siblingIndex);
    /// The sibling index the inputs keep (-1 at the top of a chain).
    int SiblingIndexUnder(const RectTransform* parent) const;
    void Recompute(RectTransform* parent);
    /// The groups' effect from the inputs and what lies above.
    void RecomputeEffect(const RectTransform* parent);
    /// `now` differs from the cached inputs only in the groups here and the parent's stamp, the
    /// parent's shape standing: only the effect can have changed.
    bool OnlyEffectChanged(const Inputs& now) const;
    /// The cache matches the current state, for this one and the chain above (writes nothing).
    bool Fresh() const;
    void RefreshTree(RectTransform* parent, int siblingIndex);
    /// Finds the rectangles of the Transform's children again.
    void FindChildRects(const std::vector<Transform*>& children);

    Vector2 lastWritten_{0.0f, 0.0f};
    bool transformWritten_ = false;
    // In writes_ until the next check takes it.
    bool written_ = false;
    // The check that took this rectangle from writes_.
    std::uint64_t toldIn_ = 0;
    // Where this rectangle is in watches_ (when watches_[watchIndex_] is this one).
    std::size_t watchIndex_ = 0;

    Inputs inputs_;
    bool cached_ = false;
    Rect rect_;
    bool covering_ = false;
    bool ownRaysOk_ = true; // no switched-off raycaster on this object or above
    Canvas* topCanvas_ = nullptr;
    Placement placement_;
    // Grow when what the rectangles under this one are computed from changes: anything kept
    // (stamp_), or anything but the groups' effect (shapeStamp_, when a full recompute changed it).
    std::uint64_t stamp_ = 0;
    std::uint64_t shapeStamp_ = 0;
    std::uint64_t checkedEpoch_ = 0;
    // The pass this rectangle was last listed in (it is a member of the last one when this is
    // passGen_): a check that finds the whole list as passed marks them all at once.
    std::uint64_t listedIn_ = 0;
    /// The latest epoch this rectangle was checked in, on its own or with the whole list.
    std::uint64_t CheckedEpoch() const {
        return listedIn_ == passGen_ && listTrusted_ > checkedEpoch_ ? listTrusted_ : checkedEpoch_;
    }
    // The pass stopped here: the object was inactive, so the rectangles under it are not in the
    // pass's list until a full pass finds them active.
    bool prunedInPass_ = false;

    // The children's rectangles (null where a child has none), as the pass last found them for the
    // children it saw; found again when those differ or a rectangle came or went anywhere.
    std::vector<RectTransform*> childRects_;
    std::vector<const Transform*> childrenSeen_;
    std::uint64_t childRectsEpoch_ = 0;
    static std::uint64_t rectsEpoch_;

    // The parts above a chain's top, as found from aboveFrom_ while the hierarchy and the parts
    // counted these.
    mutable std::vector<AbovePart> above_;
    mutable const Transform* aboveFrom_ = nullptr;
    mutable std::uint64_t aboveHierarchy_ = 0, aboveParts_ = 0;

    // inputs_.parentWorld is the parent's world matrix while that parent's world stamp is this
    // one (set once a compare found them equal): a still parent is not made into a matrix again.
    mutable std::uint64_t parentWorldStamp_ = 0;
    mutable bool parentWorldKnown_ = false;

    mutable Parts parts_;
    mutable std::uint64_t partsSeen_ = 0;

    /// What the last pass saw; a difference in any of them means a full pass.
    struct PassMark {
        std::uint64_t transforms = 0, revision = 0, stamps = 0, rects = 0, parts = 0;
        bool operator==(const PassMark&) const = default;
    };
    static PassMark CurrentMark();
    static std::vector<RectTransform*> passRects_;
    static std::vector<Watch> watches_;
    /// The watches CheckSincePass reads every time (canvases and tops of chains), in pass order.
    static std::vector<std::size_t> wholeWatches_;
    /// The watches of crowded objects that are not whole: each check asks only whether one of
    /// their parts (or the rectangle) is on its way out, which no setter tells of.
    static std::vector<std::size_t> crowdedWatches_;
    /// A part of this crowded rectangle, or the rectangle, is on its way out.
    bool PartGoing() const;
    /// Rectangles written since the last check, and the check's list of watches to look at.
    static std::vector<RectTransform*> writes_;
    static std::vector<std::size_t> toCheck_;
    /// Looks at one watch as the check after a pass does; false when a full pass is needed.
    static bool CheckWatch(const Watch& w);
    /// A rectangle on its way out was met under one the check brought up to date.
    static bool goneInCheck_;
    /// The screen's size, read once by a check (nothing a check runs can resize the screen).
    struct ScreenSize {
        int width = 0, height = 0;
    };
    static ScreenSize CheckScreen();
    static bool screenHeld_;
    /// Counts the checks after a pass.
    static std::uint64_t checkGen_;
    static ScreenSize heldScreen_;
    static PassMark passMark_;
    static bool passing_;
    static bool passWatchable_; // every rectangle the pass read is in passRects_
    static bool passValid_;

    static std::uint64_t revision_;
    static std::uint64_t partsEpoch_;
    static std::uint64_t interactEpoch_;
    // Counts the passes; the epoch of the last check inside a trust window that found every
    // rectangle of the last pass's list as it was.
    static std::uint64_t passGen_;
    static std::uint64_t listTrusted_;
    /// Starts a new trust epoch: nothing checked before it is trusted.
    static void NewEpoch();
    static std::uint64_t epoch_;
    // Rectangles checked at or after this epoch are trusted in the open window.
    static std::uint64_t trustFrom_;
    static std::uint64_t lastCheck_; // the epoch of the last complete check kept for reuse; 0 none
    static bool trusting_;
    static std::uint64_t nextStamp_;
};

} // namespace engine
