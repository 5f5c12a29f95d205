#include "engine/ui/EventSystem.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiModule.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>
#include <array>
#include <cmath>
#include <iterator>

namespace engine {

ENGINE_REGISTER_COMPONENT(EventSystem)

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    ENGINE_FIELD(firstSelectedGameObject);
    ENGINE_FIELD(sendNavigationEvents);
    ENGINE_FIELD(pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    UiModule* ui = UiModule::Current();
    return ui && !ui->EventSystems().empty() ? ui->EventSystems().front() : nullptr;
}

void EventSystem::MakeCurrent() {
    if (auto* ui = UiModule::Current())
        ui->MakeCurrent(this);
}

void EventSystem::OnEnable() {
    if (auto* ui = UiModule::Current())
        ui->Add(this);
}

void EventSystem::OnDisable() {
    processor_.Clear();
    if (auto* ui = UiModule::Current())
        ui->Remove(this);
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* pointer) {
    if (selecting_) {
        Log::Error("EventSystem: cannot select '{}' while a selection change is being delivered",
                   selected ? selected->name() : std::string("nothing"));
        return;
    }
    if (selected == selected_.Get())
        return;
    selecting_ = true;
    BaseEventData local;
    BaseEventData& e = pointer ? *pointer : local;
    if (GameObject* old = selected_.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    selected_ = selected;
    if (selected)
        ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(e); });
    selecting_ = false;
}

namespace {
/// Inside a convex quadrilateral given corner by corner (either winding).
bool InQuad(Vector2 p, const std::array<Vector2, 4>& q) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[static_cast<size_t>(i)], b = q[static_cast<size_t>((i + 1) % 4)];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0.0f)
            continue; // on this edge's line: the edges either side decide
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    // A quad of no area has every cross product 0: nothing is inside it.
    Vector2 d1 = q[2] - q[0], d2 = q[3] - q[1];
    return d1.x * d2.y - d1.y * d2.x != 0.0f;
}

/// Sibling indices from the top of the hierarchy: later paths are drawn later (on top).
std::vector<int> DrawPath(const Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

int CompareDrawPaths(const Transform* a, const Transform* b) {
    std::vector<int> pa = DrawPath(a), pb = DrawPath(b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

/// Compares the draw paths of two objects (-1, 0, 1) without building them, but for trees deeper
/// than any UI needs.
int ComparePaths(const Transform* a, const Transform* b) {
    constexpr size_t kMaxDepth = 64;
    std::array<const Transform*, kMaxDepth> pa{}, pb{};
    size_t na = 0, nb = 0;
    for (const Transform* t = a; t; t = t->parent()) {
        if (na == kMaxDepth)
            return CompareDrawPaths(a, b);
        pa[na++] = t;
    }
    for (const Transform* t = b; t; t = t->parent()) {
        if (nb == kMaxDepth)
            return CompareDrawPaths(a, b);
        pb[nb++] = t;
    }
    for (size_t i = 0; i < std::min(na, nb); ++i) {
        const Transform* x = pa[na - 1 - i];
        const Transform* y = pb[nb - 1 - i];
        if (x == y)
            continue;
        int ix = x->GetSiblingIndex(), iy = y->GetSiblingIndex();
        if (ix != iy)
            return ix < iy ? -1 : 1;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

enum class Side { Outside, Inside, Unsure };

/// Where the line of the pointer's ray meets the plane of the parallelogram `c` (corner by corner,
/// as the layout keeps them). Clearly outside it, its projection cannot hold the pointer; clearly
/// inside it with every corner clearly in front of the camera, the projection holds it. Either
/// way the corners need not be projected. Near an edge or the camera's plane, edge-on or not a
/// number, the exact test decides; the margins grow with what rounding could move.
Side SideOf(const Ray& ray, Vector3 eye, Vector3 forward, const std::array<Vector3, 4>& c) {
    Vector3 right = c[3] - c[0], up = c[1] - c[0];
    Vector3 n = glm::cross(right, up);
    float nn = glm::dot(n, n);
    float shortSide = std::sqrt(std::min(glm::dot(right, right), glm::dot(up, up)));
    if (!(nn > 0.0f) || !(shortSide > 0.0f))
        return Side::Unsure;
    Vector3 normal = n / std::sqrt(nn);
    Vector3 dir = glm::normalize(ray.direction);
    float height = glm::dot(c[0] - ray.origin, normal); // of the plane over the ray's start
    float closing = glm::dot(dir, normal);              // how fast the ray nears the plane
    float reach = 0.0f;                                 // no point of the quad is farther
    for (const Vector3& corner : c)
        reach = std::max(reach, glm::length(corner - ray.origin));
    float scale = 1.0f + reach + glm::length(ray.origin);
    // The ray meets the quad, if at all, within `reach` of its start: a line that cannot come to
    // the plane so near misses it (this also settles rays running along the plane).
    if (std::fabs(height) > std::fabs(closing) * reach * 1.001f + 1e-5f * scale)
        return Side::Outside;
    if (!(std::fabs(closing) > 1e-4f))
        return Side::Unsure;
    Vector3 q = ray.origin + dir * (height / closing) - c[0];
    float u = glm::dot(glm::cross(q, up), n) / nn;
    float v = glm::dot(glm::cross(right, q), n) / nn;
    float margin = 0.05f + 1e-5f * (scale + reach / std::fabs(closing)) / shortSide;
    if (u < -margin || u > 1.0f + margin || v < -margin || v > 1.0f + margin)
        return Side::Outside;
    if (!(u > margin && u < 1.0f - margin && v > margin && v < 1.0f - margin))
        return Side::Unsure;
    for (const Vector3& corner : c) {
        Vector3 d = corner - eye;
        if (!(glm::dot(d, forward) > 1e-3f * (1.0f + glm::length(d))))
            return Side::Unsure;
    }
    return Side::Inside;
}

int ModeRank(RenderMode m) {
    return m == RenderMode::ScreenSpaceOverlay ? 0 : m == RenderMode::ScreenSpaceCamera ? 1 : 2;
}
} // namespace

EventSystem::View* EventSystem::ViewOf(const Canvas& root) const {
    // As Canvas::EventCamera of a world-space tree: its own camera, else the main one.
    const Camera* camera = root.worldCamera.Get();
    if (!camera) {
        if (!mainAsked_) {
            mainAsked_ = true;
            Camera* main = Camera::main();
            main_ = main;
            mainRef_ = main;
        }
        camera = main_;
    }
    if (!camera)
        return nullptr;
    for (View& v : views_)
        if (v.camera == camera)
            return &v;
    Camera* writable = const_cast<Camera*>(camera);
    return &views_.emplace_back(View{writable, camera, camera->viewStamp()});
}

bool EventSystem::ViewsHold() const {
    if (mainAsked_ && (Camera::main() != main_ || mainRef_.Get() != main_))
        return false;
    for (const View& v : views_)
        if (v.ref.Get() != v.camera || v.camera->viewStamp() != v.stamp)
            return false;
    return true;
}

const RectTransform::Placement* EventSystem::Castable(const Graphic& g) const {
    if (!g.raycastTarget || !g.enabled() || g.IsDestroyRequested())
        return nullptr;
    RectTransform* rt = g.rectTransform();
    if (!rt)
        return nullptr;
    const RectTransform::Placement* placed = rt->TrustedPlacement();
    if (!placed) {
        // Inactive (the pass skips inactive subtrees and sees them come back) or outside every
        // root canvas's tree: the pass does not watch the latter, so check it here and do not
        // trust a repeat of this cast.
        if (!g.isActiveAndEnabled())
            return nullptr;
        reusable_ = false;
        placed = &rt->Placed();
    }
    Canvas* canvas = placed->canvas;
    if (!placed->activeInHierarchy || !canvas || !canvas->enabled() || !placed->raysAllowed ||
        !placed->effect.blocksRaycasts)
        return nullptr;
    return placed;
}

void EventSystem::AddHit(std::vector<Hit>& to, Graphic& g, const RectTransform::Placement& placed,
                         float distance, size_t order, Vector2 p) const {
    Canvas* canvas = placed.canvas;
    Canvas* root = placed.rootCanvas;
    Hit& h = to.emplace_back();
    h.result.gameObject = g.gameObject();
    h.result.graphic = &g;
    h.result.distance = distance;
    h.result.sortingOrder =
        canvas->overrideSorting || canvas == root ? canvas->sortingOrder : root->sortingOrder;
    h.result.screenPosition = p;
    h.mode = ModeRank(root->renderMode);
    h.transform = g.transform();
    h.order = order;
}

void EventSystem::KnowRay(View& view, Vector2 p) {
    if (view.rayKnown)
        return;
    view.ray = view.camera->ScreenPointToRay(Vector3(p.x, p.y, 0.0f));
    const Transform* t = view.camera->transform();
    view.eye = t->position();
    view.forward = t->rotation() * Vector3(0.0f, 0.0f, 1.0f);
    view.unit = glm::normalize(view.ray.direction);
    view.rayKnown = true;
}

bool EventSystem::ClearlyMissed(const View& view, const WorldSpot& spot, const std::array<Vector3, 4>& corners) {
    // The very bits the ball was made from (corners equal only as numbers count as moved).
    if (std::memcmp(spot.corners.data(), corners.data(), sizeof(corners)) != 0)
        return false;
    // The distance of the ball's centre from the whole line (behind the camera too), against the
    // radius with a margin far above what projecting the corners could round; a number that is
    // not one compares false and leaves the graphic to the exact test.
    Vector3 v = spot.centre - view.ray.origin;
    float along = glm::dot(v, view.unit);
    float off2 = glm::dot(v, v) - along * along;
    float reach = spot.radius * 1.01f + 1e-3f * (1.0f + glm::length(v));
    return off2 > reach * reach;
}

void EventSystem::CastWorld(Graphic& g, const RectTransform::Placement& placed, size_t order,
                            Vector2 p) const {
    if (View* view = ViewOf(*placed.rootCanvas))
        CastWorldIn(*view, g, placed, order, p);
}

void EventSystem::CastWorldIn(View& v, Graphic& g, const RectTransform::Placement& placed, size_t order,
                              Vector2 p) const {
    View* view = &v;
    KnowRay(*view, p);
    Side side = SideOf(view->ray, view->eye, view->forward, placed.corners);
    if (side == Side::Outside)
        return;
    if (side == Side::Inside) {
        if (g.Raycast(p, view->ref.Get()))
            AddHit(worldHits_, g, placed, view->camera->WorldToScreenPoint(placed.centre).z, order, p);
        return;
    }
    std::array<Vector2, 4> quad;
    for (size_t k = 0; k < 4; ++k) {
        Vector3 s = view->camera->WorldToScreenPoint(placed.corners[k]);
        if (s.z <= 0.0f)
            return; // a corner behind the camera
        quad[k] = Vector2(s.x, s.y);
    }
    if (InQuad(p, quad) && g.Raycast(p, view->ref.Get()))
        AddHit(worldHits_, g, placed, view->camera->WorldToScreenPoint(placed.centre).z, order, p);
}

void EventSystem::StartCast() const {
    worldHits_.clear();
    views_.clear();
    mainAsked_ = false;
    main_ = nullptr;
    mainRef_.Reset();
    ++casts_;
}

void EventSystem::CastInWindow(Vector2 p) const {
    StartCast();
    screenHits_.clear();
    worldCastable_.clear();
    worldSpots_.clear();
    reusable_ = true;
    UiModule* ui = UiModule::Current();
    if (ui) {
        // Graphic::Raycast is virtual: an index loop stays safe should one change the list.
        const std::vector<Graphic*>& graphics = ui->Graphics();
        for (size_t i = 0; i < graphics.size(); ++i) {
            Graphic* g = graphics[i];
            const RectTransform::Placement* placed = Castable(*g);
            if (!placed)
                continue;
            if (placed->rootCanvas->renderMode == RenderMode::WorldSpace) {
                worldCastable_.push_back(i);
                WorldSpot& spot = worldSpots_.emplace_back();
                spot.corners = placed->corners;
                spot.centre = (placed->corners[0] + placed->corners[2]) * 0.5f;
                for (const Vector3& corner : placed->corners)
                    spot.radius = std::max(spot.radius, glm::length(corner - spot.centre));
                CastWorld(*g, *placed, i, p);
                continue;
            }
            const auto& corners = placed->corners;
            std::array<Vector2, 4> quad;
            for (size_t k = 0; k < 4; ++k)
                quad[k] = Vector2(corners[k].x, corners[k].y);
            if (InQuad(p, quad) && g->Raycast(p, nullptr))
                AddHit(screenHits_, *g, *placed, 0.0f, i, p);
        }
    }
    FinishCast();
}

void EventSystem::RecastWorld(Vector2 p) const {
    StartCast();
    reusable_ = true; // the screen-space hits kept were
    UiModule* ui = UiModule::Current();
    if (!ui)
        return;
    // The UI revision stands, so the list is the one the castable places were taken from.
    const std::vector<Graphic*>& graphics = ui->Graphics();
    // The cameras moved: a graphic whose ball the new line passes wide is not tested closer.
    for (size_t k = 0; k < worldCastable_.size(); ++k) {
        size_t i = worldCastable_[k];
        Graphic* g = graphics[i];
        const RectTransform::Placement* placed = Castable(*g);
        if (!placed)
            continue;
        View* view = ViewOf(*placed->rootCanvas);
        if (!view)
            continue;
        KnowRay(*view, p);
        if (!ClearlyMissed(*view, worldSpots_[k], placed->corners))
            CastWorldIn(*view, *g, *placed, i, p);
    }
    FinishCast();
}

void EventSystem::FinishCast() const {
    // Both kinds in the UI's list order, as one pass over it would have found them.
    hits_.clear();
    std::merge(screenHits_.begin(), screenHits_.end(), worldHits_.begin(), worldHits_.end(),
               std::back_inserter(hits_), [](const Hit& a, const Hit& b) { return a.order < b.order; });
    auto before = [](const Hit& a, const Hit& b) {
        if (a.mode != b.mode)
            return a.mode < b.mode;
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.result.distance != b.result.distance)
            return a.result.distance < b.result.distance;
        return ComparePaths(a.transform, b.transform) > 0;
    };
    // A stable insertion sort: a handful of hits, and no buffer to allocate.
    for (size_t i = 1; i < hits_.size(); ++i)
        for (size_t j = i; j > 0 && before(hits_[j], hits_[j - 1]); --j)
            std::swap(hits_[j], hits_[j - 1]);
    keptHits_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        hits_[i].result.depth = static_cast<int>(hits_.size() - i);
        keptHits_.push_back(hits_[i].result);
    }
}

const std::vector<RaycastResult>& EventSystem::CastKept(Vector2 p) const {
    std::uint64_t revision = RectTransform::Revision();
    if (kept_.valid && kept_.position == p && kept_.revision == revision) {
        if (ViewsHold())
            return keptHits_;
        RecastWorld(p);
    } else {
        CastInWindow(p);
    }
    kept_.position = p;
    kept_.revision = revision;
    kept_.cast = casts_;
    kept_.valid = reusable_ && RectTransform::Revision() == revision;
    return keptHits_;
}

void EventSystem::Cast(Vector2 p, std::vector<RaycastResult>& results) const {
    results.clear();
    UiModule* ui = UiModule::Current();
    if (!ui)
        return;
    RectTransform::OpenTrustWindow();
    ui->ValidateLayout();
    const std::vector<RaycastResult>& hits = CastKept(p);
    results.assign(hits.begin(), hits.end());
    RectTransform::CloseTrustWindow();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> out;
    Cast(p, out);
    return out;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    Cast(pointer.position, results);
}

const RaycastResult& EventSystem::PointerRaycast(Vector2 position, bool buttonsChanged, RaycastMemo& memo) {
    UiModule* ui = UiModule::Current();
    if (!ui) {
        memo = RaycastMemo{};
        return memo.top;
    }
    RectTransform::OpenTrustWindow();
    ui->ValidateLayout();
    std::uint64_t revision = RectTransform::Revision();
    // The memo answers alone while no other cast came between (its cameras are the last cast's)
    // and those cameras have not moved.
    if (!memo.valid || buttonsChanged || memo.position != position || memo.revision != revision ||
        memo.cast != casts_ || !ViewsHold()) {
        const std::vector<RaycastResult>& hits = CastKept(position);
        memo.top = hits.empty() ? RaycastResult{} : hits.front();
        memo.position = position;
        memo.revision = revision;
        memo.cast = casts_;
        memo.valid = kept_.valid && kept_.position == position && kept_.revision == revision;
    }
    RectTransform::CloseTrustWindow();
    return memo.top;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        // Asked every frame by the movement; the memo answers while pointer and UI stand still.
        Vector3 m = Input::mousePosition();
        return const_cast<EventSystem*>(this)
                   ->PointerRaycast(Vector2(m.x, m.y), false, pointerOverMemo_)
                   .graphic != nullptr;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId) {
            UiModule* ui = UiModule::Current();
            if (!ui)
                return false;
            RectTransform::OpenTrustWindow();
            ui->ValidateLayout();
            bool over = !CastKept(t.position).empty();
            RectTransform::CloseTrustWindow();
            return over;
        }
    }
    return false;
}

void EventSystem::Process() {
    if (!started_) {
        started_ = true;
        if (firstSelectedGameObject)
            SetSelectedGameObject(firstSelectedGameObject.Get());
    }
    auto* module = GetComponent<StandaloneInputModule>();
    if (module && !module->enabled())
        return; // a switched-off input module sends nothing
    processor_.Process(*this, module ? module->Settings() : UiInputSettings{});
}

} // namespace engine
