// Layout rectangles: anchors, pivots and sizes down from a screen-space canvas, scaling, and the
// Transform following the layout.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace engine;

namespace brisal::test {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndScale) {
    Build(nlohmann::json::parse(R"([
      {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                      "referenceResolution": [960, 540]}],
       "children": [
         {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                         "pivot": [0.5, 0], "anchoredPosition": [0, 10], "sizeDelta": [-20, 40]}],
          "children": [{"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5],
                         "anchorMax": [1, 0.5], "pivot": [1, 0.5], "sizeDelta": [30, 30]}]}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    // The canvas is 960 x 540 units at scale 2 on the 1920 x 1080 screen.
    auto* bar = Find("Hud/Bar")->GetComponent<RectTransform>();
    // The anchors span the canvas's 960 units and sizeDelta takes off 20, which gives 940.
    // Vertically both anchors are at 0, so the height is sizeDelta's 40. The rect is measured from
    // the pivot, so x is -0.5 * 940 = -470 and y is 0.
    EXPECT_EQ(bar->rect(), Rect(-470, 0, 940, 40));
    auto c = bar->GetWorldCorners();
    // Index 0 is the lower left corner and 2 the upper right. The pivot sits at (480, 10) in
    // canvas units, so the corners are (10, 10) and (950, 50), doubled by the scale.
    EXPECT_EQ(c[0], Vector3(20, 20, 0));
    EXPECT_EQ(c[2], Vector3(1900, 100, 0));
    auto icon = Find("Hud/Bar/Icon")->GetComponent<RectTransform>()->GetWorldCorners();
    // The anchor is the middle of Bar's right edge, (950, 30), and the pivot is on the icon's own
    // right edge. It reaches from (920, 15) to (950, 45), again doubled.
    EXPECT_EQ(icon[0], Vector3(1840, 30, 0));
    EXPECT_EQ(icon[2], Vector3(1900, 90, 0));

    // The scale drops to 960 / 960 = 1, so the corner stays at (950, 50). No frame runs in
    // between, so reading the corners must already take in the new size.
    Screen::SetResolution(960, 540, false);
    EXPECT_EQ(bar->GetWorldCorners()[2], Vector3(950, 50, 0)) << "the layout follows the screen";
}

TEST_F(RectTransformTest, TheTransformFollowsTheLayoutAndMovesIt) {
    Build(MenuScene());
    Frames(1);
    Transform* play = Find("Menu/Panel/Play")->transform();
    EXPECT_EQ(play->position(), Vector3(960, 640, 0)) << "written at the render step";
    auto* rt = play->gameObject()->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(Vector2(50, 100));
    // Read without a frame in between: the layout answers with the new place before the Transform
    // has been written again.
    EXPECT_EQ(rt->WorldCenter(), Vector3(1010, 640, 0));
    play->SetPosition(Vector3(1110, 600, 0));
    // Takes the Transform's move back into the layout. From (1010, 640) to (1110, 600) is +100 and
    // -40, which turns the anchored (50, 100) into (150, 60).
    rt->SyncLayout();
    EXPECT_EQ(rt->anchoredPosition, Vector2(150, 60)) << "moving the Transform moves the anchored position";

    rt->SetOffsetMin(Vector2(0, 0));
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 80);
    EXPECT_FLOAT_EQ(rt->rect().width, 80.0f);
}

// The top of a chain under plain objects takes the canvases, raycasters and groups above it as
// lookups and CanvasGroup::Resolve find them, before and after one of them changes.
struct AboveCase {
    // Ends up in the test's name through the generator at the end of the suite, so gtest needs it
    // to be unique and without spaces or punctuation.
    const char* name;
    // On the plain objects Grand and, under it, Holder (the chain's top is under Holder).
    std::function<void(GameObject* grand, GameObject* holder)> setup;
    // Runs once a frame has passed with the setup in place, so it meets a placement that was
    // already read.
    std::function<void(GameObject* grand, GameObject* holder)> change;
};

// gtest finds this overload through the namespace of AboveCase and prints the name; without it a
// failure would show the parameter's raw bytes.
void PrintTo(const AboveCase& c, std::ostream* os) {
    *os << c.name;
}

class ChainTopTest : public UiTest, public ::testing::WithParamInterface<AboveCase> {
protected:
    // Works out the expected values by plain lookups up the parent chain and compares them with
    // Placed(). It holds no fixed numbers, so it fits every case both before and after the change.
    static void ExpectAsLookedUp(RectTransform* top) {
        Canvas* nearest = nullptr;
        Canvas* root = nullptr;
        for (Transform* a = top->transform()->parent(); a; a = a->parent())
            if (auto* c = a->gameObject()->GetComponent<Canvas>()) {
                // The first canvas met is kept as the nearest, while root is overwritten until the
                // walk ends. With canvases on Holder and Grand, nearest is Holder's and root is
                // Grand's; with none, both stay null.
                nearest = nearest ? nearest : c;
                root = c;
            }
        bool rays = true;
        // Starts at the nearest canvas's own object, so a raycaster below it has no say. One
        // disabled raycaster there or higher up is enough for false; without a canvas the loop
        // does not run and rays stays true.
        for (Transform* a = nearest ? nearest->transform() : nullptr; a; a = a->parent())
            if (auto* r = a->gameObject()->GetComponent<GraphicRaycaster>(); r && !r->enabled())
                rays = false;
        const RectTransform::Placement& placed = top->Placed();
        EXPECT_EQ(placed.canvas, nearest);
        EXPECT_EQ(placed.rootCanvas, root);
        EXPECT_EQ(placed.raysAllowed, rays);
        EXPECT_EQ(placed.effect, CanvasGroup::Resolve(top->gameObject()));
    }
};

TEST_P(ChainTopTest, ReadsWhatLiesAboveItAsLookupsFindIt) {
    const AboveCase& c = GetParam();
    GameObject* grand = GameObject::Create("Grand");
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(grand->transform(), false);
    GameObject* top = GameObject::Create("Top");
    auto* rt = top->AddComponent<RectTransform>();
    top->transform()->SetParent(holder->transform(), false);
    c.setup(grand, holder);
    // Lets a frame pass, so that the first check reads a settled chain.
    Frames(1);
    {
        SCOPED_TRACE("before");
        ExpectAsLookedUp(rt);
    }
    c.change(grand, holder);
    {
        SCOPED_TRACE("right after");
        // No frame has run since the change, so a placement kept from the check before would fail
        // here.
        ExpectAsLookedUp(rt);
    }
    // Checks again after a frame, for changes that take full effect later than the call that asked
    // for them.
    Frames(1);
    SCOPED_TRACE("the next frame");
    ExpectAsLookedUp(rt);
}

INSTANTIATE_TEST_SUITE_P(
    Above, ChainTopTest,
    ::testing::Values(
        AboveCase{
            "GroupsMultiply",
            [](GameObject* grand, GameObject* holder) {
                auto* g = grand->AddComponent<CanvasGroup>();
                g->SetAlpha(0.5f);
                g->SetInteractable(false);
                holder->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
            },
            [](GameObject*, GameObject* holder) { holder->GetComponent<CanvasGroup>()->SetAlpha(0.25f); }},
        AboveCase{"AGroupIgnoringItsParentsStopsTheWalk",
                  [](GameObject* grand, GameObject* holder) {
                      grand->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                      auto* g = holder->AddComponent<CanvasGroup>();
                      g->SetAlpha(0.8f);
                      // Cuts Holder off from Grand's group at first. The change lifts this, so
                      // Grand's blocksRaycasts setting has to come into reach.
                      g->SetIgnoreParentGroups(true);
                  },
                  [](GameObject*, GameObject* holder) {
                      holder->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(false);
                  }},
        AboveCase{
            "ADisabledGroupCountsNot",
            [](GameObject* grand, GameObject*) { grand->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
            [](GameObject* grand, GameObject*) { grand->GetComponent<CanvasGroup>()->SetEnabled(false); }},
        AboveCase{"ARaycasterOffAtTheNearestCanvas",
                  [](GameObject* grand, GameObject*) {
                      grand->AddComponent<Canvas>();
                      // On the same object as the canvas, where the walk for raycasters begins, so
                      // disabling it turns raysAllowed from true to false.
                      grand->AddComponent<GraphicRaycaster>();
                  },
                  [](GameObject* grand, GameObject*) {
                      grand->GetComponent<GraphicRaycaster>()->SetEnabled(false);
                  }},
        AboveCase{"ARaycasterOffBelowTheNearestCanvasCountsNot",
                  [](GameObject* grand, GameObject* holder) {
                      grand->AddComponent<Canvas>();
                      // One level below the canvas on Grand, so disabling it must leave
                      // raysAllowed true.
                      holder->AddComponent<GraphicRaycaster>();
                  },
                  [](GameObject*, GameObject* holder) {
                      holder->GetComponent<GraphicRaycaster>()->SetEnabled(false);
                  }},
        AboveCase{"AGroupOnItsWayOut",
                  [](GameObject* grand, GameObject*) { grand->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
                  [](GameObject* grand, GameObject*) { Destroy(grand->GetComponent<CanvasGroup>()); }},
        AboveCase{"AHolderMovedUnderAnotherObject",
                  [](GameObject* grand, GameObject*) { grand->AddComponent<CanvasGroup>()->SetAlpha(0.5f); },
                  [](GameObject*, GameObject* holder) {
                      GameObject* other = GameObject::Create("Other");
                      other->AddComponent<Canvas>();
                      // Moves the plain object between, not the top itself. The top loses Grand's
                      // group and gains Other's canvas, though its own parent is the same as
                      // before.
                      holder->transform()->SetParent(other->transform(), false);
                  }},
        AboveCase{"TheNearestAndTheTopmostCanvas",
                  [](GameObject* grand, GameObject*) { grand->AddComponent<Canvas>(); },
                  [](GameObject*, GameObject* holder) { holder->AddComponent<Canvas>(); }}),
    [](const ::testing::TestParamInfo<AboveCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace brisal::test
