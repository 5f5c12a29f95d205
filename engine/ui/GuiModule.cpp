/*
 * Runs OnGUI handlers twice a frame and turns their Begin, End and element calls into screen
 * rectangles by means of a stack of groups. Render picks the components, and RunPass puts a
 * screen-sized group under each handler call. Place, Skip and BeginScrollView then move the top
 * group's cursor down, and a matching End call removes its group. Scroll views find their content
 * height from the previous pass by their order, so handlers have to open them in the same order in
 * both passes.
 */
#include "engine/ui/GuiModule.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {
const Name kOnGui("OnGUI");
} // namespace

GuiModule& GuiModule::Current() {
    auto* m = Engine::Current().GetModule<GuiModule>();
    if (!m)
        throw std::logic_error("the engine has no immediate-mode interface module");
    return *m;
}

GUISkin GuiModule::DefaultSkin() {
    GUISkin skin;
    skin.label.padding = {2, 2, 2, 2};
    skin.button.padding = {6, 6, 3, 3};
    skin.button.margin = {4, 4, 4, 4};
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.box.padding = {4, 4, 4, 4};
    skin.box.alignment = TextAnchor::UpperCenter;
    return skin;
}

GuiModule::GuiModule(Engine& engine) : engine_(engine) {
    // Render leaves early on the life cycle's count for this same handler name.
    engine_.Life().WatchHandler(kOnGui);
}

void GuiModule::Render() {
    // Most frames have no OnGUI component at all: skip the scan of the whole scene then.
    if (engine_.Life().EnabledWithHandler(kOnGui) == 0)
        return;
    // Only components whose class has an OnGUI handler take part; the list is fixed for the frame.
    std::vector<Ref<Component>> targets;
    for (Component* c : FindObjectsOfType(Component::StaticType(), false))
        if (c->enabled() && c->GetType().FindHandler(kOnGui))
            targets.emplace_back(c);
    if (targets.empty())
        return;
    // Counts frames, not passes: the two runs below add one.
    ++passes_;
    RunPass(EventType::Layout, targets);
    // Cleared only after the layout pass, so a handler that reads the records during layout still
    // sees the previous repaint.
    records_.clear();
    RunPass(EventType::Repaint, targets);
}

void GuiModule::RunPass(EventType type, const std::vector<Ref<Component>>& targets) {
    // Set before any handler runs, because Record reads the type to tell the passes apart.
    event_.type = type;
    Vector3 m = Input::mousePosition();
    // Flips y to count down from the top: on a screen 600 high, a pointer at 550 becomes 50.
    event_.mousePosition = Vector2(m.x, static_cast<float>(Screen::height()) - m.y);
    scrollIndex_ = 0; // scroll views are told apart by their order in the pass
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        // A handler run earlier in the frame may have destroyed or disabled this target, so it is
        // checked again just before its call.
        if (!c || !c->isActiveAndEnabled())
            continue;
        // A fresh stack per component keeps a group left open by one handler from shifting the
        // layout of the next.
        stack_.clear();
        Group screen;
        screen.rect = Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        stack_.push_back(screen);
        c->CallHandler(kOnGui);
        // The flag is shared with Pop, so a mismatch already reported there is not logged a second
        // time.
        if (stack_.size() != 1 && !reportedUnbalanced_) {
            reportedUnbalanced_ = true;
            Log::Error("GUILayout: Begin and End calls do not match in OnGUI of '{}' ({})", c->name(),
                       c->GetType().Name());
        }
    }
    // An empty stack tells the layout methods that they are called outside a handler.
    stack_.clear();
}

void GuiModule::Record(GuiRecord r) {
    if (event_.type == EventType::Repaint)
        records_.push_back(std::move(r));
}

Vector2 GuiModule::CursorOnScreen() {
    Group& g = Top();
    // The cursor counts from the top of the content, so the scroll is taken off: a view at y 100
    // with its cursor at 300 and scrolled by 250 places the next element at 150.
    return Vector2(g.rect.x, g.rect.y + g.cursor - g.scroll.y);
}

bool GuiModule::Pop(const char* what, bool (*matches)(const Group&)) {
    // Only tests the top group; the caller removes it after reading what it needs. The screen
    // group at the bottom never passes, so Top stays valid for the rest of the handler.
    if (stack_.size() <= 1 || !matches(Top())) {
        if (!reportedUnbalanced_) {
            reportedUnbalanced_ = true;
            Log::Error("GUILayout: {} without its Begin call", what);
        }
        return false;
    }
    return true;
}

void GuiModule::BeginArea(const Rect& rect) {
    if (stack_.empty())
        return; // outside OnGUI
    Group g;
    Group& parent = Top();
    // Offset from the parent's corner alone: the parent's cursor and scroll play no part, and the
    // area takes no room in it.
    g.rect = Rect(parent.rect.x + rect.x, parent.rect.y + rect.y, rect.width, rect.height);
    stack_.push_back(g);
    Record({GuiRecord::Kind::Area, g.rect, {}, color, 0, {}, 0});
}

void GuiModule::EndArea() {
    if (stack_.empty() || !Pop("EndArea", [](const Group& g) { return !g.scrollView && !g.vertical; }))
        return;
    lastRect_ = Rect(0, 0, Top().rect.width, Top().rect.height);
    stack_.pop_back();
}

Vector2 GuiModule::BeginScrollView(Vector2 scroll, GUILayoutOptions options) {
    if (stack_.empty())
        return scroll;
    Group& parent = Top();
    Vector2 at = CursorOnScreen();
    float width = parent.rect.width;
    // With 300 pixels in the parent and the cursor at 40, the view gets 260 unless a Height option
    // replaces it.
    float height = std::max(0.0f, parent.rect.height - parent.cursor);
    for (const GUILayoutOption& o : options) {
        if (o.kind == GUILayoutOption::Kind::Width)
            width = o.value;
        else if (o.kind == GUILayoutOption::Kind::Height)
            height = o.value;
    }
    // Moved only after the view's own position was read above, and before the push below, which
    // may reallocate the stack and leave the parent reference dangling.
    parent.cursor += height;
    Group g;
    g.rect = Rect(at.x, at.y, width, height);
    g.scrollView = true;
    g.index = scrollIndex_++;
    // The content height comes from the last pass that laid this view out. A view never laid out
    // before keeps its request through this first pass (a log opened at its end), and is clamped
    // once its content has been measured.
    bool measured = static_cast<size_t>(g.index) < contentHeights_.size();
    g.scroll = Vector2(std::max(0.0f, scroll.x), std::max(0.0f, scroll.y));
    if (measured) {
        float content = contentHeights_[static_cast<size_t>(g.index)];
        // Content 500 high in a view of 200 can scroll by 300 at most; content shorter than the
        // view pins the scroll to 0.
        g.scroll.y = std::min(g.scroll.y, std::max(0.0f, content - height));
    }
    stack_.push_back(g);
    return g.scroll;
}

void GuiModule::EndScrollView() {
    if (stack_.empty() || !Pop("EndScrollView", [](const Group& g) { return g.scrollView; }))
        return;
    Group g = Top();
    stack_.pop_back();
    size_t i = static_cast<size_t>(g.index);
    // A nested view ends before its outer one: index 1 then grows the list to two, and slot 0
    // holds 0 until the outer view ends.
    if (contentHeights_.size() <= i)
        contentHeights_.resize(i + 1, 0.0f);
    contentHeights_[i] = g.cursor;
    // Recorded at the end, when the content height is known, so a scroll view follows its contents
    // in the records while an area precedes them.
    Record({GuiRecord::Kind::ScrollView, g.rect, {}, color, 0, g.scroll, g.cursor});
    lastRect_ = Rect(0, 0, g.rect.width, g.rect.height);
}

void GuiModule::BeginVertical() {
    if (stack_.empty())
        return;
    Group& parent = Top();
    Vector2 at = CursorOnScreen();
    Group g;
    g.rect = Rect(at.x, at.y, parent.rect.width, 0.0f);
    g.vertical = true;
    // The parent's cursor stays put until EndVertical adds the whole height, so the start is kept
    // to report the group's extent.
    g.start = parent.cursor;
    stack_.push_back(g);
}

void GuiModule::EndVertical() {
    if (stack_.empty() || !Pop("EndVertical", [](const Group& g) { return g.vertical; }))
        return;
    Group g = Top();
    stack_.pop_back();
    Top().cursor += g.cursor;
    lastRect_ = Rect(0, g.start, g.rect.width, g.cursor);
}

Rect GuiModule::Place(std::string_view text, const GUIStyle& style, GUILayoutOptions options) {
    if (stack_.empty())
        return {};
    Group& g = Top();
    float width = g.rect.width - static_cast<float>(style.margin.horizontal());
    // A negative height means no Height option was given, so an explicit height of 0 is respected.
    float height = -1.0f, minHeight = 0.0f;
    for (const GUILayoutOption& o : options) {
        if (o.kind == GUILayoutOption::Kind::Width)
            width = o.value;
        else if (o.kind == GUILayoutOption::Kind::Height)
            height = o.value;
        else if (o.kind == GUILayoutOption::Kind::MinHeight)
            minHeight = o.value;
    }
    if (height < 0.0f)
        height = style.CalcHeight(text, width);
    height = std::max(height, minHeight);
    // The top margin goes in before the position is read. A one-line button in the default skin
    // moves the cursor by 4 + 24 + 4 = 32.
    g.cursor += static_cast<float>(style.margin.top);
    Vector2 at = CursorOnScreen();
    Rect screen(at.x + static_cast<float>(style.margin.left), at.y, width, height);
    // Relative to the group's content, unlike the returned rectangle, which is on the screen and
    // scrolled.
    lastRect_ = Rect(static_cast<float>(style.margin.left), g.cursor, width, height);
    g.cursor += height + static_cast<float>(style.margin.bottom);
    return screen;
}

void GuiModule::Skip(float height) {
    if (stack_.empty())
        return;
    lastRect_ = Rect(0, Top().cursor, Top().rect.width, height);
    Top().cursor += height;
}

} // namespace engine
