// The cached layout against a fresh computation: after each kind of change a script can make
// (fields, re-parenting, sibling order, screen and scaler, canvas groups, activity, moving the
// Transform), a query made at once and the still pointer of the next frame both see the new layout.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/core/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace engine;

namespace brisal::test {
namespace {

/// The rectangle worked out from the fields alone, from the top of the tree down.
Rect FreshRect(const RectTransform* rt) {
    // The size is worked out again on each call and never read from rect(), so a stale cached
    // layout cannot leak into the value the tests compare with.
    Vector2 size;
    Canvas* canvas = rt->GetComponent<Canvas>();
    // A root canvas drawn to the screen ignores its own anchors and sizeDelta. A world-space or
    // nested canvas falls through and is sized like any other rectangle.
    if (canvas && canvas->isRootCanvas() && canvas->renderMode != RenderMode::WorldSpace) {
        // Canvas units are pixels divided by the scale factor: a 1920 by 1080 screen at factor 2
        // gives 960 by 540.
        size = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
               canvas->scaleFactor();
        // The origin is the middle of the screen, so 960 by 540 runs from (-480, -270) to (480,
        // 270). FreshScreenPoint relies on this when it adds half the screen.
        return Rect(-0.5f * size.x, -0.5f * size.y, size.x, size.y);
    }
    // With no rectangle above, the anchors span nothing and the size is sizeDelta alone.
    Vector2 parentSize(0, 0);
    if (const RectTransform* p = rt->parentRect())
        parentSize = FreshRect(p).size();
    // The anchors take a share of the parent and sizeDelta is added to it. Under a parent 1920
    // wide, anchors from 0 to 0.5 with a sizeDelta of 0 give 960; equal anchors leave just
    // sizeDelta.
    size = parentSize * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    // The pivot is the origin of the rectangle's own space, so the corner lies pivot times size
    // before it. For 200 by 50 with pivot (0.5, 8.5) the corner is (-100, -425), which puts the
    // whole rectangle below its pivot.
    return Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
}

/// A point of the rectangle's own space on the screen (screen-space trees with no rotation).
Vector2 FreshScreenPoint(const RectTransform* rt, Vector2 local) {
    // The recursion ends only at a root canvas, so rt has to sit in a tree that has one at its
    // top.
    Canvas* canvas = rt->GetComponent<Canvas>();
    // Scale is applied once, here at the top; the levels below add up plain canvas units. A local
    // y of 100 lands at 540 + 100 = 640 on a screen 1080 high, and at 740 with a factor of 2.
    if (canvas && canvas->isRootCanvas())
        return Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f) + local * canvas->scaleFactor();
    const RectTransform* parent = rt->parentRect();
    Rect pr = FreshRect(parent);
    // The anchors are fractions of the parent's rectangle, measured from its lower corner and not
    // from its pivot.
    Vector2 aMin = pr.min() + pr.size() * rt->anchorMin;
    Vector2 aMax = pr.min() + pr.size() * rt->anchorMax;
    // The pivot lies between the two anchors at its own fraction, moved by anchoredPosition. With
    // both anchors at the middle of a centred parent and an anchoredPosition of (0, -300), it is
    // at y = -300, which is 240 on a 1080 high screen.
    Vector2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    return FreshScreenPoint(parent, pivotAt + local);
}

// One row of the parameterised test: a scene is set up, the pointer rests at one point, one thing
// changes, and the watched rectangle and the hit are compared.
struct CacheCase {
    // Also becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    // Looked up after the change, so it names the path the object has by then: ChildAdded watches
    // an object that does not exist beforehand, and Reparented uses the new path.
    const char* watched; // the object whose rectangle is compared
    Vector2 pointer;     // held still over the change
    const char* before;  // hit there before the change ("" for nothing)
    const char* after;   // and after it
    // Runs before the warming frames, so what it does is already in the caches when the change
    // comes. May be null.
    std::function<void(UiTest&)> setup;
    // Called without a null test, so each row must give one.
    std::function<void()> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure;
// without it the struct would be dumped as bytes.
void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

// The result of the lookup is used unchecked, so the path must name an existing object.
RectTransform* RectOf(const char* path) {
    return GameObject::Find(path)->GetComponent<RectTransform>();
}

// A cast that hit nothing gives the empty string, the same mark the tables use for nothing, so
// both cases go through one comparison.
std::string HitName(const RaycastResult& r) {
    return r.gameObject ? r.gameObject->name() : "";
}

// WithParamInterface supplies GetParam, while the scene, input and frame helpers come from UiTest.
class LayoutCacheTest : public UiTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(LayoutCacheTest, QueriesAndTheStillPointerSeeTheChange) {
    // The reference stays valid for the whole test, since GoogleTest keeps the parameter alive
    // while the test runs.
    const CacheCase& c = GetParam();
    Build(MenuScene());
    if (c.setup)
        c.setup(*this);
    // The pointer is placed once and not touched again. A later move would give the input step a
    // reason of its own to cast afresh, and a missed layout change would go unnoticed.
    In().SetMousePosition(c.pointer);
    Frames(3); // the caches are warm and the pointer's last cast is kept
    EventSystem* system = EventSystem::current();
    ASSERT_NE(system, nullptr);
    // Fatal, because with a wrong starting hit the later checks could pass without the change
    // having had an effect.
    ASSERT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), c.before);

    // No frame runs between this and the queries below, so they have to notice the change by
    // themselves.
    c.change();

    // Between passes: the query sees the change.
    RectTransform* rt = RectOf(c.watched);
    // The expected rectangle comes from the fields as they stand after the change; the next line
    // asks the engine for its own answer.
    Rect fresh = FreshRect(rt);
    Rect got = rt->rect();
    EXPECT_NEAR(got.x, fresh.x, 1e-3f);
    EXPECT_NEAR(got.y, fresh.y, 1e-3f);
    EXPECT_NEAR(got.width, fresh.width, 1e-3f);
    EXPECT_NEAR(got.height, fresh.height, 1e-3f);
    // Corner 0 is compared with the lower left and corner 2 with the upper right. World units are
    // taken to be screen pixels here, which holds for the screen-space trees these rows use.
    auto corners = rt->GetWorldCorners();
    // FreshScreenPoint reads anchoredPosition, so the rows that move a Transform pass only if the
    // move also shows in that field.
    Vector2 low = FreshScreenPoint(rt, fresh.min());
    Vector2 high = FreshScreenPoint(rt, fresh.max());
    EXPECT_NEAR(corners[0].x, low.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, low.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, high.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, high.y, 1e-3f);
    // The first hit is the one in front. Rows where two graphics overlap, such as SiblingOrder,
    // depend on that order.
    auto hits = system->RaycastAll(c.pointer);
    EXPECT_EQ(hits.empty() ? "" : HitName(hits.front()), c.after) << "a ray cast right after the change";

    // The next frame, with the pointer still: its cast is not the one kept from before.
    Frames(1);
    // This reads the pointer's stored result, which the frame must have renewed, and not the list
    // returned by RaycastAll.
    EXPECT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), c.after);
    // The std::string makes this a comparison of text; two bare character pointers would be
    // compared by address.
    EXPECT_EQ(system->IsPointerOverGameObject(), std::string(c.after) != "");
}

// A fixture without a parameter, for the tests that drive the frames step by step and so do not
// fit the table.
class LayoutPassTest : public UiTest {};

/// Writes a rectangle's field in Update, as game scripts do, a set number of frames from now.
class RectMover : public Behaviour {
    ENGINE_COMPONENT(RectMover, Behaviour)
public:
    // Not owned; it has to outlive the mover's last write.
    RectTransform* target = nullptr;
    Vector2 to{0, 0};
    // Counts the Update calls to let pass before the write: 0 writes in the next one, 1 in the one
    // after. The default of -1 is already past zero, so nothing is written until a test sets it.
    int inFrames = -1;

protected:
    void Update() override {
        // The count drops on each call whether or not a target is set, so the write happens once,
        // and it is lost if target is still null when the count is zero.
        if (inFrames-- == 0 && target)
            target->SetAnchoredPosition(to);
    }
};
ENGINE_REGISTER_COMPONENT(RectMover)

// The frame's ray casts share the input step's check; the render step must still lay out what a
// script wrote in Update, and the next frame's still pointer must find the button there.
TEST_F(LayoutPassTest, AFieldWrittenInUpdateIsLaidOutThatFrameAndHitTheNext) {
    Build(MenuScene());
    // This point is where Play will be after the move and is empty now, so a later hit can only
    // come from the new layout.
    In().SetMousePosition({960, 240});
    Frames(3);
    EventSystem* system = EventSystem::current();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), "");
    RectTransform* play = RectOf("Menu/Panel/Play");
    auto* mover = Find("Menu")->AddComponent<RectMover>();
    mover->target = play;
    mover->to = Vector2(0, -300);
    // The first Update takes this from 1 to 0 and the second one writes, so the write falls in the
    // last of the two frames below.
    mover->inFrames = 1;
    Frames(2); // Start, then the write
    // 540 is the middle of the screen and the new offset is -300, hence 240.
    EXPECT_NEAR(play->transform()->position().y, 240.0f, 1e-3f) << "laid out at that frame's render step";
    Frames(1);
    EXPECT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), "Play");
    auto hits = system->RaycastAll(Vector2(960, 240));
    EXPECT_EQ(hits.empty() ? "" : HitName(hits.front()), "Play");
    // Moved back between frames: a cast at the point of the kept one sees it gone.
    play->SetAnchoredPosition(Vector2(0, 100));
    EXPECT_TRUE(system->RaycastAll(Vector2(960, 240)).empty());
}

TEST_F(LayoutPassTest, AValidationOutsideTheRenderStepSeesAChangeSinceTheLastOne) {
    Build(MenuScene());
    Frames(2);
    UiModule* ui = UiModule::Current();
    ASSERT_NE(ui, nullptr);
    // Brings the layout up to date first, so the second call has just the one move to notice and
    // cannot pass by doing the work of a first layout.
    ui->ValidateLayout();
    RectTransform* play = RectOf("Menu/Panel/Play");
    play->SetAnchoredPosition(Vector2(0, -300));
    ui->ValidateLayout();
    // The Transform's position is read because it shows where the layout placed the object, not
    // merely what the field was set to.
    EXPECT_NEAR(play->transform()->position().y, 240.0f, 1e-3f);
}

// With no query between frames, only the frame's own check can see an image's hit inputs change.
TEST_F(LayoutPassTest, AStillPointerSeesAnImagesHitThresholdRaisedBetweenFrames) {
    Build(MenuScene());
    Image* image = Find("Menu/Panel/Play")->GetComponent<Image>();
    // Play is still hit at alpha 0.2, because the threshold is not raised until after the first
    // cast has been kept.
    SetAlpha(image, 0.2f);
    In().SetMousePosition({960, 640});
    Frames(3);
    EventSystem* system = EventSystem::current();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), "Play");
    // 0.2 is now under the threshold of 0.5, so the image lets the ray through although neither
    // its rectangle nor its colour has changed.
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    Frames(1);
    EXPECT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), "");
    // Lowering it again checks the other direction: a kept miss must be dropped just as a kept hit
    // is.
    image->SetAlphaHitTestMinimumThreshold(0.0f);
    Frames(1);
    EXPECT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), "Play");
}

// A group's fade reaches the rectangles below it without laying them out again; a move of the
// group's rectangle in the same frame as a fade, and a fade after it, still places them.
TEST_F(LayoutPassTest, AFadingGroupsRectanglesTakeTheFadeAndStillFollowAMove) {
    Build(MenuScene());
    Frames(2);
    auto* group = Find("Menu/Panel")->GetComponent<CanvasGroup>();
    RectTransform* play = RectOf("Menu/Panel/Play");
    group->SetAlpha(0.5f);
    Frames(1);
    // With the group at 0.5, the effect placed on Play is 0.5 as well, passed down from the panel
    // to its child.
    EXPECT_FLOAT_EQ(play->Placed().effect.alpha, 0.5f);
    EXPECT_NEAR(play->transform()->position().x, 960.0f, 1e-3f);
    // The panel now ends at the middle of the screen, so its centre goes from x = 960 to 480 and
    // Play goes with it.
    RectOf("Menu/Panel")->SetAnchorMax(Vector2(0.5f, 1.0f));
    // Set after the anchor change and before any frame, so the light path for a fade must not
    // stand in for the layout that is still due.
    group->SetAlpha(0.25f);
    Frames(1);
    EXPECT_NEAR(play->transform()->position().x, 480.0f, 1e-3f) << "laid out at the render step";
    EXPECT_FLOAT_EQ(play->Placed().effect.alpha, 0.25f);
    // Play is 200 wide and centred on 480, so its left edge is 480 - 100 = 380.
    EXPECT_NEAR(play->GetWorldCorners()[0].x, 380.0f, 1e-3f) << "the corners kept for the pointer moved too";
    // The opposite order to the one above: the fade comes first and the move, now of the child
    // itself, second.
    group->SetAlpha(1.0f);
    RectOf("Menu/Panel/Play")->SetAnchoredPosition(Vector2(0, -300));
    Frames(1);
    EXPECT_NEAR(play->transform()->position().y, 240.0f, 1e-3f);
    EXPECT_FLOAT_EQ(play->Placed().effect.alpha, 1.0f);
    auto corners = play->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 380.0f, 1e-3f);
    // Play is 50 high and centred on 240, so its top is 240 + 25 = 265. The x of 380 stays, as the
    // panel still covers the left half.
    EXPECT_NEAR(corners[2].y, 265.0f, 1e-3f);
}

/// A number field written as an animation curve writes it: through the field's reflected reader.
class NumberOnly final : public ReadContext {
public:
    // A reader that rejects the value fails the test here, so a write that did not take is not
    // mistaken for a change the check missed.
    void Error(std::string_view message) override { ADD_FAILURE() << message; }
    void Defer(std::function<void()>) override {}
    GameObject* FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<Asset> LoadAsset(std::string_view) override { return nullptr; }
};
// Returns void because ASSERT_NE needs that. A failed assertion leaves this helper only, and the
// calling test carries on.
void WriteReflected(Component& c, const char* field, float value) {
    const FieldInfo* f = LookUpField(c.TypeOf(), field);
    ASSERT_NE(f, nullptr) << field;
    NumberOnly context;
    // Goes through the field's reader and no setter, so nothing announces the write to the layout.
    f->read(nlohmann::json(value), c, context);
}

// The checks between passes skip a canvas's own fields, Transform and parts while nothing told of
// a write or moved a count; what no setter tells of (a canvas's public fields, its scaler's, the
// objects above the tree) each check must still read. Each row writes one of them, one way,
// between frames with the pointer still: the next frame's cast must see it.
TEST_F(LayoutPassTest, WhatNoSetterTellsOfIsSeenByTheNextFramesCheck) {
    // Like CacheCase, but the callbacks are handed the menu object, and the tree can be hung below
    // another object first.
    struct Row {
        const char* name;
        bool held;           // the menu's canvas under a plain object "Holder"
        Vector2 pointer;     // held still
        const char* before;  // hit there before the change
        const char* after;   // and after it
        // May be null, in which case the scene is used as built; change is always called.
        std::function<void(GameObject& menu)> setup;
        std::function<void(GameObject& menu)> change;
    };
    const std::vector<Row> rows = {
        {"a covering canvas's sorting order, written directly", false, {960, 640}, "Play", "Cover",
         [](GameObject&) {
             // The second canvas starts behind the menu at -1 and the change lifts it to 1, in
             // front. Nothing moves, so only the order of the canvases can turn the hit from Play
             // to Cover.
             GameObject* over = GameObject::Create("Over");
             over->AddComponent<RectTransform>();
             over->AddComponent<Canvas>()->sortingOrder = -1;
             GameObject* cover = GameObject::Create("Cover");
             auto* rt = cover->AddComponent<RectTransform>();
             // Anchors from corner to corner with no sizeDelta make Cover fill its canvas, so it
             // lies under the pointer wherever that rests.
             rt->SetAnchorMin(Vector2(0, 0));
             rt->SetAnchorMax(Vector2(1, 1));
             rt->SetSizeDelta(Vector2(0, 0));
             cover->AddComponent<Image>();
             cover->transform()->SetParent(over->transform(), false);
         },
         [](GameObject&) { GameObject::Find("Over")->GetComponent<Canvas>()->sortingOrder = 1; }},
        {"the canvas's render mode, written directly", false, {960, 640}, "Play", "",
         nullptr, [](GameObject& menu) { menu.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }},
        {"the canvas switched off", false, {960, 640}, "Play", "",
         nullptr, [](GameObject& menu) { menu.GetComponent<Canvas>()->SetEnabled(false); }},
        {"the scaler's factor, through its reflected field", false, {960, 640}, "Play", "",
         [](GameObject& menu) { menu.AddComponent<CanvasScaler>(); },
         [](GameObject& menu) { WriteReflected(*menu.GetComponent<CanvasScaler>(), "scaleFactor", 3.0f); }},
        {"the scaler's fit, written directly", false, {960, 640}, "Play", "",
         [](GameObject& menu) { menu.AddComponent<CanvasScaler>(); },
         [](GameObject& menu) {
             // Both fields are public and written directly. 1920 by 1080 over 640 by 360 gives a
             // factor of 3, so Play's centre moves from 640 to 540 + 300 = 840 and its lower edge
             // to 765, clear of the pointer.
             auto* scaler = menu.GetComponent<CanvasScaler>();
             scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
             scaler->referenceResolution = Vector2(640, 360);
         }},
        {"the canvas's raycaster switched off", false, {960, 640}, "Play", "",
         [](GameObject& menu) { menu.AddComponent<GraphicRaycaster>(); },
         [](GameObject& menu) { menu.GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
        {"a group above the tree stops blocking, through its setter", true, {960, 640}, "Play", "",
         [](GameObject& menu) { menu.transform()->parent()->gameObject()->AddComponent<CanvasGroup>(); },
         [](GameObject& menu) {
             // The group sits on Holder, outside the canvas's own tree, so a check that looked
             // only from the canvas down would miss it.
             menu.transform()->parent()->gameObject()->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }},
        {"a raycaster above the tree switched off", true, {960, 640}, "Play", "",
         [](GameObject& menu) { menu.transform()->parent()->gameObject()->AddComponent<GraphicRaycaster>(); },
         [](GameObject& menu) {
             menu.transform()->parent()->gameObject()->GetComponent<GraphicRaycaster>()->SetEnabled(false);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GameObject*> roots = Build(MenuScene());
        GameObject* menu = Find("Menu");
        ASSERT_NE(menu, nullptr);
        if (row.held) {
            // Holder gets no RectTransform, so it takes no part in the layout and can only affect
            // the menu through the components the row puts on it.
            GameObject* holder = GameObject::Create("Holder");
            menu->transform()->SetParent(holder->transform(), false);
            // Added to the list so that it is destroyed with the rest at the end of the row.
            roots.push_back(holder);
        }
        if (row.setup)
            row.setup(*menu);
        In().SetMousePosition(row.pointer);
        Frames(3);
        EventSystem* system = EventSystem::current();
        ASSERT_NE(system, nullptr);
        // Fatal, so a wrong starting hit ends the whole test; a wrong hit after the change is only
        // recorded and the remaining rows still run.
        ASSERT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), row.before);
        row.change(*menu);
        // No query comes before this frame, since a query could refresh the caches and hide a
        // change the frame's own check had missed.
        Frames(1);
        EXPECT_EQ(HitName(system->Processor().Pointer(-1)->pointerCurrentRaycast), row.after);
        for (GameObject* r : roots)
            Destroy(r);
        // Only the sorting-order row creates this canvas, and it is not in roots, so it is looked
        // up by name.
        if (GameObject* over = GameObject::Find("Over"))
            Destroy(over);
        // Lets the destruction finish before the next row builds another tree with the same names,
        // which the lookups by name could otherwise confuse.
        Frames(1);
    }
}

// In these rows Play is 200 by 50, centred 100 above the middle of the screen: (960, 640) at 1920
// by 1080, and (640, 460) once the screen is 1280 by 720. A pointer at y = 240 is where an offset
// of -300 puts it. In the Pivot row the pivot stays at 640 while the lower edge drops to 640 - 425
// = 215 and the top to 265, so the rectangle covers 240.
INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutCacheTest,
    ::testing::Values(
        CacheCase{"AnchoredPosition",
                  "Menu/Panel/Play",
                  {960, 240},
                  "",
                  "Play",
                  nullptr,
                  [] { RectOf("Menu/Panel/Play")->SetAnchoredPosition(Vector2(0, -300)); }},
        CacheCase{"ChildAdded",
                  "Menu/Panel/Fresh",
                  {960, 240},
                  "",
                  "Fresh",
                  nullptr,
                  [] {
                      GameObject* fresh = GameObject::Create("Fresh");
                      auto* rt = fresh->AddComponent<RectTransform>();
                      fresh->AddComponent<Image>();
                      fresh->transform()->SetParent(GameObject::Find("Menu/Panel")->transform(), false);
                      // Position and size are written after the parenting, so they are read
                      // against the panel. The result is 200 by 50 around y = 240, under the
                      // pointer.
                      rt->SetAnchoredPosition(Vector2(0, -300));
                      rt->SetSizeDelta(Vector2(200, 50));
                  }},
        CacheCase{"SizeDelta",
                  "Menu/Panel/Options",
                  {960, 600},
                  "",
                  "Options",
                  nullptr,
                  [] { RectOf("Menu/Panel/Options")->SetSizeDelta(Vector2(200, 250)); }},
        CacheCase{"Pivot",
                  "Menu/Panel/Play",
                  {960, 240},
                  "",
                  "Play",
                  nullptr,
                  [] { RectOf("Menu/Panel/Play")->SetPivot(Vector2(0.5f, 8.5f)); }},
        CacheCase{"ParentAnchors",
                  "Menu/Panel/Play",
                  {480, 640},
                  "",
                  "Play",
                  nullptr,
                  [] { RectOf("Menu/Panel")->SetAnchorMax(Vector2(0.5f, 1.0f)); }},
        CacheCase{"Reparented",
                  "Menu/Panel/Play/Options",
                  {960, 640},
                  "Play",
                  "Options",
                  nullptr,
                  [] {
                      // Options becomes a child of Play. A child is drawn over its parent, so the
                      // hit passes from Play to Options where they overlap.
                      GameObject::Find("Menu/Panel/Options")
                          ->transform()
                          ->SetParent(GameObject::Find("Menu/Panel/Play")->transform(), false);
                      // Clears the offset Options had under the panel, which would otherwise be
                      // applied from Play and carry it away from the pointer.
                      RectOf("Menu/Panel/Play/Options")->SetAnchoredPosition(Vector2(0, 0));
                  }},
        CacheCase{"ScreenSize",
                  "Menu/Panel/Play",
                  {640, 460},
                  "",
                  "Play",
                  nullptr,
                  [] { Screen::SetResolution(1280, 720, false); }},
        CacheCase{"ScalerFactor",
                  "Menu/Panel/Play",
                  {960, 740},
                  "",
                  "Play",
                  [](UiTest&) { GameObject::Find("Menu")->AddComponent<CanvasScaler>(); },
                  [] { GameObject::Find("Menu")->GetComponent<CanvasScaler>()->scaleFactor = 2.0f; }},
        CacheCase{
            "GroupStopsRays",
            "Menu/Panel/Play",
            {960, 640},
            "Play",
            "",
            nullptr,
            [] { GameObject::Find("Menu/Panel")->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        CacheCase{"GroupAlphaUnderTheHitThreshold",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  [](UiTest&) {
                      // The image's own alpha is left alone. The group's 0.4 has to count towards
                      // the tested alpha, which then falls under 0.5.
                      GameObject::Find("Menu/Panel/Play")
                          ->GetComponent<Image>()
                          ->SetAlphaHitTestMinimumThreshold(0.5f);
                  },
                  [] { GameObject::Find("Menu/Panel")->GetComponent<CanvasGroup>()->SetAlpha(0.4f); }},
        CacheCase{
            "GroupAdded",
            "Menu/Panel/Play",
            {960, 640},
            "Play",
            "",
            nullptr,
            [] {
                // The group is new, so no earlier state of it exists to compare with; the check
                // has to notice that the object gained a component.
                GameObject::Find("Menu/Panel/Play")->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
            }},
        CacheCase{"SiblingOrder",
                  "Menu/Panel/Options",
                  {960, 640},
                  "Options",
                  "Play",
                  [](UiTest&) { RectOf("Menu/Panel/Options")->SetSizeDelta(Vector2(200, 250)); },
                  [] { GameObject::Find("Menu/Panel/Options")->transform()->SetAsFirstSibling(); }},
        CacheCase{"ObjectDeactivated",
                  "Menu/Panel/Options",
                  {960, 640},
                  "Play",
                  "",
                  nullptr,
                  [] { GameObject::Find("Menu/Panel/Play")->SetActive(false); }},
        CacheCase{"ParentDeactivated",
                  "Menu",
                  {960, 640},
                  "Play",
                  "",
                  nullptr,
                  [] { GameObject::Find("Menu/Panel")->SetActive(false); }},
        // What a graphic or a group on the watched object itself gives the pointer.
        CacheCase{
            "GraphicNoLongerATarget",
            "Menu/Panel/Play",
            {960, 640},
            "Play",
            "",
            nullptr,
            [] { GameObject::Find("Menu/Panel/Play")->GetComponent<Image>()->SetRaycastTarget(false); }},
        CacheCase{"GraphicDisabled",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  nullptr,
                  [] { GameObject::Find("Menu/Panel/Play")->GetComponent<Image>()->SetEnabled(false); }},
        CacheCase{"ImageFadedUnderItsHitThreshold",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  [](UiTest&) {
                      // Set before the warming frames, where Play is still hit; the change then
                      // brings the alpha to 0.2, under this limit.
                      GameObject::Find("Menu/Panel/Play")
                          ->GetComponent<Image>()
                          ->SetAlphaHitTestMinimumThreshold(0.5f);
                  },
                  [] { SetAlpha(GameObject::Find("Menu/Panel/Play")->GetComponent<Image>(), 0.2f); }},
        CacheCase{"HitThresholdRaisedOverAFadedImage",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  [](UiTest&) { SetAlpha(GameObject::Find("Menu/Panel/Play")->GetComponent<Image>(), 0.2f); },
                  [] {
                      // The same pair of values as the row above, reached from the other side: the
                      // alpha is low from the start and the limit rises over it.
                      GameObject::Find("Menu/Panel/Play")
                          ->GetComponent<Image>()
                          ->SetAlphaHitTestMinimumThreshold(0.5f);
                  }},
        CacheCase{
            "OwnGroupSwitchedOff",
            "Menu/Panel/Play",
            {960, 640},
            "",
            "Play",
            [](UiTest&) {
                // Play starts out hidden from rays by its own group. Switching the group off must
                // take its setting out of force, not just leave it as last seen.
                GameObject::Find("Menu/Panel/Play")->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
            },
            [] { GameObject::Find("Menu/Panel/Play")->GetComponent<CanvasGroup>()->SetEnabled(false); }},
        CacheCase{
            "OwnGroupIgnoresTheBlockingAbove",
            "Menu/Panel/Play",
            {960, 640},
            "",
            "Play",
            [](UiTest&) {
                GameObject::Find("Menu/Panel")->GetComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                // A group that blocks rays itself does not override the panel's refusal, so
                // nothing is hit until the change cuts it off from the groups above.
                GameObject::Find("Menu/Panel/Play")->AddComponent<CanvasGroup>();
            },
            [] {
                GameObject::Find("Menu/Panel/Play")->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
            }},
        CacheCase{
            "ImageFadedByCrossFadeAlpha",
            "Menu/Panel/Play",
            {960, 640},
            "Play",
            "",
            [](UiTest&) {
                GameObject::Find("Menu/Panel/Play")
                    ->GetComponent<Image>()
                    ->SetAlphaHitTestMinimumThreshold(0.5f);
            },
            [] {
                // With a duration of 0 the fade is complete at once, so the cast made before any
                // frame must already see 0.2, under the limit of 0.5.
                GameObject::Find("Menu/Panel/Play")->GetComponent<Image>()->CrossFadeAlpha(0.2f, 0.0f, true);
            }},
        // A change seen by a frame's quick look, then another: the second is not missed.
        CacheCase{"SecondChangeAfterAQuickLook",
                  "Menu/Panel/Play",
                  {960, 240},
                  "",
                  "Play",
                  [](UiTest&) {
                      // Warms the caches inside the setup, so that the small resize below is met
                      // by a frame that has something to compare with.
                      Engine::Current().RunFrames(2);
                      // A change to a different rectangle, away from the pointer. It is used up by
                      // the next frame, and the row's real change to Play must still be noticed
                      // afterwards.
                      RectOf("Menu/Panel/Options")->SetSizeDelta(Vector2(160, 40));
                      Engine::Current().RunFrames(1);
                  },
                  [] { RectOf("Menu/Panel/Play")->SetAnchoredPosition(Vector2(0, -300)); }},
        CacheCase{"NestedTransformMoved",
                  "Menu/Panel/Play",
                  {960, 240},
                  "",
                  "Play",
                  nullptr,
                  [] {
                      // Only the parent is moved, by 400 down, which carries Play from 640 to 240.
                      // Play's own fields stay as they were.
                      Transform* panel = GameObject::Find("Menu/Panel")->transform();
                      panel->SetLocalPosition(panel->localPosition() + Vector3(0, -400, 0));
                  }},
        // Two graphics on one object: the check reads every part of it each time.
        CacheCase{"TargetOffOnAnObjectWithTwoGraphics",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  [](UiTest&) {
                      auto* label = GameObject::Find("Menu/Panel/Play")->AddComponent<Text>();
                      // Keeps the text from catching the ray, so the image is the only target and
                      // the hit goes away once that is switched off.
                      label->SetRaycastTarget(false);
                  },
                  [] { GameObject::Find("Menu/Panel/Play")->GetComponent<Image>()->SetRaycastTarget(false); }},
        // A part on its way out is not told by any setter: the check still looks at the object.
        CacheCase{"TargetDestroyedOnAnObjectWithTwoGraphics",
                  "Menu/Panel/Play",
                  {960, 640},
                  "Play",
                  "",
                  [](UiTest&) {
                      auto* label = GameObject::Find("Menu/Panel/Play")->AddComponent<Text>();
                      // As above, the text must not take over the hit when the image goes;
                      // otherwise Play would still be found and the row would show nothing.
                      label->SetRaycastTarget(false);
                  },
                  [] { Destroy(GameObject::Find("Menu/Panel/Play")->GetComponent<Image>()); }},
        CacheCase{
            "TransformMoved",
            "Menu/Panel/Play",
            {960, 240},
            "",
            "Play",
            nullptr,
            [] { GameObject::Find("Menu/Panel/Play")->transform()->SetPosition(Vector3(960, 240, 0)); }}),
    [](const ::testing::TestParamInfo<CacheCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace brisal::test
