// Camera projection and the conversions between world, viewport and screen points.

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component. A miss is recorded without ending the
// test, so one failure can report all three axes, and `what` tells which of the callers' checks it
// came from.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public brisal::test::EngineTest {
protected:
    // Tag and pose are set before the camera is added, so the component starts out on a finished
    // object. The default tag makes it a candidate for Camera::main(); pass another one to keep it
    // out.
    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const char* tag = "MainCamera") {
        GameObject* g = GameObject::Create("Camera");
        g->SetTag(tag);
        g->transform()->SetPosition(position);
        g->transform()->SetEulerAngles(euler);
        return g->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, PointsStraightAheadLandInTheMiddleAtTheirDistance) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f, "viewport");
    // The middle of the default 1920 x 1080 screen is (960, 540). Pixel values are far larger than
    // viewport ones, hence the looser tolerance.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f, "screen");

    // The top edge of a 60 degree view at distance 10 is 10 * tan(30) up; the right edge is aspect times
    // that.
    const float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    ExpectNear(cam->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10}, 1e-4f, "top edge");
    // With top at about 5.774, the right edge lies at 5.774 * 16 / 9, about 10.264.
    ExpectNear(cam->WorldToViewportPoint({top * 16.0f / 9.0f, 0, 10}), {1.0f, 0.5f, 10}, 1e-4f, "right edge");
    // Behind the camera the distance is negative.
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, ConversionsRoundTripForManyCameras) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        bool orthographic;
        float fov;
        ViewportRect rect;
    };
    // Each row varies what a conversion has to undo: the pose, the roll, the opening angle, the
    // projection kind or the part of the screen drawn to. Empty braces leave the rect at its
    // defaults.
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, false, 60, {}},
        {"moved and turned", {3, 2, -7}, {20, 135, 0}, false, 45, {}},
        {"rolled", {-1, 5, 2}, {-30, -60, 15}, false, 90, {}},
        {"narrow view", {0, 1, 0}, {5, 10, 0}, false, 10, {}},
        {"orthographic", {2, 8, -3}, {60, 30, 0}, true, 60, {}},
        {"split screen", {0, 0, 0}, {0, 45, 0}, false, 60, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
    // Not all of these are inside every view. With the 10 degree view, half the height at distance
    // 40 is about 3.5, so y = 7 lands near 1.5 in the viewport: conversions must not clamp to the
    // 0..1 range.
    const Vector3 points[] = {{0, 0, 10}, {4, -3, 12}, {-20, 7, 40}, {0.5f, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->orthographic = c.orthographic;
        cam->fieldOfView = c.fov;
        cam->rect = c.rect;
        for (const Vector3& local : points) {
            // Points given in camera space, so every one is in front of its camera.
            const Vector3 world = cam->transform()->TransformPoint(local);
            SCOPED_TRACE(c.name);
            // The z of a viewport or screen point carries the depth, and without it the way back
            // could not tell points on the same ray apart.
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world, 1e-3f,
                       "via viewport");
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f, "via screen");
            // Depth is measured along the view direction, not as the straight line to the point:
            // {4, -3, 12} is 13 units away but must give 12.
            EXPECT_NEAR(cam->WorldToViewportPoint(world).z, local.z, 1e-3f)
                << "depth is the distance in front";

            // The ray through a point's screen position passes through the point.
            const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
            const Vector3 toPoint = world - ray.origin;
            // Normalizing makes the dot product a length in world units, the distance along the
            // ray to its point nearest to `world`. If the ray passes through `world`, that nearest
            // point is `world` itself.
            const float along = glm::dot(toPoint, glm::normalize(ray.direction));
            ExpectNear(ray.GetPoint(along), world, 1e-3f, "ray");
        }
        // Each case's camera goes before the next one is made, so they do not pile up.
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRayStartsOnTheNearPlaneAndLooksForward) {
    Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0}); // looking along +X
    cam->nearClipPlane = 0.5f;
    const Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    // The camera stands at x = 1 and the near plane is 0.5 further along +X, which gives 1.5.
    ExpectNear(ray.origin, {1.5f, 2, 3}, 1e-4f, "origin");
    ExpectNear(ray.direction, {1, 0, 0}, 1e-4f, "direction");

    cam->orthographic = true;
    cam->orthographicSize = 2;
    const Ray corner = cam->ViewportPointToRay({1, 1, 0});
    ExpectNear(corner.direction, {1, 0, 0}, 1e-4f, "orthographic rays are parallel");
    EXPECT_NEAR(corner.origin.y, 4.0f, 1e-4f); // half height 2 above the centre
}

// Goes through the sources of the aspect in rising order of precedence: the screen, then a target
// texture, then a fixed value. The same camera is asked after each change, so an answer held over
// from before would fail.
TEST_F(CameraTest, AspectFollowsTheScreenOrTargetUnlessFixed) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
    Screen::SetResolution(800, 800, FullScreenMode::Windowed);
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-5f);
    EXPECT_EQ(cam->pixelWidth(), 800);

    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
    // Half of the target's 256 pixels. Had the screen still counted, the middle would be at 400.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 128.0f, 1e-3f);

    cam->SetAspect(1.5f);
    EXPECT_NEAR(cam->aspect(), 1.5f, 1e-5f);
    // Giving up the fixed value goes back to the target's 2, not to the screen's 1.
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
}

// The camera keeps its matrices between conversions; each input they come from must show at the
// next conversion. After every change it answers as a camera made afresh with the same settings.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfTheirInputs) {
    // With a parent, the camera's world pose can change while its own local values stay the same.
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->transform()->SetParent(rig->transform());
    cam->farClipPlane = 200.0f;
    // Mirrors what was last given to SetAspect, with 0 for none. aspect() alone cannot say whether
    // its value is fixed or followed, and fixing it on the fresh camera every time would hide a
    // failure to follow.
    float fixedAspect = 0.0f;
    auto compare = [&](const char* what) {
        GameObject* g = GameObject::Create("Fresh");
        // The fresh camera has no parent, so it takes the world pose that the rig and the local
        // values add up to.
        g->transform()->SetPositionAndRotation(cam->transform()->position(), cam->transform()->rotation());
        auto* fresh = g->AddComponent<Camera>();
        fresh->fieldOfView = cam->fieldOfView;
        fresh->nearClipPlane = cam->nearClipPlane;
        fresh->farClipPlane = cam->farClipPlane;
        fresh->orthographic = cam->orthographic;
        fresh->orthographicSize = cam->orthographicSize;
        fresh->rect = cam->rect;
        fresh->targetTexture = cam->targetTexture;
        if (fixedAspect > 0.0f)
            fresh->SetAspect(fixedAspect);
        // The screen point's z of 7 is the depth at which ScreenToWorldPoint places the result.
        const Vector3 world(1.5f, -0.5f, 12.0f), screen(300.0f, 200.0f, 7.0f);
        ExpectNear(cam->WorldToScreenPoint(world), fresh->WorldToScreenPoint(world), 1e-2f, what);
        ExpectNear(cam->ScreenToWorldPoint(screen), fresh->ScreenToWorldPoint(screen), 1e-3f, what);
        ExpectNear(cam->ScreenPointToRay(screen).direction, fresh->ScreenPointToRay(screen).direction, 1e-4f,
                   what);
        EXPECT_EQ(cam->pixelWidth(), fresh->pixelWidth()) << what;
        EXPECT_EQ(cam->pixelHeight(), fresh->pixelHeight()) << what;
        EXPECT_NEAR(cam->aspect(), fresh->aspect(), 1e-5f) << what;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                EXPECT_NEAR(cam->projectionMatrix()[c][r], fresh->projectionMatrix()[c][r], 1e-4f) << what;
                EXPECT_NEAR(cam->worldToCameraMatrix()[c][r], fresh->worldToCameraMatrix()[c][r], 1e-3f) << what;
            }
        // Moving the far plane changes neither where a point lands on the screen nor a ray's
        // direction, so that change shows only in the projection matrix and in these planes.
        for (size_t i = 0; i < 6; ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(cam->frustum().Planes()[i][k], fresh->frustum().Planes()[i][k], 1e-3f) << what;
        // Gone before the next change, so every comparison is against a camera that has kept
        // nothing.
        DestroyImmediate(g);
    };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up, and their order matters. The screen's size comes before the target
    // textures, which take over from it; the fixed aspect is given up before them so that theirs
    // (640 / 160 = 4, then 300 / 600 = 0.5) can show; the orthographic size follows the switch to
    // orthographic, since perspective does not use it.
    const Change changes[] = {
        {"nothing yet", [] {}},
        {"the rig moved", [&] { rig->transform()->SetPosition({4, 1, -3}); }},
        {"the rig turned", [&] { rig->transform()->SetEulerAngles({0, 90, 0}); }},
        {"the camera moved in the rig", [&] { cam->transform()->SetLocalPosition({0, 2, 1}); }},
        {"the camera tilted", [&] { cam->transform()->SetLocalEulerAngles({25, 0, 0}); }},
        {"the field of view", [&] { cam->fieldOfView = 35.0f; }},
        {"the near plane", [&] { cam->nearClipPlane = 2.0f; }},
        {"the far plane", [&] { cam->farClipPlane = 50.0f; }},
        {"the viewport rect", [&] { cam->rect = ViewportRect{0.25f, 0.1f, 0.5f, 0.8f}; }},
        {"the screen's size", [&] { Screen::SetResolution(1280, 1024, FullScreenMode::Windowed); }},
        {"a fixed aspect", [&] { cam->SetAspect(fixedAspect = 2.5f); }},
        {"the aspect following again", [&] {
             cam->ResetAspect();
             // Cleared together with the camera's own setting, or compare would go on fixing the
             // fresh camera at 2.5.
             fixedAspect = 0.0f;
         }},
        {"a target texture", [&] { cam->targetTexture = std::make_shared<RenderTexture>(640, 160); }},
        {"another target texture", [&] { cam->targetTexture = std::make_shared<RenderTexture>(300, 600); }},
        {"orthographic", [&] { cam->orthographic = true; }},
        {"the orthographic size", [&] { cam->orthographicSize = 11.0f; }},
        {"back to the screen, in perspective", [&] {
             cam->targetTexture = nullptr;
             cam->orthographic = false;
         }},
    };
    // Comparing after every step also makes the camera compute its matrices, so the next change
    // meets kept ones. Applying all changes first would test only the last state.
    for (const Change& change : changes) {
        change.apply();
        compare(change.name);
    }
}

// A caller that keeps what it converted through a camera (the UI's world-space pointer casts) asks
// the view stamp whether the camera still converts alike: it must move with anything they read.
TEST_F(CameraTest, TheViewStampMovesOnceAnythingTheConversionsReadChanges) {
    // Each change is made alone, to a new camera. The first two are small and touch one component,
    // z from 3.25 to 3.5 and yaw from -37 to -36. The orthographic size must move the stamp even
    // though the camera is still in perspective.
    const std::vector<std::function<void(Camera&)>> changes = {
        [](Camera& c) { c.transform()->SetPosition(Vector3(1.5f, -2.0f, 3.5f)); },
        [](Camera& c) { c.transform()->SetEulerAngles(Vector3(12.0f, -36.0f, 5.0f)); },
        [](Camera& c) { c.fieldOfView = 61.0f; },
        [](Camera& c) { c.orthographic = true; },
        [](Camera& c) { c.orthographicSize = 6.0f; },
        [](Camera& c) { c.rect.x = 0.5f; },
        [](Camera& c) { c.rect.height = 0.5f; },
        [](Camera& c) { c.SetAspect(2.5f); },
        [](Camera& c) { c.targetTexture = std::make_shared<RenderTexture>(64, 64); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        Camera* camera = MakeCamera(Vector3(1.5f, -2.0f, 3.25f), Vector3(12.0f, -37.0f, 5.0f));
        const std::uint64_t before = camera->viewStamp();
        // Asking must not move the stamp by itself, or a caller could never reuse what it kept.
        EXPECT_EQ(camera->viewStamp(), before);
        changes[i](*camera);
        EXPECT_NE(camera->viewStamp(), before) << "change " << i;
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switching off the whole object counts like disabling the camera: `second` is still enabled
    // itself but is no longer found.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera"); // the tag is read when asked
    EXPECT_EQ(Camera::main(), other);
    first->SetEnabled(true); // joins the list after `other`
    EXPECT_EQ(Camera::main(), other);
    other->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), first);
    // Leaves `other` as the only candidate, so destroying it must bring back null rather than the
    // next camera.
    first->SetEnabled(false);
    other->gameObject()->SetTag("MainCamera");

    DestroyImmediate(other->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // `first` and `second` still exist here, but one is disabled and the other's object is
    // inactive, so neither is listed.
    EXPECT_EQ(Camera::allCameras().size(), 0u);
}

TEST_F(CameraTest, MainIsTheRunningEnginesOwn) {
    Camera* outer = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), outer);
    {
        // From here to the end of the block this engine is the running one; when it is destroyed,
        // the fixture's engine and its camera must be found again.
        Engine inner(EngineConfig{.dataPath = "/nonexistent"});
        EXPECT_EQ(Camera::main(), nullptr) << "the other engine's camera is not this one's";
        GameObject* object = GameObject::Create("InnerCamera");
        object->SetTag("MainCamera");
        Camera* own = object->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), own);
    }
    EXPECT_EQ(Camera::main(), outer);
}

TEST_F(CameraTest, EachEngineStartsWithTheDefaultScreen) {
    // A size unlike the default, so that a new engine inheriting it would be noticed.
    Screen::SetResolution(640, 480, true);
    MakeEngine({});
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

} // namespace
