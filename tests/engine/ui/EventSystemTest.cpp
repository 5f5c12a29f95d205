// The event system: clicks from a scripted pointer, hover events bound in data, what the pointer
// is over, canvas groups gating clicks and rays, draw order, and keyboard navigation.

#include "tests/engine/ui/UiTestScene.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace brisal::test {
namespace {

// Drives the UI event system over a menu of Play, Options and Quit buttons and reads the outcome
// from a probe component that counts the calls it gets. Pointer, touch and key input takes effect
// when Frames advances, while RaycastAll answers at once for the point it is given. The
// world-space tests work out for themselves where the camera shows a sign and compare that with
// the hits. A test that makes a new engine must build the menu again and look its objects up anew.
constexpr Vector2 kPlay{960, 640};
// Screen points are in pixels with y growing upwards. This is the exact centre of a 1920 by 1080
// screen, and kPlay lies 100 px above it.
constexpr Vector2 kOptions{960, 540};
constexpr Vector2 kNowhere{960, 300};

class EventSystemTest : public UiTest {
protected:
    // The fatal check stops a test before its body when the menu did not load cleanly, and it
    // means that later error counts start from zero.
    void SetUp() override {
        UiTest::SetUp();
        Build(MenuScene());
        probe_ = Find("Menu")->GetComponent<UiProbe>();
        ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    }
    // The result of Find is used unchecked, so the path must name an existing object.
    Button* ButtonAt(const char* path) { return Find(path)->GetComponent<Button>(); }
    // Belongs to the menu built in SetUp. A test that calls MakeEngine again has to fetch its own
    // probe from the new scene.
    UiProbe* probe_ = nullptr;
};

TEST_F(EventSystemTest, AScriptedPointerClicksAButtonAndFiresItsHoverTriggers) {
    // The script's frame numbers count from the start of the test, and the Frames calls below stop
    // after frames 2, 3, 4, 8 and 13. Changing one of those calls shifts every later check against
    // the script.
    In().PlayScript(InputScript::Parse("f2 mouse move 960 640\n"
                                       "f3 mouse down 0\n"
                                       "f4 mouse up 0\n"
                                       "f6 mouse down 0\n"
                                       "f7 mouse move 960 300\n" // dragged off before release
                                       "f8 mouse up 0\n"
                                       "f11 mouse down 0\n"
                                       "f12 mouse move 960 640\n" // pressed outside, released on it
                                       "f13 mouse up 0\n"));
    Frames(2);
    EXPECT_EQ(probe_->hovers, 1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    Frames(1);
    EXPECT_EQ(probe_->plays, 0) << "a click needs the release";
    // Selection happens on the press in frame 3, one frame before the release makes it a click.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), Find("Menu/Panel/Play"));
    Frames(1);
    EXPECT_EQ(probe_->plays, 1);

    // Covers frames 5 to 8: Play is pressed in frame 6, left in frame 7, and the button is
    // released outside it, which gives one leave and no second click.
    Frames(4);
    EXPECT_EQ(probe_->plays, 1);
    EXPECT_EQ(probe_->leaves, 1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), Find("Menu/Panel/Play"))
        << "releasing elsewhere keeps the selection";

    // Covers frames 9 to 13: the press in frame 11 hits nothing and clears the selection. The move
    // onto Play in frame 12 is the second hover, and the release there is no click, because the
    // press did not begin on Play.
    Frames(5);
    EXPECT_EQ(probe_->plays, 1);
    EXPECT_EQ(probe_->hovers, 2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr)
        << "a press on nothing clears the selection";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(EventSystemTest, CanvasGroupsGateClicksAndRays) {
    struct Case {
        const char* what;
        bool interactable;
        bool blocksRaycasts;
        float alpha;
        bool childIgnoresParents;
        bool clicked;
        bool over;
    };
    // Alpha has no part in picking: the transparent group is clicked like the open one. The third
    // case stays interactable yet gets no click, because the ray never reaches the button.
    const Case cases[] = {
        {"an open group", true, true, 1, false, true, true},
        {"not interactable: the pointer is over it but the click does nothing", false, true, 1, false, false,
         true},
        {"not blocking: rays pass through", true, false, 1, false, false, false},
        {"transparent but blocking still takes the pointer", true, true, 0, false, true, true},
        {"a child group ignoring its parents escapes them", false, false, 1, true, true, true},
    };
    for (const Case& c : cases) {
        // A new engine for each case resets the group's settings and the probe's counts. The probe
        // is therefore looked up again below instead of using probe_.
        MakeEngine({});
        Build(MenuScene());
        auto* group = Find("Menu/Panel")->GetComponent<CanvasGroup>();
        group->SetInteractable(c.interactable);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetAlpha(c.alpha);
        if (c.childIgnoresParents)
            Find("Menu/Panel/Play")->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
        Click(kPlay);
        auto* probe = Find("Menu")->GetComponent<UiProbe>();
        EXPECT_EQ(probe->plays, c.clicked ? 1 : 0) << c.what;
        EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.over) << c.what;
        // Only the interactable flag, or escaping the parents, decides this; blocksRaycasts does
        // not enter into it.
        EXPECT_EQ(Find("Menu/Panel/Play")->GetComponent<Button>()->IsInteractable(),
                  c.interactable || c.childIgnoresParents)
            << c.what;
    }
}

TEST_F(EventSystemTest, CanvasGroupAlphaIsClampedFromCodeAndData) {
    auto* group = Find("Menu/Panel")->GetComponent<CanvasGroup>();
    // NaN is listed because a clamp made of plain comparisons lets it through, both comparisons
    // with it being false. It has to become 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.5f, 1.0f}, {NAN, 0.0f}};
    for (auto [in, out] : cases) {
        group->SetAlpha(in);
        EXPECT_EQ(group->alpha(), out) << in;
    }
    auto roots = Build(nlohmann::json::parse(
        R"([{"name": "Fade", "components": [{"type": "CanvasGroup", "alpha": 3, "interactable": false}]}])"));
    EXPECT_EQ(roots[0]->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FALSE(roots[0]->GetComponent<CanvasGroup>()->interactable);

    // Nested groups multiply into what a graphic draws.
    group->SetAlpha(0.5f);
    // The panel's 0.5 times the button's own 0.5 gives 0.25.
    Find("Menu/Panel/Play")->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(Find("Menu/Panel/Play")->GetComponent<Image>()->DrawnColor().a, 0.25f);
}

TEST_F(EventSystemTest, TheTopmostGraphicTakesThePointer) {
    // A later sibling is drawn over an earlier one; a canvas of higher order over both.
    auto roots = Build(nlohmann::json::parse(R"([
      {"name": "Popup", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 5}],
       "children": [{"name": "Cover", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [50, 50]}, {"type": "Image"}]}]}])"));
    auto overRoots = Build(nlohmann::json::array({ButtonNode("Over", 100)}));
    // Moving the button under the panel makes it the last sibling, after Play. It has the same
    // offset of 100, so the two lie over each other and only the draw order decides between them.
    overRoots[0]->transform()->SetParent(Find("Menu/Panel")->transform(), false);
    int overClicks = 0;
    // The listener writes to a local of this test by reference, so the button must not be clicked
    // after the test returns.
    overRoots[0]->GetComponent<Button>()->onClick.AddListener([&] { ++overClicks; });
    log_.Clear(); // its binding to Menu was made in another file and reported there

    // Hits come front to back: the canvas with sorting order 5 first, then the later sibling, then
    // the earlier one.
    auto hits = EventSystem::current()->RaycastAll(kPlay);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.Get(), Find("Popup/Cover"));
    EXPECT_EQ(hits[1].gameObject.Get(), Find("Menu/Panel/Over"));
    EXPECT_EQ(hits[2].gameObject.Get(), Find("Menu/Panel/Play"));

    // The cover is 50 px wide and reaches 25 px to each side of its middle, so a point 60 px to
    // the right is clear of it.
    Click(kPlay + Vector2(60, 0)); // beside the cover, still on both buttons
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(probe_->plays, 0);
    EXPECT_EQ(probe_->hovers, 0) << "the button below is not entered";

    // With the popup's canvas disabled and the upper button's image no longer a ray target, Play
    // is the only thing left under the pointer.
    Find("Popup")->GetComponent<Canvas>()->SetEnabled(false);
    Find("Menu/Panel/Over")->GetComponent<Image>()->SetRaycastTarget(false);
    Click(kPlay);
    EXPECT_EQ(probe_->plays, 1);
}

TEST_F(EventSystemTest, AFingerTapClicksAndIsOverTheUiFromItsFirstFrame) {
    // The touch is set before the frame runs, so that single frame has to place the finger, enter
    // the button and press it.
    In().SetTouch(4, TouchPhase::Began, kPlay);
    Frames(1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(5)) << "no such finger";
    EXPECT_EQ(probe_->hovers, 1);
    // The release on the same object gives the click and the leave in one frame; one frame later
    // the finger is no longer over anything.
    In().SetTouch(4, TouchPhase::Ended, kPlay);
    Frames(1);
    EXPECT_EQ(probe_->plays, 1);
    EXPECT_EQ(probe_->leaves, 1) << "a lifted finger leaves what it was over";
    Frames(1);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(4));
}

TEST_F(EventSystemTest, AnAlphaThresholdLetsTransparentPartsPassThrough) {
    // The sprite is clear on its left half and opaque on its right half.
    auto texture = std::make_shared<Texture2D>(2, 1);
    // With clamping, a sample at an outer edge cannot blend in the texel of the opposite edge, so
    // the clear half stays clear right to its border.
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->SetPixel(0, 0, Color(1, 1, 1, 0));
    texture->SetPixel(1, 0, Color(1, 1, 1, 1));
    auto* image = Find("Menu/Panel/Play")->GetComponent<Image>();
    image->SetSprite(Sprite::Create(texture));
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    auto over = [&](Vector2 p) { return !EventSystem::current()->RaycastAll(p).empty(); };
    // The button is centred at x 960, so 870 and 1050 lie 90 px to either side of the line between
    // the clear and the opaque half.
    EXPECT_FALSE(over(Vector2(870, 640)));
    EXPECT_TRUE(over(Vector2(1050, 640)));
    // The opaque texel's 1 times 0.4 is 0.4, below the threshold of 0.5, so even the right half
    // lets the pointer through.
    SetAlpha(image, 0.4f); // the drawn alpha counts too
    EXPECT_FALSE(over(Vector2(1050, 640)));
}

TEST_F(EventSystemTest, AWorldSpaceCanvasIsHitThroughTheMainCamera) {
    Build(nlohmann::json::parse(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Sign", "position": [0, 0, 10], "components": [
          {"type": "RectTransform", "sizeDelta": [2, 2]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
       "children": [{"name": "Face", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    // 60 px above the centre: on the sign (about 93 px each way), between the menu's buttons.
    const Vector2 onSign(960, 600);
    auto hits = EventSystem::current()->RaycastAll(onSign);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), Find("Sign/Face"));
    // The distance is in world units from the camera, not in pixels.
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-3f);
    EXPECT_TRUE(EventSystem::current()->RaycastAll(Vector2(100, 100)).empty());
    // A point behind the camera still yields screen coordinates when projected, so the depth has
    // to be tested, not only the pixel.
    Find("Sign")->transform()->SetPosition(Vector3(0, 0, -10));
    EXPECT_TRUE(EventSystem::current()->RaycastAll(onSign).empty()) << "behind the camera";
}

// A turned sign seen in perspective and straight on: the pointer hits it exactly where its corners,
// projected, enclose the pointer, up to the pixel next to each edge.
TEST_F(EventSystemTest, ATurnedWorldSpaceSignIsHitWhereItsProjectedCornersEncloseThePointer) {
    Build(nlohmann::json::parse(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Sign", "position": [0.5, -0.3, 6], "components": [
          {"type": "RectTransform", "sizeDelta": [2, 1.5]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
       "children": [{"name": "Face", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    struct Pose {
        const char* name;
        Vector3 position, angles;
        bool orthographic;
        // The hits a pose must at least give. Without it a sign that was missed everywhere, by the
        // cast and by the corner test alike, would pass.
        int fewestHits;
    };
    const Pose poses[] = {
        {"turned, in perspective", {0.5f, -0.3f, 6}, {20, 35, 10}, false, 100},
        {"turned, straight on", {0.5f, -0.3f, 6}, {20, 35, 10}, true, 100},
        // Seen at a slant beside the middle of the view, whose ray runs along the sign's plane.
        {"side on", {-1.5f, 0, 8}, {0, 90, 0}, false, 20},
    };
    auto* camera = Find("Cam")->GetComponent<Camera>();
    auto* face = Find("Sign/Face")->GetComponent<RectTransform>();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        Find("Sign")->transform()->SetPosition(pose.position);
        Find("Sign")->transform()->SetEulerAngles(pose.angles);
        camera->orthographic = pose.orthographic;
        camera->orthographicSize = 2.0f;
        // Read after the sign has moved. The projected corners also give the pixel box around
        // which the grid of points is laid.
        auto corners = face->GetWorldCorners();
        std::array<Vector2, 4> quad;
        Vector2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
        for (size_t k = 0; k < 4; ++k) {
            quad[k] = Vector2(camera->WorldToScreenPoint(corners[k]));
            low = glm::min(low, quad[k]);
            high = glm::max(high, quad[k]);
        }
        // The point is inside when it lies on the same side of all four edges, whichever way round
        // the projected corners run. For a square from (0, 0) to (10, 10), the point (5, 5) gives
        // 50 at each edge. The point (15, 5) gives 50 at the first edge and -50 at the second, so
        // it is outside. A cross product of exactly 0 counts as negative.
        auto inside = [&](Vector2 p) {
            int sign = 0;
            for (size_t i = 0; i < 4; ++i) {
                Vector2 a = quad[i], b = quad[(i + 1) % 4];
                float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                int s = cross > 0 ? 1 : -1;
                if (sign != 0 && s != sign)
                    return false;
                sign = s;
            }
            return true;
        };
        // Looks through the whole list and not just at the first hit, since a menu button can be
        // in front of the sign.
        auto hitAt = [&](Vector2 p) {
            for (const RaycastResult& r : EventSystem::current()->RaycastAll(p))
                if (r.gameObject.Get() == face->gameObject()) // the menu lies over it too
                    return true;
            return false;
        };
        int hits = 0, misses = 0;
        // The grid starts and ends 12 px beyond the box, in steps of 3 px, so points on both sides
        // of each edge are tried.
        for (float y = std::floor(low.y) - 12.0f; y <= high.y + 12.0f; y += 3.0f)
            for (float x = std::floor(low.x) - 12.0f; x <= high.x + 12.0f; x += 3.0f) {
                bool hit = hitAt(Vector2(x, y));
                ASSERT_EQ(hit, inside(Vector2(x, y))) << x << ", " << y;
                (hit ? hits : misses) += 1;
            }
        EXPECT_GT(hits, pose.fewestHits);
        EXPECT_GT(misses, 100);
        // The grid need not land on the exact middle of the screen, which is the ray parallel to
        // the sign in the side-on pose, so that point is tried on its own.
        EXPECT_EQ(hitAt(Vector2(960, 540)), inside(Vector2(960, 540)));
    }
    // Swung round to reach behind the camera: not hit anywhere, as a corner cannot be projected.
    camera->orthographic = false;
    // At distance 1, turned by 80 degrees and made 8 wide, the sign reaches about 3.9 units to
    // each side in depth, so roughly from z -2.9 to z 4.9, with the camera at 0.
    Find("Sign")->transform()->SetPosition(Vector3(0, 0, 1));
    Find("Sign")->transform()->SetEulerAngles(Vector3(0, 80, 0));
    Find("Sign")->GetComponent<RectTransform>()->SetSizeDelta(Vector2(8, 1.5f));
    for (float y = 0.0f; y <= 1080.0f; y += 40.0f)
        for (float x = 0.0f; x <= 1920.0f; x += 40.0f)
            for (const RaycastResult& r : EventSystem::current()->RaycastAll(Vector2(x, y)))
                ASSERT_NE(r.gameObject.Get(), face->gameObject()) << x << ", " << y;
}

// A cast repeated at the same point while only the camera moves tests the world-space graphics
// again, passing over those the new line clearly misses: swept past a turned sign in small steps,
// the pointer hits it exactly at the camera places where its projected corners enclose the pointer.
TEST_F(EventSystemTest, AStillPointerHitsATurnedSignExactlyWhileTheCameraSweepsPastIt) {
    Build(nlohmann::json::parse(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Sign", "position": [0.5, -0.3, 6], "rotation": [20, 35, 10], "components": [
          {"type": "RectTransform", "sizeDelta": [2, 1.5]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
       "children": [{"name": "Face", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    auto* camera = Find("Cam")->GetComponent<Camera>();
    auto* face = Find("Sign/Face")->GetComponent<RectTransform>();
    const Vector2 p(700, 300); // off the menu's buttons
    // Taken once, because the sign stays where it is. Only the projection of these corners changes
    // as the camera moves.
    auto corners = face->GetWorldCorners();
    // Projects the corners anew at each call with the camera where it is now, then applies the
    // same edge test as above: one sign for all four edges means inside.
    auto inside = [&] {
        int sign = 0;
        for (size_t i = 0; i < 4; ++i) {
            Vector2 a(camera->WorldToScreenPoint(corners[i])), b(camera->WorldToScreenPoint(corners[(i + 1) % 4]));
            // The pixel of a corner on or behind the camera's plane says nothing about where the
            // corner appears, so such a sign counts as not hit.
            if (camera->WorldToScreenPoint(corners[i]).z <= 0.0f)
                return false;
            float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
        }
        return true;
    };
    auto hit = [&] {
        for (const RaycastResult& r : EventSystem::current()->RaycastAll(p))
            if (r.gameObject.Get() == face->gameObject())
                return true;
        return false;
    };
    int hits = 0, misses = 0;
    // 17 rows of about 400 camera places each. A step of 0.02 is small, so the sweep passes
    // closely over both sides of the sign's edges.
    for (float y = -2.0f; y <= 2.0f; y += 0.25f)
        for (float x = -3.0f; x <= 5.0f; x += 0.02f) {
            camera->transform()->SetPosition(Vector3(x, y, 0.0f));
            // No frame runs between the casts, so a result kept from the last camera place has to
            // be noticed as stale by the cast itself.
            bool got = hit();
            ASSERT_EQ(got, inside()) << x << ", " << y;
            (got ? hits : misses) += 1;
        }
    // Both counts must be large, or the agreement above could come from a sweep that stayed wholly
    // on or wholly off the sign.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

TEST_F(EventSystemTest, AWorldSpaceCanvasCarriedByAPlainObjectFollowsItAtTheNextFrame) {
    // The holder is outside every UI tree: its moves are not counted by the layout, which must
    // still see them when it skips the walk over an unchanged UI.
    Build(nlohmann::json::parse(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Holder", "position": [0, 0, 10], "children": [
        {"name": "Sign", "components": [
          {"type": "RectTransform", "sizeDelta": [2, 2]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
         "children": [{"name": "Face", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image"}]}]}]}])"));
    ASSERT_EQ(log_.Count(LogLevel::Error), 0);
    const Vector2 onSign(960, 600);
    In().SetMousePosition(onSign);
    // Several frames with nothing changing let the layout and the pointer settle, so the holder's
    // move comes after frames in which there was nothing to update.
    Frames(3);
    EventSystem& es = *EventSystem::current();
    // The id -1 is the mouse pointer.
    EXPECT_EQ(es.Processor().Pointer(-1)->pointerCurrentRaycast.gameObject.Get(), Find("Holder/Sign/Face"));
    Find("Holder")->transform()->SetPosition(Vector3(5, 0, 10));
    Frames(1);
    EXPECT_EQ(es.Processor().Pointer(-1)->pointerCurrentRaycast.gameObject.Get(), nullptr);
    auto corners = Find("Holder/Sign/Face")->GetComponent<RectTransform>()->GetWorldCorners();
    // The holder is now at x 5 and the sign is 2 wide, so its left and right edges lie at 4 and 6.
    EXPECT_NEAR(corners[0].x, 4.0f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 6.0f, 1e-4f);
}

// The still pointer's cast over a world-space canvas is kept across frames: it must be dropped
// when anything the projection reads changes, though no rectangle did. A cast repeated at a point
// where a screen-space button lies over the sign keeps the button, in front, and finds the sign
// where the camera now shows it.
TEST_F(EventSystemTest, AStillPointerOverAWorldSpaceCanvasSeesItsCameraChange) {
    struct Change {
        const char* name;
        std::function<void(GameObject& cam)> apply;
        bool signAtCentre; // the sign still covers the middle of the screen after the change
    };
    // At a field of view of 120 degrees the sign shrinks to about 31 px each way: it still covers
    // the centre but no longer the point 60 px above it. Halving the viewport's width moves the
    // middle of the view to x 480, which takes the sign away from both points. Moving the camera
    // by 5 units shifts the sign several hundred pixels.
    const std::vector<Change> changes = {
        {"the camera moves", [](GameObject& cam) { cam.transform()->SetPosition(Vector3(5, 0, 0)); }, false},
        {"the camera turns", [](GameObject& cam) { cam.transform()->SetEulerAngles(Vector3(0, 30, 0)); },
         false},
        {"the view widens", [](GameObject& cam) { cam.GetComponent<Camera>()->fieldOfView = 120.0f; }, true},
        {"the viewport shrinks", [](GameObject& cam) { cam.GetComponent<Camera>()->rect.width = 0.5f; },
         false},
        {"the main camera is gone", [](GameObject& cam) { cam.SetActive(false); }, false},
        {"no camera is main", [](GameObject& cam) { cam.SetTag("Untagged"); }, false},
    };
    const Vector2 onSign(960, 600);
    // Comparing names makes a mismatch readable, and a hit whose object has been destroyed shows
    // as "?" instead of being followed.
    auto names = [](const std::vector<RaycastResult>& hits) {
        std::vector<std::string> out;
        for (const RaycastResult& h : hits)
            out.push_back(h.gameObject ? h.gameObject->name() : "?");
        return out;
    };
    using Names = std::vector<std::string>;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> roots = Build(nlohmann::json::parse(R"([
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Sign", "position": [0, 0, 10], "components": [
              {"type": "RectTransform", "sizeDelta": [2, 2]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
           "children": [{"name": "Face", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Image"}]}]}])"));
        ASSERT_EQ(roots.size(), 2u);
        In().SetMousePosition(onSign);
        // Let the still pointer's cast be repeated over a few unchanged frames, so that there is a
        // kept result which the change must put out of use.
        Frames(3);
        EventSystem& es = *EventSystem::current();
        GameObject* face = Find("Sign/Face");
        ASSERT_EQ(es.Processor().Pointer(-1)->pointerCurrentRaycast.gameObject.Get(), face);
        ASSERT_TRUE(es.IsPointerOverGameObject());
        // This is the centre of the screen, where the sign lies behind the Options button. The
        // cast also leaves a result for this very point, which the next one must not reuse for the
        // sign.
        EXPECT_EQ(names(es.RaycastAll(kOptions)), (Names{"Options", "Face"}));

        c.apply(*roots[0]);
        // Asked again before any frame has run: the button stays, while the sign is found only if
        // the changed camera still shows it there.
        EXPECT_EQ(names(es.RaycastAll(kOptions)),
                  c.signAtCentre ? (Names{"Options", "Face"}) : Names{"Options"});
        EXPECT_TRUE(es.RaycastAll(onSign).empty()) << "a cast right after the change";
        Frames(1);
        EXPECT_EQ(es.Processor().Pointer(-1)->pointerCurrentRaycast.gameObject.Get(), nullptr);
        EXPECT_FALSE(es.IsPointerOverGameObject());

        // Remove this camera and sign and let a frame pass before the next case builds its own.
        // Otherwise two objects would carry the MainCamera tag and Find could return the old sign.
        for (GameObject* r : roots)
            Destroy(r);
        Frames(1);
    }
}

TEST_F(EventSystemTest, ArrowKeysNavigateWithRepeatAndSubmitPresses) {
    EventSystem& es = *EventSystem::current();
    Button* play = ButtonAt("Menu/Panel/Play");
    Button* options = ButtonAt("Menu/Panel/Options");
    Button* quit = ButtonAt("Menu/Panel/Quit");
    // The neighbours come from where the buttons lie: they form one column, so there is nothing to
    // the left.
    EXPECT_EQ(play->FindSelectableOnDown(), options);
    EXPECT_EQ(options->FindSelectableOnUp(), play);
    EXPECT_EQ(options->FindSelectableOnLeft(), nullptr);

    // Navigation starts from the selected object, so one has to be selected before the first arrow
    // key.
    play->Select();
    In().PressKey(KeyCode::DownArrow);
    Frames(1);
    EXPECT_EQ(es.currentSelectedGameObject(), options->gameObject());
    EXPECT_EQ(options->currentSelectionState(), SelectionState::Selected);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);
    // With the frame above, the key has been held for 26 frames without a second step. The first
    // repeat has to come by frame 36, after the ten frames below.
    Frames(25);
    EXPECT_EQ(es.currentSelectedGameObject(), options->gameObject())
        << "a held key waits for the repeat delay";
    Frames(10);
    EXPECT_EQ(es.currentSelectedGameObject(), quit->gameObject());
    In().ReleaseKey(KeyCode::DownArrow);
    Frames(10); // past the repeat interval, so the next key acts at once

    // Explicit neighbours win over geometry; automatic search skips what cannot be used.
    quit->navigation.mode = NavigationMode::Explicit;
    // By position, the button above Quit is Options; the explicit neighbour sends the selection to
    // Play instead.
    quit->navigation.selectOnUp = play;
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(es.currentSelectedGameObject(), play->gameObject());
    // The disabled state shows at once, without a frame, and the search down from Play passes over
    // Options to Quit.
    options->SetInteractable(false);
    EXPECT_EQ(play->FindSelectableOnDown(), quit);
    EXPECT_EQ(options->currentSelectionState(), SelectionState::Disabled);

    // Play is still the selected object, so the submit key goes to it.
    Tap(KeyCode::Return);
    EXPECT_EQ(probe_->plays, 1);
    play->SetInteractable(false);
    Tap(KeyCode::Return);
    EXPECT_EQ(probe_->plays, 1) << "a non-interactable button ignores submit";
}

TEST_F(EventSystemTest, TheFirstSelectedObjectIsSelectedAtTheFirstFrame) {
    MakeEngine({});
    auto scene = MenuScene();
    // Relies on the layout of MenuScene: the first component of its first object is the one that
    // reads this field. Indexing JSON in this way adds the key if it is not there yet.
    scene[0]["components"][0]["firstSelectedGameObject"] = "Menu/Panel/Quit";
    Build(scene);
    Frames(1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), Find("Menu/Panel/Quit"));
    // The controller's stick and face button navigate the same way.
    In().SetStick(true, Vector2(0, 1));
    Frames(1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), Find("Menu/Panel/Options"));
    // Centre the stick first, so that the next frame handles only the button and does not move the
    // selection again.
    In().SetStick(true, Vector2(0, 0));
    In().PressKey(KeyCode::JoystickButton0);
    Frames(1);
    // Read from the new engine's menu, as probe_ still refers to the one built in SetUp.
    EXPECT_EQ(Find("Menu")->GetComponent<UiProbe>()->plays, 1);
}

} // namespace
} // namespace brisal::test
