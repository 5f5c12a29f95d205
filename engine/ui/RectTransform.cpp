#include "engine/ui/RectTransform.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>
#include <bit>

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform)

std::uint64_t RectTransform::revision_ = 1;
std::uint64_t RectTransform::epoch_ = 1;
std::uint64_t RectTransform::trustFrom_ = 1;
std::uint64_t RectTransform::lastCheck_ = 0;
bool RectTransform::trusting_ = false;
std::uint64_t RectTransform::nextStamp_ = 0;
std::uint64_t RectTransform::partsEpoch_ = 1;
std::uint64_t RectTransform::rectsEpoch_ = 1;
std::uint64_t RectTransform::interactEpoch_ = 1;
std::uint64_t RectTransform::passGen_ = 1;
std::uint64_t RectTransform::listTrusted_ = 0;
std::vector<RectTransform*> RectTransform::passRects_;
std::vector<RectTransform::Watch> RectTransform::watches_;
std::vector<std::size_t> RectTransform::wholeWatches_;
std::vector<std::size_t> RectTransform::crowdedWatches_;
std::vector<RectTransform*> RectTransform::writes_;
std::vector<std::size_t> RectTransform::toCheck_;
bool RectTransform::goneInCheck_ = false;
bool RectTransform::screenHeld_ = false;
std::uint64_t RectTransform::checkGen_ = 0;
RectTransform::ScreenSize RectTransform::heldScreen_;
RectTransform::PassMark RectTransform::passMark_;
bool RectTransform::passing_ = false;
bool RectTransform::passWatchable_ = false;
bool RectTransform::passValid_ = false;

RectTransform::RectTransform() {
    ++rectsEpoch_;
}

RectTransform::~RectTransform() {
    ++rectsEpoch_;
    if (written_)
        std::erase(writes_, this);
}

void RectTransform::ListWritten() {
    written_ = true;
    writes_.push_back(this);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    ENGINE_FIELD(anchorMin);
    ENGINE_FIELD(anchorMax);
    ENGINE_FIELD(pivot);
    ENGINE_FIELD(anchoredPosition);
    ENGINE_FIELD(sizeDelta);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::coveringCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace ? c : nullptr;
}

void RectTransform::NewEpoch() {
    ++epoch_;
    trustFrom_ = epoch_;
}

void RectTransform::OpenTrustWindow() {
    NewEpoch();
    trusting_ = true;
}

void RectTransform::CloseTrustWindow() {
    trusting_ = false;
}

const RectTransform::Placement* RectTransform::TrustedPlacement() const {
    return trusting_ && cached_ && CheckedEpoch() >= trustFrom_ ? &placement_ : nullptr;
}

namespace {
/// The inputs ScanParts reads, as Inputs starts them.
struct PartsRead {
    const Canvas* canvas = nullptr;
    int renderMode = 0, sortingOrder = 0;
    bool overrideSorting = false, canvasEnabled = false;
    const Camera* worldCamera = nullptr;
    float groupAlpha = 1.0f;
    bool groupInteractable = true, groupBlocks = true, groupStops = false;
    bool raycasterOff = false;
    bool graphicTargets = false;
    float graphicAlpha = 1.0f, hitThreshold = 0.0f;
    const void* sprite = nullptr;
};
/// The inputs ReadAbove reads, as Inputs starts them.
struct AboveRead {
    Canvas* aboveCanvas = nullptr;
    Canvas* aboveTopCanvas = nullptr;
    bool aboveRays = true, aboveActive = true, aboveRaysAtCanvas = true;
    CanvasGroup::Effect aboveEffect;
};
} // namespace

template <class In>
void RectTransform::ReadCanvas(const Canvas* canvas, In& in) {
    in.canvas = canvas;
    in.renderMode = static_cast<int>(canvas->renderMode);
    in.sortingOrder = canvas->sortingOrder;
    in.overrideSorting = canvas->overrideSorting;
    in.canvasEnabled = canvas->enabled();
    in.worldCamera = canvas->worldCamera.Get();
}
template <class In>
void RectTransform::ReadGroup(const CanvasGroup* group, In& in) {
    if (!group->enabled())
        return;
    in.groupAlpha *= group->alpha();
    in.groupInteractable = in.groupInteractable && group->interactable;
    in.groupBlocks = in.groupBlocks && group->blocksRaycasts;
    in.groupStops = in.groupStops || group->ignoreParentGroups;
}
template <class In>
void RectTransform::ReadGraphic(const Graphic* g, In& in) {
    in.graphicTargets = in.graphicTargets || (g->raycastTarget && g->enabled());
    in.graphicAlpha *= g->color.a * g->tint().a * g->crossFadeAlpha();
    Graphic::HitInputs hit = g->RaycastInputs();
    in.hitThreshold += hit.threshold;
    if (hit.sprite)
        in.sprite = hit.sprite;
}
namespace {
bool Gone(const Component* c) {
    return c && c->IsDestroyRequested();
}
} // namespace

int RectTransform::SiblingIndexUnder(const RectTransform* parent) const {
    return parent ? transform()->GetSiblingIndex() : -1;
}

void RectTransform::FindParts() const {
    // Asked for every rectangle each frame: the common answer stays small enough to inline.
    if (partsSeen_ == partsEpoch_ && !Gone(parts_.canvas) && !Gone(parts_.scaler) && !Gone(parts_.group) &&
        !Gone(parts_.raycaster) && !Gone(parts_.graphic))
        return;
    FindPartsAgain();
}

void RectTransform::FindPartsAgain() const {
    partsSeen_ = partsEpoch_;
    parts_ = Parts{};
    scan_.clear();
    static const TypeInfo& canvasType = Canvas::StaticType();
    static const TypeInfo& groupType = CanvasGroup::StaticType();
    static const TypeInfo& raycasterType = GraphicRaycaster::StaticType();
    static const TypeInfo& scalerType = CanvasScaler::StaticType();
    static const TypeInfo& graphicType = Graphic::StaticType();
    for (const auto& owned : gameObject()->Components()) {
        const Component* c = owned.get();
        if (c->IsDestroyRequested())
            continue;
        const TypeInfo& type = c->GetType();
        if (type.IsA(canvasType)) {
            if (!parts_.canvas)
                parts_.canvas = static_cast<const Canvas*>(c); // the first one is the one found by type
            scan_.push_back({c, ScanPart::kCanvas});
        } else if (type.IsA(groupType)) {
            parts_.crowded = parts_.crowded || parts_.group;
            parts_.group = static_cast<const CanvasGroup*>(c);
            scan_.push_back({c, ScanPart::kGroup});
        } else if (type.IsA(raycasterType)) {
            parts_.crowded = parts_.crowded || parts_.raycaster;
            parts_.raycaster = static_cast<const GraphicRaycaster*>(c);
            scan_.push_back({c, ScanPart::kRaycaster});
        } else if (type.IsA(scalerType)) {
            if (!parts_.scaler)
                parts_.scaler = static_cast<const CanvasScaler*>(c);
        } else if (type.IsA(graphicType)) {
            parts_.crowded = parts_.crowded || parts_.graphic;
            parts_.graphic = static_cast<const Graphic*>(c);
            scan_.push_back({c, ScanPart::kGraphic});
        }
    }
    if (!parts_.crowded)
        scan_.clear(); // read through parts_
}

void RectTransform::ReadParts(Inputs& in) const {
    if (parts_.canvas)
        ReadCanvas(parts_.canvas, in);
    if (parts_.group)
        ReadGroup(parts_.group, in);
    if (parts_.raycaster)
        in.raycasterOff = !parts_.raycaster->enabled();
    if (parts_.graphic)
        ReadGraphic(parts_.graphic, in);
}

template <class In>
void RectTransform::ScanParts(In& in) const {
    // The parts as FindParts listed them (called just before): one on its way out since is
    // skipped, as a walk over the components would; one made or destroyed makes FindParts look
    // again.
    bool canvasSeen = false;
    for (const ScanPart& s : scan_) {
        const Component* c = s.part;
        if (c->IsDestroyRequested())
            continue;
        switch (s.kind) {
        case ScanPart::kCanvas:
            if (!canvasSeen)
                ReadCanvas(static_cast<const Canvas*>(c), in);
            canvasSeen = true;
            break;
        case ScanPart::kGroup:
            ReadGroup(static_cast<const CanvasGroup*>(c), in);
            break;
        case ScanPart::kRaycaster:
            in.raycasterOff = in.raycasterOff || !c->enabled();
            break;
        case ScanPart::kGraphic:
            ReadGraphic(static_cast<const Graphic*>(c), in);
            break;
        }
    }
}

void RectTransform::ReadInputs(Inputs& in, RectTransform* parent, int siblingIndex) const {
    const Transform* t = transform();
    in.anchorMin = anchorMin;
    in.anchorMax = anchorMax;
    in.pivot = pivot;
    in.anchoredPosition = anchoredPosition;
    in.sizeDelta = sizeDelta;
    in.localPosition = t->localPosition();
    in.localRotation = t->localRotation();
    in.localScale = t->localScale();
    in.parent = t->parent();
    in.parentRect = parent;
    in.parentStamp = parent ? parent->stamp_ : 0;
    in.parentShape = parent ? parent->shapeStamp_ : 0;
    in.siblingIndex = siblingIndex;
    in.activeSelf = gameObject()->activeSelf();

    in.canvas = nullptr;
    in.renderMode = in.sortingOrder = 0;
    in.overrideSorting = in.canvasEnabled = false;
    in.worldCamera = nullptr;
    in.scale = 1.0f;
    in.screenWidth = in.screenHeight = 0;
    in.groupAlpha = 1.0f;
    in.groupInteractable = in.groupBlocks = true;
    in.groupStops = in.raycasterOff = in.graphicTargets = false;
    in.graphicAlpha = 1.0f;
    in.hitThreshold = 0.0f;
    in.sprite = nullptr;
    FindParts();
    if (parts_.crowded)
        ScanParts(in);
    else
        ReadParts(in);
    if (in.canvas) {
        if (parts_.scaler && parts_.scaler->enabled())
            in.scale = parts_.scaler->ComputeScale();
        in.screenWidth = Screen::width();
        in.screenHeight = Screen::height();
    }

    // The top of a chain reads what lies above it outside the UI tree.
    in.aboveCanvas = in.aboveTopCanvas = nullptr;
    in.aboveRays = in.aboveActive = in.aboveRaysAtCanvas = true;
    in.aboveEffect = CanvasGroup::Effect{};
    in.parentWorld = Matrix4x4(1.0f);
    if (!parent && in.parent) {
        ReadAbove(in.parent, in);
        in.parentWorld = in.parent->localToWorldMatrix();
    }
}

void RectTransform::FindAbove(const Transform* p) const {
    // One look at each object's components on the way up, keeping what GetComponent would find
    // (the first canvas and raycaster not on their way out) and every group, level by level.
    static const TypeInfo& canvasType = Canvas::StaticType();
    static const TypeInfo& raycasterType = GraphicRaycaster::StaticType();
    static const TypeInfo& groupType = CanvasGroup::StaticType();
    above_.clear();
    aboveFrom_ = p;
    aboveHierarchy_ = GameObject::HierarchyGeneration();
    aboveParts_ = partsEpoch_;
    std::uint32_t level = 0;
    for (const Transform* a = p; a; a = a->parent(), ++level) {
        const Component* canvas = nullptr;
        const Component* raycaster = nullptr;
        std::size_t groupsFrom = above_.size();
        for (const auto& owned : a->gameObject()->Components()) {
            const Component* c = owned.get();
            if (c->IsDestroyRequested())
                continue;
            const TypeInfo& type = c->TypeOf();
            if (type.IsA(canvasType)) {
                if (!canvas)
                    canvas = c;
            } else if (type.IsA(raycasterType)) {
                if (!raycaster)
                    raycaster = c;
            } else if (type.IsA(groupType)) {
                above_.push_back({c, level, AbovePart::kGroup});
            }
        }
        // Each level's canvas before its raycaster: a raycaster at the nearest canvas counts there.
        if (raycaster)
            above_.insert(above_.begin() + static_cast<std::ptrdiff_t>(groupsFrom),
                          {raycaster, level, AbovePart::kRaycaster});
        if (canvas)
            above_.insert(above_.begin() + static_cast<std::ptrdiff_t>(groupsFrom),
                          {canvas, level, AbovePart::kCanvas});
    }
}

template <class In>
void RectTransform::ReadAbove(const Transform* p, In& in) const {
    // Checked every frame for the top of each chain: the parts found above stay while the
    // hierarchy and the UI parts do and none of them is on its way out; their settings are read.
    bool kept =
        aboveFrom_ == p && aboveHierarchy_ == GameObject::HierarchyGeneration() && aboveParts_ == partsEpoch_;
    for (std::size_t i = 0; kept && i < above_.size(); ++i)
        kept = !above_[i].part->IsDestroyRequested();
    if (!kept)
        FindAbove(p);
    in.aboveActive = p->gameObject()->activeInHierarchy();
    bool groupsDone = false, stop = false;
    std::uint32_t level = 0;
    for (const AbovePart& a : above_) {
        if (a.level != level) {
            groupsDone = groupsDone || stop;
            stop = false;
            level = a.level;
        }
        switch (a.kind) {
        case AbovePart::kCanvas: {
            auto* canvas = const_cast<Canvas*>(static_cast<const Canvas*>(a.part));
            if (!in.aboveCanvas)
                in.aboveCanvas = canvas;
            in.aboveTopCanvas = canvas;
            break;
        }
        case AbovePart::kRaycaster:
            if (!a.part->enabled()) {
                in.aboveRays = false;
                if (in.aboveCanvas)
                    in.aboveRaysAtCanvas = false; // at the nearest canvas's object or above it
            }
            break;
        case AbovePart::kGroup:
            if (!groupsDone && a.part->enabled()) {
                auto* group = static_cast<const CanvasGroup*>(a.part);
                in.aboveEffect.alpha *= group->alpha();
                in.aboveEffect.interactable = in.aboveEffect.interactable && group->interactable;
                in.aboveEffect.blocksRaycasts = in.aboveEffect.blocksRaycasts && group->blocksRaycasts;
                stop = stop || group->ignoreParentGroups;
            }
            break;
        }
    }
}

// The reads Unchanged and OnlyFadesMayDiffer share once the parent has passed: the rectangle's own
// fields, its Transform and activity as cached, and no canvas or crowd of parts here.
bool RectTransform::SelfAsCached() const {
    const Inputs& in = inputs_;
    if (in.anchorMin != anchorMin || in.anchorMax != anchorMax || in.pivot != pivot ||
        in.anchoredPosition != anchoredPosition || in.sizeDelta != sizeDelta)
        return false;
    const Transform* t = gameObject()->transform(); // inline, unlike Component::transform()
    if (in.parent != t->parent() || in.localPosition != t->localPosition() ||
        in.localRotation != t->localRotation() || in.localScale != t->localScale() ||
        in.activeSelf != gameObject()->activeSelf())
        return false;
    FindParts();
    if (parts_.canvas || parts_.crowded || in.canvas)
        return false;
    return true;
}

// The common case of a frame, a rectangle under another whose inputs have not moved, checked in
// place against the cache: the same reads as ReadInputs, stopping at the first difference, for a
// rectangle without a canvas and with at most one of each other part. Anything else (or any
// difference) takes the full read, which decides.
bool RectTransform::Unchanged(const RectTransform* parent, int siblingIndex) const {
    const Inputs& in = inputs_;
    if (!parent || in.parentRect != parent || in.parentStamp != parent->stamp_ ||
        in.siblingIndex != siblingIndex)
        return false;
    if (!SelfAsCached())
        return false;
    return PartsUnchanged();
}

bool RectTransform::AsCachedInPlace(const RectTransform* parent, int siblingIndex) const {
    // Field by field as Inputs::operator== compares them (floats with ==), without filling a copy.
    const Inputs& in = inputs_;
    const Transform* t = gameObject()->transform();
    if (!(in.anchorMin == anchorMin && in.anchorMax == anchorMax && in.pivot == pivot &&
          in.anchoredPosition == anchoredPosition && in.sizeDelta == sizeDelta))
        return false;
    if (!(in.localPosition == t->localPosition() && in.localRotation == t->localRotation() &&
          in.localScale == t->localScale()))
        return false;
    if (in.parent != t->parent() || in.parentRect != parent ||
        in.parentStamp != (parent ? parent->stamp_ : 0) || in.parentShape != (parent ? parent->shapeStamp_ : 0) ||
        in.siblingIndex != siblingIndex || in.activeSelf != gameObject()->activeSelf())
        return false;
    FindParts();
    if (parts_.crowded) {
        PartsRead now;
        ScanParts(now);
        if (now.canvas != in.canvas || now.renderMode != in.renderMode || now.sortingOrder != in.sortingOrder ||
            now.overrideSorting != in.overrideSorting || now.canvasEnabled != in.canvasEnabled ||
            now.worldCamera != in.worldCamera || now.groupAlpha != in.groupAlpha ||
            now.groupInteractable != in.groupInteractable || now.groupBlocks != in.groupBlocks ||
            now.groupStops != in.groupStops || now.raycasterOff != in.raycasterOff ||
            now.graphicTargets != in.graphicTargets || now.graphicAlpha != in.graphicAlpha ||
            now.hitThreshold != in.hitThreshold || now.sprite != in.sprite)
            return false;
    } else if (!OwnCanvasAsCached() || !PartsUnchanged()) {
        return false;
    }
    return ScreenAndAboveAsCached(parent);
}

bool RectTransform::OwnCanvasAsCached() const {
    const Inputs& in = inputs_;
    if (const Canvas* canvas = parts_.canvas)
        return in.canvas == canvas && in.renderMode == static_cast<int>(canvas->renderMode) &&
               in.sortingOrder == canvas->sortingOrder && in.overrideSorting == canvas->overrideSorting &&
               in.canvasEnabled == canvas->enabled() && in.worldCamera == canvas->worldCamera.Get();
    return !in.canvas && in.renderMode == 0 && in.sortingOrder == 0 && !in.overrideSorting && !in.canvasEnabled &&
           !in.worldCamera;
}

bool RectTransform::UntoldAsCached(const RectTransform* parent) const {
    // The fields, Transform, parent, sibling order and parts stand (see FieldsAsPassed): what is
    // left is what nothing tells of.
    return OwnCanvasAsCached() && ScreenAndAboveAsCached(parent);
}

bool RectTransform::PartsGoing() const {
    return Gone(parts_.canvas) || Gone(parts_.scaler) || Gone(parts_.group) || Gone(parts_.raycaster) ||
           Gone(parts_.graphic);
}

bool RectTransform::ScreenAndAboveAsCached(const RectTransform* parent) const {
    const Inputs& in = inputs_;
    if (in.canvas) {
        const ScreenSize screen = CheckScreen();
        float scale = parts_.scaler && parts_.scaler->enabled()
                          ? parts_.scaler->ComputeScale(screen.width, screen.height)
                          : 1.0f;
        if (in.scale != scale || in.screenWidth != screen.width || in.screenHeight != screen.height)
            return false;
    } else if (in.scale != 1.0f || in.screenWidth != 0 || in.screenHeight != 0) {
        return false;
    }
    if (!parent && in.parent) {
        AboveRead now;
        ReadAbove(in.parent, now);
        return now.aboveCanvas == in.aboveCanvas && now.aboveTopCanvas == in.aboveTopCanvas &&
               now.aboveRays == in.aboveRays && now.aboveActive == in.aboveActive &&
               now.aboveRaysAtCanvas == in.aboveRaysAtCanvas && now.aboveEffect == in.aboveEffect &&
               ParentWorldAsCached();
    }
    return in.aboveCanvas == nullptr && in.aboveTopCanvas == nullptr && in.aboveRays && in.aboveActive &&
           in.aboveRaysAtCanvas && in.aboveEffect == CanvasGroup::Effect{} && in.parentWorld == Matrix4x4(1.0f);
}

bool RectTransform::ParentWorldAsCached() const {
    // The stamp stands while neither the parent nor one above it moved, nor it was reparented.
    const Transform* p = inputs_.parent;
    const std::uint64_t stamp = p->worldStamp();
    if (parentWorldKnown_ && parentWorldStamp_ == stamp)
        return true;
    if (!(inputs_.parentWorld == p->localToWorldMatrix()))
        return false;
    parentWorldStamp_ = stamp;
    parentWorldKnown_ = true;
    return true;
}

bool RectTransform::PartsUnchanged() const {
    return PartsAsCached(parts_.group, parts_.raycaster, parts_.graphic);
}

inline bool RectTransform::PartsAsCached(const CanvasGroup* group, const GraphicRaycaster* raycaster,
                                         const Graphic* g, const Image* image) const {
    const Inputs& in = inputs_;
    if (group && group->enabled()) {
        if (in.groupAlpha != group->alpha() || in.groupInteractable != group->interactable ||
            in.groupBlocks != group->blocksRaycasts || in.groupStops != group->ignoreParentGroups)
            return false;
    } else if (in.groupAlpha != 1.0f || !in.groupInteractable || !in.groupBlocks || in.groupStops) {
        return false;
    }
    return GraphicPartsAsCached(raycaster, g, image);
}

inline bool RectTransform::GraphicPartsAsCached(const GraphicRaycaster* raycaster, const Graphic* g,
                                                const Image* image) const {
    const Inputs& in = inputs_;
    if (in.raycasterOff != (raycaster && !raycaster->enabled()))
        return false;
    if (g) {
        if (in.graphicTargets != (g->raycastTarget && g->enabled()) ||
            in.graphicAlpha != g->color.a * g->tint().a * g->crossFadeAlpha())
            return false;
        Graphic::HitInputs hit =
            image ? Graphic::HitInputs{image->alphaHitTestMinimumThreshold, image->sprite.get()}
                  : g->RaycastInputs();
        if (in.hitThreshold != hit.threshold || in.sprite != hit.sprite)
            return false;
    } else if (in.graphicTargets || in.graphicAlpha != 1.0f || in.hitThreshold != 0.0f || in.sprite) {
        return false;
    }
    return true;
}

bool RectTransform::OnlyFadesMayDiffer(const RectTransform* parent, int siblingIndex, Fades& fades) const {
    // Unchanged's reads, the parent's stamp allowed to differ while its shape stands, and the
    // groups here and the graphic's alpha read as ReadInputs reads them.
    const Inputs& in = inputs_;
    if (!parent || in.parentRect != parent || in.parentShape != parent->shapeStamp_ ||
        in.siblingIndex != siblingIndex)
        return false;
    if (!SelfAsCached())
        return false;
    const GraphicRaycaster* raycaster = parts_.raycaster;
    if (in.raycasterOff != (raycaster && !raycaster->enabled()))
        return false;
    fades = Fades{};
    if (const Graphic* g = parts_.graphic) {
        if (in.graphicTargets != (g->raycastTarget && g->enabled()))
            return false;
        Graphic::HitInputs hit = g->RaycastInputs();
        if (in.hitThreshold != hit.threshold || in.sprite != hit.sprite)
            return false;
        fades.graphicAlpha *= g->color.a * g->tint().a * g->crossFadeAlpha();
    } else if (in.graphicTargets || in.graphicAlpha != 1.0f || in.hitThreshold != 0.0f || in.sprite) {
        return false;
    }
    if (parts_.group)
        ReadGroup(parts_.group, fades);
    return true;
}

bool RectTransform::RefreshFades(RectTransform* parent, const Fades& fades) {
    // What Refresh does when only the fades can differ: the inputs become the cached ones with the
    // fades and the parent's stamp read now. The rectangle and its Transform stand, so of the
    // placement only the effect is worked out again (a recompute would find the rest as it is), and
    // the stamps, interact epoch and revision move as they would there.
    Inputs& in = inputs_;
    const bool alphaMoved = in.graphicAlpha != fades.graphicAlpha;
    if (!alphaMoved && in.groupAlpha == fades.groupAlpha && in.groupInteractable == fades.groupInteractable &&
        in.groupBlocks == fades.groupBlocks && in.groupStops == fades.groupStops &&
        in.parentStamp == parent->stamp_)
        return false;
    const CanvasGroup::Effect effectBefore = placement_.effect;
    const float graphicAlphaBefore = in.graphicAlpha;
    in.groupAlpha = fades.groupAlpha;
    in.groupInteractable = fades.groupInteractable;
    in.groupBlocks = fades.groupBlocks;
    in.groupStops = fades.groupStops;
    in.graphicAlpha = fades.graphicAlpha;
    in.parentStamp = parent->stamp_;
    parentWorldKnown_ = false;
    RecomputeEffect(parent);
    const CanvasGroup::Effect& effect = placement_.effect;
    if (effect.interactable != effectBefore.interactable)
        ++interactEpoch_;
    if (!(effect == effectBefore)) {
        stamp_ = ++nextStamp_;
        if (alphaMoved)
            shapeStamp_ = stamp_; // the full refresh a graphic's alpha takes marks the shape too
    }
    if (effect.blocksRaycasts != effectBefore.blocksRaycasts ||
        (in.hitThreshold > 0.0f && (effect.alpha != effectBefore.alpha || in.graphicAlpha != graphicAlphaBefore)))
        ++revision_;
    return true;
}

bool RectTransform::Refresh(RectTransform* parent, int siblingIndex) {
    checkedEpoch_ = epoch_;
    if (cached_ && Unchanged(parent, siblingIndex))
        return false;
    // A fade, of a group here or above or of the graphic (the commonest change of a frame),
    // without reading the rest.
    if (Fades fades; cached_ && OnlyFadesMayDiffer(parent, siblingIndex, fades))
        return RefreshFades(parent, fades);
    Inputs now;
    ReadInputs(now, parent, siblingIndex);
    if (cached_ && now == inputs_)
        return false;
    const Inputs before = inputs_;
    const Rect rectBefore = rect_;
    const Placement placedBefore = placement_;
    const bool coveringBefore = covering_, raysBefore = ownRaysOk_;
    const Canvas* topBefore = topCanvas_;
    // A group's fade (its own or one above) leaves the rectangle and its Transform as they are.
    const bool effectOnly = cached_ && OnlyEffectChanged(now);
    inputs_ = now;
    parentWorldKnown_ = false;
    if (effectOnly)
        RecomputeEffect(parent);
    else
        Recompute(parent);
    // Below, only what changed counts: the rectangles under this one recompute when it moved or
    // its effect did, and the pointer casts again when something it reads did.
    bool fresh = !cached_;
    cached_ = true;
    if (fresh || placement_.effect.interactable != placedBefore.effect.interactable)
        ++interactEpoch_;
    if (fresh || rect_ != rectBefore || !(placement_ == placedBefore) || covering_ != coveringBefore ||
        ownRaysOk_ != raysBefore || topCanvas_ != topBefore) {
        stamp_ = ++nextStamp_;
        if (!effectOnly)
            shapeStamp_ = stamp_; // anything but the effect may have changed
    }
    const Inputs& in = inputs_;
    bool alphaMatters = in.hitThreshold > 0.0f || before.hitThreshold > 0.0f;
    const Placement& a = placement_;
    const Placement& b = placedBefore;
    if (fresh || a.corners != b.corners || a.centre != b.centre || a.canvas != b.canvas ||
        a.rootCanvas != b.rootCanvas || a.raysAllowed != b.raysAllowed ||
        a.activeInHierarchy != b.activeInHierarchy || a.effect.blocksRaycasts != b.effect.blocksRaycasts ||
        (alphaMatters && (a.effect.alpha != b.effect.alpha || in.graphicAlpha != before.graphicAlpha)) ||
        in.graphicTargets != before.graphicTargets || in.hitThreshold != before.hitThreshold ||
        in.sprite != before.sprite || in.canvas != before.canvas || in.renderMode != before.renderMode ||
        in.sortingOrder != before.sortingOrder || in.overrideSorting != before.overrideSorting ||
        in.canvasEnabled != before.canvasEnabled || in.worldCamera != before.worldCamera ||
        in.parent != before.parent || in.siblingIndex != before.siblingIndex)
        ++revision_;
    return true;
}

bool RectTransform::OnlyEffectChanged(const Inputs& now) const {
    Inputs masked = now;
    masked.parentStamp = inputs_.parentStamp;
    masked.groupAlpha = inputs_.groupAlpha;
    masked.groupInteractable = inputs_.groupInteractable;
    masked.groupBlocks = inputs_.groupBlocks;
    masked.groupStops = inputs_.groupStops;
    return masked == inputs_;
}

void RectTransform::RecomputeEffect(const RectTransform* parent) {
    const Inputs& in = inputs_;
    CanvasGroup::Effect effect{in.groupAlpha, in.groupInteractable, in.groupBlocks};
    if (!in.groupStops) {
        const CanvasGroup::Effect& above = parent ? parent->placement_.effect : in.aboveEffect;
        effect.alpha *= above.alpha;
        effect.interactable = effect.interactable && above.interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && above.blocksRaycasts;
    }
    placement_.effect = effect;
}

void RectTransform::Recompute(RectTransform* parent) {
    const Inputs& in = inputs_;
    Canvas* own = const_cast<Canvas*>(in.canvas);
    Canvas* topAbove = parent ? parent->topCanvas_ : in.aboveTopCanvas;
    Canvas* nearestAbove = parent ? parent->placement_.canvas : in.aboveCanvas;
    covering_ = own && !topAbove && own->renderMode != RenderMode::WorldSpace;
    topCanvas_ = topAbove ? topAbove : own;
    placement_.canvas = own ? own : nearestAbove;
    placement_.rootCanvas = topCanvas_;
    ownRaysOk_ = !in.raycasterOff && (parent ? parent->ownRaysOk_ : in.aboveRays);
    placement_.raysAllowed =
        own ? ownRaysOk_ : (parent ? parent->placement_.raysAllowed : in.aboveRaysAtCanvas);
    placement_.activeInHierarchy =
        in.activeSelf && (parent ? parent->placement_.activeInHierarchy : in.aboveActive);
    RecomputeEffect(parent);

    Vector2 s;
    if (covering_) {
        s = Vector2(static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)) / in.scale;
    } else {
        Vector2 parentSize = parent ? parent->rect_.size() : Vector2(0.0f, 0.0f);
        s = parentSize * (anchorMax - anchorMin) + sizeDelta;
    }
    Vector2 p = covering_ ? Vector2(0.5f, 0.5f) : pivot;
    rect_ = Rect(-p.x * s.x, -p.y * s.y, s.x, s.y);

    SyncSelf(parent);
    // SyncSelf wrote the Transform (and may have folded a Transform move into the anchored
    // position): those are the values the next check compares with.
    Transform* t = transform();
    inputs_.anchoredPosition = anchoredPosition;
    inputs_.localPosition = t->localPosition();
    inputs_.localRotation = t->localRotation();
    inputs_.localScale = t->localScale();

    const Rect& r = rect_;
    placement_.corners = {
        t->TransformPoint(Vector3(r.xMin(), r.yMin(), 0)), t->TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
        t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0)), t->TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
    placement_.centre = t->TransformPoint(Vector3(r.center(), 0.0f));
}

bool RectTransform::Fresh() const {
    if (!cached_)
        return false;
    RectTransform* parent = parentRect();
    if (parent && !parent->Fresh())
        return false;
    Inputs now;
    ReadInputs(now, parent, SiblingIndexUnder(parent));
    return now == inputs_;
}

Vector2 RectTransform::computedSize() const {
    if (Canvas* c = coveringCanvas()) {
        float s = c->scaleFactor();
        return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
    }
    Vector2 parentSize(0.0f, 0.0f);
    if (RectTransform* p = parentRect())
        parentSize = p->rect().size();
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    // A fresh cache answers; otherwise the rectangle is worked out from the fields as they are now,
    // without writing any Transform (that waits for the next pass or corner query).
    if (TrustedPlacement() || Fresh())
        return rect_;
    Vector2 s = computedSize();
    Vector2 p = coveringCanvas() ? Vector2(0.5f, 0.5f) : pivot;
    return Rect(-p.x * s.x, -p.y * s.y, s.x, s.y);
}

Vector2 RectTransform::size() const {
    return rect().size();
}

Vector2 RectTransform::offsetMin() const {
    Vector2 s = size();
    return anchoredPosition - s * pivot;
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    SetSizeDelta(sizeDelta - offset);
    SetAnchoredPosition(anchoredPosition + offset * (Vector2(1.0f, 1.0f) - pivot));
}

Vector2 RectTransform::offsetMax() const {
    Vector2 s = size();
    return anchoredPosition + s * (Vector2(1.0f, 1.0f) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    SetSizeDelta(sizeDelta + offset);
    SetAnchoredPosition(anchoredPosition + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
    int i = axis == RectAxis::Horizontal ? 0 : 1;
    Vector2 parentSize(0.0f, 0.0f);
    if (RectTransform* p = parentRect())
        parentSize = p->rect().size();
    Vector2 size = sizeDelta;
    size[i] = length - parentSize[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(size);
}

void RectTransform::SyncSelf(RectTransform* parent) {
    Transform* t = transform();
    if (covering_) {
        // A screen-space canvas spans the screen: its centre in pixels, scaled by the canvas scale.
        float s = inputs_.scale;
        Vector3 centre(inputs_.screenWidth * 0.5f, inputs_.screenHeight * 0.5f, 0.0f);
        if (t->parent())
            t->SetPosition(centre);
        else
            t->SetLocalPosition(centre);
        t->SetLocalRotation(Quaternion(1, 0, 0, 0));
        t->SetLocalScale(Vector3(s, s, 1.0f));
        return;
    }
    if (!parent)
        return; // the top of a world-space tree: its Transform is authored
    Vector3 local = t->localPosition();
    if (transformWritten_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
        anchoredPosition += Vector2(local.x, local.y) - lastWritten_; // moved through the Transform
    const Rect& pr = parent->rect_;
    Vector2 aMin = pr.min() + pr.size() * anchorMin;
    Vector2 aMax = pr.min() + pr.size() * anchorMax;
    Vector2 pos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    t->SetLocalPosition(Vector3(pos.x, pos.y, local.z));
    lastWritten_ = pos;
    transformWritten_ = true;
}

const RectTransform::Placement& RectTransform::Placed() {
    RectTransform* parent = parentRect();
    if (parent)
        parent->Placed();
    Refresh(parent, SiblingIndexUnder(parent));
    return placement_;
}

void RectTransform::SyncLayout() {
    Placed();
}

void RectTransform::FindChildRects(const std::vector<Transform*>& children) {
    childrenSeen_.assign(children.begin(), children.end());
    childRects_.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        childRects_[i] = children[i]->gameObject()->GetComponent<RectTransform>();
    childRectsEpoch_ = rectsEpoch_;
}

void RectTransform::RefreshTree(RectTransform* parent, int siblingIndex) {
    Refresh(parent, siblingIndex);
    if (passing_) {
        passRects_.push_back(this);
        transform()->WatchForUi();
    }
    // An inactive subtree is neither drawn nor hit: its rectangles are brought up to date when
    // asked for, or by the full pass that follows its coming back.
    prunedInPass_ = !gameObject()->activeInHierarchy();
    if (prunedInPass_)
        return;
    // The layout writes no hierarchy, so the children found here stay valid through the loop.
    const std::vector<Transform*>& children = gameObject()->transform()->Children();
    if (childRectsEpoch_ != rectsEpoch_ || childrenSeen_.size() != children.size() ||
        !std::equal(children.begin(), children.end(), childrenSeen_.begin()))
        FindChildRects(children);
    for (size_t i = 0; i < childRects_.size(); ++i) {
        RectTransform* r = childRects_[i];
        if (r && r->IsDestroyRequested()) { // on its way out: ask the object, as a lookup would
            goneInCheck_ = true;
            r = children[i]->gameObject()->GetComponent<RectTransform>();
        }
        if (r)
            r->RefreshTree(this, static_cast<int>(i));
    }
}

void RectTransform::SyncTree() {
    RectTransform* parent = parentRect();
    if (parent) {
        parent->Placed();
        passWatchable_ = false; // the chain above is checked outside the pass's list
    }
    RefreshTree(parent, SiblingIndexUnder(parent));
}

RectTransform::PassMark RectTransform::CurrentMark() {
    return PassMark{Transform::UiChanges(), revision_, nextStamp_, rectsEpoch_, partsEpoch_};
}

void RectTransform::NoteCheck() {
    lastCheck_ = trusting_ && passValid_ ? epoch_ : 0;
}

void RectTransform::ForgetCheck() {
    lastCheck_ = 0;
}

bool RectTransform::ReuseCheck() {
    if (!trusting_ || lastCheck_ == 0 || !passValid_ || !(CurrentMark() == passMark_))
        return false;
    trustFrom_ = lastCheck_;
    return true;
}

void RectTransform::BeginPass() {
    passRects_.clear();
    passing_ = true;
    ++interactEpoch_;
    passWatchable_ = true;
}

void RectTransform::EndPass() {
    passing_ = false;
    passValid_ = passWatchable_;
    passMark_ = CurrentMark();
    // The pass read everything: what was written before it is in its results.
    for (RectTransform* r : writes_)
        r->written_ = false;
    writes_.clear();
    // What the checks until the next pass read, found once: the parts stay while the mark holds
    // (a part coming or going moves it).
    watches_.clear();
    wholeWatches_.clear();
    crowdedWatches_.clear();
    ++passGen_; // the list of the pass before is no more, and so is its mark
    listTrusted_ = 0;
    if (!passValid_)
        return;
    watches_.reserve(passRects_.size());
    for (RectTransform* r : passRects_) {
        r->FindParts();
        const Parts& parts = r->parts_;
        r->watchIndex_ = watches_.size();
        r->listedIn_ = passGen_;
        Watch& w = watches_.emplace_back();
        w.rect = r;
        w.object = r->gameObject();
        w.group = parts.group;
        w.raycaster = parts.raycaster;
        w.graphic = parts.graphic;
        static const TypeInfo& imageType = Image::StaticType();
        if (parts.graphic && &parts.graphic->GetType() == &imageType)
            w.image = static_cast<const Image*>(parts.graphic);
        w.whole = parts.canvas || r->inputs_.canvas || !r->inputs_.parentRect;
        w.crowded = parts.crowded;
        if (w.whole)
            wholeWatches_.push_back(r->watchIndex_);
        else if (w.crowded)
            crowdedWatches_.push_back(r->watchIndex_);
    }
}

bool RectTransform::FieldsAsPassed(const Watch& w) const {
    const Inputs& in = inputs_;
    // Compared as bits: cheaper than five float pairs, and a NaN kept as it was counts as kept.
    auto same = [](Vector2 a, Vector2 b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    if (!same(in.anchorMin, anchorMin) || !same(in.anchorMax, anchorMax) || !same(in.pivot, pivot) ||
        !same(in.anchoredPosition, anchoredPosition) || !same(in.sizeDelta, sizeDelta) ||
        in.activeSelf != w.object->activeSelf())
        return false;
    // Canvases read the screen and scaler, tops what lies above the tree, crowded objects every
    // part. Untold since the last check (no setter here or on a part wrote, no part on its way
    // out) and with the mark standing (no watched Transform moved, was reparented or reordered, no
    // part or rectangle came or went), only what nothing tells of is read: the canvas's fields,
    // the screen and scaler, and what lies above the tree.
    if (w.whole && !w.crowded && toldIn_ != checkGen_ && !PartsGoing())
        return UntoldAsCached(in.parentRect);
    if (w.whole || w.crowded)
        return AsCachedInPlace(in.parentRect, in.siblingIndex);
    return PartsAsCached(w.group, w.raycaster, w.graphic, w.image);
}

bool RectTransform::PartGoing() const {
    if (IsDestroyRequested())
        return true;
    for (const ScanPart& s : scan_)
        if (s.part->IsDestroyRequested())
            return true;
    return false;
}

bool RectTransform::CheckWatch(const Watch& w) {
    RectTransform* r = w.rect;
    if (r->prunedInPass_ && w.object->activeInHierarchy()) {
        NewEpoch(); // back from inactive: the pass has to find the rectangles under it
        return false;
    }
    if (trusting_ && r->CheckedEpoch() == epoch_)
        return true;
    if (r->IsDestroyRequested()) {
        NewEpoch(); // the full pass decides what replaces it; none marked so far is trusted
        return false;
    }
    const RectTransform* parent = r->inputs_.parentRect;
    if (r->FieldsAsPassed(w) && (!parent || parent->stamp_ == r->inputs_.parentStamp)) {
        r->checkedEpoch_ = epoch_;
        return true;
    }
    goneInCheck_ = false;
    r->RefreshTree(const_cast<RectTransform*>(r->inputs_.parentRect), r->inputs_.siblingIndex);
    if (goneInCheck_) {
        NewEpoch();
        return false;
    }
    return true;
}

RectTransform::ScreenSize RectTransform::CheckScreen() {
    if (!screenHeld_)
        return ScreenSize{Screen::width(), Screen::height()};
    if (heldScreen_.width == 0) // read at the first canvas of the check
        heldScreen_ = ScreenSize{Screen::width(), Screen::height()};
    return heldScreen_;
}

bool RectTransform::CheckSincePass() {
    // Each canvas compares the screen's size: it is read once for the check.
    struct HoldScreen {
        HoldScreen() {
            screenHeld_ = true;
            heldScreen_ = ScreenSize{};
        }
        ~HoldScreen() { screenHeld_ = false; }
    } hold;
    // Transforms, hierarchy, recomputes and members are counted, and so are the writes through
    // the setters here and on the parts: besides the rectangles written, only those that read
    // what nothing counts (the screen, canvases, scalers, what lies above a tree) are looked at.
    if (!passValid_ || !(CurrentMark() == passMark_))
        return false;
    ++checkGen_;
    const std::vector<std::size_t>* indices = &wholeWatches_;
    bool going = false;
    for (std::size_t i : crowdedWatches_)
        going = going || watches_[i].rect->PartGoing();
    if (!writes_.empty() || going) {
        toCheck_.assign(wholeWatches_.begin(), wholeWatches_.end());
        for (RectTransform* r : writes_) {
            r->written_ = false;
            r->toldIn_ = checkGen_;
            if (r->watchIndex_ < watches_.size() && watches_[r->watchIndex_].rect == r)
                toCheck_.push_back(r->watchIndex_);
        }
        writes_.clear();
        if (going)
            for (std::size_t i : crowdedWatches_)
                if (watches_[i].rect->PartGoing())
                    toCheck_.push_back(i);
        std::sort(toCheck_.begin(), toCheck_.end());
        toCheck_.erase(std::unique(toCheck_.begin(), toCheck_.end()), toCheck_.end());
        indices = &toCheck_;
    }
    // In pass order, parents before children: inside a trust window a subtree brought up to date
    // is marked checked, and its members are skipped when the loop reaches them. Outside one the
    // mark proves nothing (no window opened since), so each is looked at.
    for (std::size_t i : *indices)
        if (!CheckWatch(watches_[i]))
            return false;
    // Every other rectangle of the pass reads only what is counted, and nothing was: it stands
    // as checked in this window.
    if (trusting_)
        listTrusted_ = epoch_;
    passMark_ = CurrentMark();
    return true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    if (const Placement* trusted = TrustedPlacement())
        return trusted->corners;
    return Placed().corners;
}

Vector3 RectTransform::WorldCenter() {
    if (const Placement* trusted = TrustedPlacement())
        return trusted->centre;
    return Placed().centre;
}

} // namespace engine
