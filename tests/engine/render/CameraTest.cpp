// Camera projection and the conversions between world, viewport and screen points.

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <memory>

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public brisal::test::EngineTest {
protected:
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
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f, "screen");

    // The top edge of a 60 degree view at distance 10 is 10 * tan(30) up; the right edge is aspect times
    // that.
    const float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    ExpectNear(cam->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10}, 1e-4f, "top edge");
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
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, false, 60, {}},
        {"moved and turned", {3, 2, -7}, {20, 135, 0}, false, 45, {}},
        {"rolled", {-1, 5, 2}, {-30, -60, 15}, false, 90, {}},
        {"narrow view", {0, 1, 0}, {5, 10, 0}, false, 10, {}},
        {"orthographic", {2, 8, -3}, {60, 30, 0}, true, 60, {}},
        {"split screen", {0, 0, 0}, {0, 45, 0}, false, 60, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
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
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world, 1e-3f,
                       "via viewport");
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f, "via screen");
            EXPECT_NEAR(cam->WorldToViewportPoint(world).z, local.z, 1e-3f)
                << "depth is the distance in front";

            // The ray through a point's screen position passes through the point.
            const Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(world));
            const Vector3 toPoint = world - ray.origin;
            const float along = glm::dot(toPoint, glm::normalize(ray.direction));
            ExpectNear(ray.GetPoint(along), world, 1e-3f, "ray");
        }
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRayStartsOnTheNearPlaneAndLooksForward) {
    Camera* cam = MakeCamera({1, 2, 3}, {0, 90, 0}); // looking along +X
    cam->nearClipPlane = 0.5f;
    const Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.origin, {1.5f, 2, 3}, 1e-4f, "origin");
    ExpectNear(ray.direction, {1, 0, 0}, 1e-4f, "direction");

    cam->orthographic = true;
    cam->orthographicSize = 2;
    const Ray corner = cam->ViewportPointToRay({1, 1, 0});
    ExpectNear(corner.direction, {1, 0, 0}, 1e-4f, "orthographic rays are parallel");
    EXPECT_NEAR(corner.origin.y, 4.0f, 1e-4f); // half height 2 above the centre
}

TEST_F(CameraTest, AspectFollowsTheScreenOrTargetUnlessFixed) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(cam->aspect(), 1920.0f / 1080.0f, 1e-5f);
    Screen::SetResolution(800, 800, FullScreenMode::Windowed);
    EXPECT_NEAR(cam->aspect(), 1.0f, 1e-5f);
    EXPECT_EQ(cam->pixelWidth(), 800);

    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}).x, 128.0f, 1e-3f);

    cam->SetAspect(1.5f);
    EXPECT_NEAR(cam->aspect(), 1.5f, 1e-5f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-5f);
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
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera"); // the tag is read when asked
    EXPECT_EQ(Camera::main(), other);

    DestroyImmediate(other->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 0u);
}

TEST_F(CameraTest, EachEngineStartsWithTheDefaultScreen) {
    Screen::SetResolution(640, 480, true);
    MakeEngine({});
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

} // namespace
