// Layout rectangles: anchors, pivots and sizes down from a screen-space canvas, scaling, and the
// Transform following the layout.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(bar->rect(), Rect(-470, 0, 940, 40));
    auto c = bar->GetWorldCorners();
    EXPECT_EQ(c[0], Vector3(20, 20, 0));
    EXPECT_EQ(c[2], Vector3(1900, 100, 0));
    auto icon = Find("Hud/Bar/Icon")->GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(icon[0], Vector3(1840, 30, 0));
    EXPECT_EQ(icon[2], Vector3(1900, 90, 0));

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
    EXPECT_EQ(rt->WorldCenter(), Vector3(1010, 640, 0));
    play->SetPosition(Vector3(1110, 600, 0));
    rt->SyncLayout();
    EXPECT_EQ(rt->anchoredPosition, Vector2(150, 60)) << "moving the Transform moves the anchored position";

    rt->SetOffsetMin(Vector2(0, 0));
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 80);
    EXPECT_FLOAT_EQ(rt->rect().width, 80.0f);
}

} // namespace
} // namespace brisal::test
