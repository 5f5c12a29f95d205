// A world-space cast projects through a view of its event camera read once per cast: every point
// must land on the very pixel and distance the camera's own conversion gives (a hit on an edge
// must not change), and a view must tell when the camera it was read from has moved.

#include "engine/ui/EventCameraView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace brisal::test {
namespace {

// Compares a view built from a camera's pose with the camera's own WorldToScreenPoint, then checks
// that poses taken before and after a change differ. Floats are compared by their bits, so a
// difference in the last place or in the sign of a zero fails, where an ordinary comparison with a
// tolerance would let it pass. Each case gets its own camera from MakeCamera, so settings do not
// carry over from one case to the next.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

class EventCameraViewTest : public EngineTest {
protected:
    // The camera is off the origin and turned about all three axes, so a projection that dropped
    // an offset or swapped an axis would give other pixels.
    Camera* MakeCamera() {
        GameObject* g = GameObject::Create("Camera");
        g->transform()->SetPosition(Vector3(1.5f, -2.0f, 3.25f));
        g->transform()->SetEulerAngles(Vector3(12.0f, -37.0f, 5.0f));
        return g->AddComponent<Camera>();
    }
};

TEST_F(EventCameraViewTest, ProjectsEveryPointAsTheCameraDoes) {
    struct Setup {
        const char* name;
        std::function<void(Camera&)> apply;
    };
    // Each setup changes one part of the projection on a fresh camera; the first keeps the
    // defaults. The 300 by 170 texture brings a pixel size and an aspect of its own.
    const std::vector<Setup> setups = {
        {"perspective", [](Camera&) {}},
        {"narrow field of view", [](Camera& c) { c.fieldOfView = 17.5f; }},
        {"orthographic",
         [](Camera& c) {
             c.orthographic = true;
             c.orthographicSize = 3.7f;
         }},
        {"viewport part",
         [](Camera& c) {
             c.rect = ViewportRect{0.25f, 0.1f, 0.5f, 0.6f};
         }},
        {"fixed aspect", [](Camera& c) { c.SetAspect(1.25f); }},
        {"target texture", [](Camera& c) { c.targetTexture = std::make_shared<RenderTexture>(300, 170); }},
    };
    const std::vector<Vector3> points = {
        {0, 0, 0},   {1.5f, -2.0f, 3.25f}, // the camera's own position: on its plane
        {10, 4, -7}, {-3.3f, 0.7f, 20.1f}, {100.0f, -50.0f, 250.0f}, {1.0f, 1.0f, -30.0f}, // behind
    };
    for (const Setup& s : setups) {
        Camera* camera = MakeCamera();
        s.apply(*camera);
        // Built after the setup is applied: a pose taken earlier would not hold the change.
        EventCameraView view(EventCameraView::PoseOf(*camera));
        for (const Vector3& p : points) {
            Vector3 expected = camera->WorldToScreenPoint(p);
            Vector3 got = view.ToScreen(p);
            EXPECT_TRUE(SameBits(got, expected))
                << s.name << " at (" << p.x << ", " << p.y << ", " << p.z << "): " << got.x << ", " << got.y
                << ", " << got.z << " against " << expected.x << ", " << expected.y << ", " << expected.z;
            // Depth alone has to give the very same z as the full projection, so that a caller may
            // use either one.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(view.Depth(p)), std::bit_cast<std::uint32_t>(expected.z))
                << s.name;
        }
    }
}

TEST_F(EventCameraViewTest, APoseDiffersOnceAnythingTheProjectionReadsChanges) {
    // Each entry alters a single input; the position, for example, moves only in z, from 3.25 to
    // 3.5. The orthographic size is changed while the camera is in perspective, and the pose must
    // differ even so.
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
        Camera* camera = MakeCamera();
        EventCameraView::Pose before = EventCameraView::PoseOf(*camera);
        // Two readings of an untouched camera must be equal, or the inequality below would prove
        // nothing.
        EXPECT_TRUE(EventCameraView::PoseOf(*camera) == before);
        changes[i](*camera);
        EXPECT_FALSE(EventCameraView::PoseOf(*camera) == before) << "change " << i;
    }
}

} // namespace
} // namespace brisal::test
