#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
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

#include <algorithm>
#include <array>

namespace engine {

ENGINE_REGISTER_COMPONENT(EventSystem)

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    t.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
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
        Log::Error("EventSystem: cannot select '" + (selected ? selected->name() : std::string("nothing")) +
                   "' while a selection change is being delivered");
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

int ModeRank(RenderMode m) {
    return m == RenderMode::ScreenSpaceOverlay ? 0 : m == RenderMode::ScreenSpaceCamera ? 1 : 2;
}

/// A switched-off raycaster on the canvas (or a canvas above) hides its graphics from pointers.
bool RaysAllowed(const Canvas* c) {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<GraphicRaycaster>(); r && !r->enabled())
            return false;
    return true;
}
} // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    struct Hit {
        RaycastResult result;
        int mode;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    UiModule* ui = UiModule::Current();
    if (!ui)
        return {};
    // A graphic's handler may change the list; work on a copy.
    std::vector<Graphic*> graphics = ui->Graphics();
    for (Graphic* g : graphics) {
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->IsDestroyRequested())
            continue;
        Canvas* canvas = g->canvas();
        RectTransform* rt = g->rectTransform();
        if (!canvas || !canvas->isActiveAndEnabled() || !rt || !RaysAllowed(canvas))
            continue;
        if (!CanvasGroup::Resolve(g->gameObject()).blocksRaycasts)
            continue;
        Canvas* root = canvas->rootCanvas();
        auto corners = rt->GetWorldCorners();
        std::array<Vector2, 4> quad;
        float distance = 0.0f;
        Camera* camera = nullptr;
        if (root->renderMode == RenderMode::WorldSpace) {
            camera = canvas->EventCamera();
            if (!camera)
                continue;
            bool behind = false;
            for (size_t i = 0; i < 4; ++i) {
                Vector3 s = camera->WorldToScreenPoint(corners[i]);
                behind = behind || s.z <= 0.0f;
                quad[i] = Vector2(s.x, s.y);
            }
            if (behind)
                continue;
            distance = camera->WorldToScreenPoint(rt->WorldCenter()).z;
        } else {
            for (size_t i = 0; i < 4; ++i)
                quad[i] = Vector2(corners[i].x, corners[i].y);
        }
        if (!InQuad(p, quad) || !g->Raycast(p, camera))
            continue;
        Hit h;
        h.result.gameObject = g->gameObject();
        h.result.graphic = g;
        h.result.distance = distance;
        h.result.sortingOrder = canvas->EffectiveSortingOrder();
        h.result.screenPosition = p;
        h.mode = ModeRank(root->renderMode);
        h.path = DrawPath(g->transform());
        hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.mode != b.mode)
            return a.mode < b.mode;
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.result.distance != b.result.distance)
            return a.result.distance < b.result.distance;
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].result.depth = static_cast<int>(hits.size() - i);
        out.push_back(hits[i].result);
    }
    return out;
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    results = RaycastAll(pointer.position);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        Vector3 m = Input::mousePosition();
        return !RaycastAll(Vector2(m.x, m.y)).empty();
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId)
            return !RaycastAll(t.position).empty();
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
