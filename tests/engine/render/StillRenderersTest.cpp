// The renderers that stand still are tested four at a time; every answer must be the one testing
// each renderer by itself gives, to the last box touching a plane or a layer's distance exactly.

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StillRenderers.h"
#include "tests/support/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace engine;

namespace {

class StillRenderersTest : public brisal::test::EngineTest {
protected:
    std::mt19937 random_{20261220};

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    Vector3 Point(float reach) { return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)}; }

    CullView RandomView() {
        CullView view;
        const Vector3 eye = Point(50.0f);
        Vector3 target = eye + Point(10.0f);
        if (target == eye)
            target.z += 1.0f;
        const Matrix4x4 look = glm::lookAt(eye, target, Vector3(0, 1, 0));
        const Matrix4x4 projection =
            Int(0, 3) == 0 ? glm::ortho(-Uniform(1, 40), Uniform(1, 40), -Uniform(1, 40), Uniform(1, 40),
                                        Uniform(-5, 1), Uniform(10, 200))
                           : glm::perspective(Uniform(0.3f, 2.0f), Uniform(0.5f, 2.0f), Uniform(0.01f, 1.0f),
                                              Uniform(20.0f, 300.0f));
        view.frustum = Frustum::FromMatrix(projection * look);
        view.position = eye;
        view.forward = glm::normalize(target - eye);
        view.spherical = Int(0, 1) == 1;
        view.cullingMask = static_cast<int>(random_());
        for (float& limit : view.distances) {
            const int kind = Int(0, 3);
            limit = kind == 0 ? 0.0f : (kind == 1 ? -1.0f : Uniform(5.0f, 120.0f));
        }
        return view;
    }

    /// A box whose sum against one of the view's planes is about zero, nudged a few steps either
    /// way: where rounding decides.
    Bounds OnAPlane(const CullView& view) {
        const Vector4 plane = view.frustum.Planes()[static_cast<size_t>(Int(0, 5))];
        const Vector3 normal(plane);
        Bounds b;
        b.extents = Int(0, 4) == 0 ? Vector3(0.0f) : glm::abs(Point(3.0f));
        b.center = view.position + Point(60.0f);
        const Vector3 a = glm::abs(normal);
        for (int i = 0; i < 2; ++i) {
            const float reach = a.x * b.extents.x + a.y * b.extents.y + a.z * b.extents.z;
            const float sum = glm::dot(normal, b.center) + plane.w + reach;
            b.center -= normal * sum;
        }
        for (int axis = 0; axis < 3; ++axis)
            for (int step = Int(-3, 3); step != 0; step += step > 0 ? -1 : 1)
                b.center[axis] = std::nextafter(b.center[axis], step > 0 ? 1e30f : -1e30f);
        return b;
    }

    Bounds Odd() {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const Bounds odd[] = {
            {Vector3(nan, 0, 10), Vector3(1)},        {Vector3(0, 0, 10), Vector3(nan, 1, 1) * 2.0f},
            {Vector3(0, 0, 10), Vector3(inf) * 2.0f}, {Vector3(inf, 0, 0), Vector3(1)},
            {Vector3(0, 0, 10), Vector3(-2.0f)},      {Vector3(3e38f, -3e38f, 1), Vector3(3e38f)},
        };
        return odd[Int(0, 5)];
    }
};

TEST_F(StillRenderersTest, AnswersAsEachRendererAloneOverRandomViewsAndBoxes) {
    constexpr int kRenderers = 203; // not a whole number of blocks of four
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < kRenderers; ++i)
        renderers.push_back(GameObject::Create("R")->AddComponent<MeshRenderer>());

    StillRenderers still;
    std::vector<StillRenderers::Member> members, kept;
    std::vector<bool> letGo;
    int seen = 0, tested = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<CullView> views;
        for (int n = Int(1, 3); n > 0; --n)
            views.push_back(RandomView());
        if (round % 4 == 0) {
            // New boxes: a third on a plane's edge, some exactly at a layer's distance, a few odd.
            kept.clear();
            for (MeshRenderer* r : renderers) {
                StillRenderers::Member m{r, {}, Int(0, 31)};
                const int kind = Int(0, 9);
                if (kind < 3) {
                    m.box = OnAPlane(views[static_cast<size_t>(Int(0, static_cast<int>(views.size()) - 1))]);
                } else if (kind == 9) {
                    m.box = Odd();
                } else {
                    m.box.center = views[0].position + Point(120.0f);
                    m.box.extents = glm::abs(Point(4.0f));
                }
                kept.push_back(m);
            }
            members = kept;
            letGo.assign(kept.size(), false);
            still.Build(members);
            EXPECT_TRUE(members.empty());
            EXPECT_EQ(still.held(), kept.size());
        }
        // Some layers' distances are exactly a member's, measured as the test measures it.
        for (CullView& view : views)
            for (int n = 0; n < 4; ++n) {
                const StillRenderers::Member& m = kept[static_cast<size_t>(Int(0, kRenderers - 1))];
                const Vector3 offset = m.box.center - view.position;
                view.distances[static_cast<size_t>(m.layer)] =
                    view.spherical ? glm::length(offset) : glm::dot(offset, view.forward);
            }
        if (round % 4 == 2) {
            // Those let go keep their flags; the others still answer.
            for (int n = 0; n < 10; ++n) {
                const auto i = static_cast<size_t>(Int(0, kRenderers - 1));
                still.Remove(*kept[i].renderer);
                letGo[i] = true;
            }
        }
        std::vector<bool> before;
        for (const StillRenderers::Member& m : kept)
            before.push_back(m.renderer->isVisible());
        still.Update(views);
        size_t held = 0;
        still.ForEachHeld([&](const StillRenderers::Member&) { ++held; });
        EXPECT_EQ(held, still.held());
        for (size_t i = 0; i < kept.size(); ++i) {
            const StillRenderers::Member& m = kept[i];
            if (letGo[i]) {
                EXPECT_EQ(m.renderer->isVisible(), before[i]) << "round " << round << ": let go, left as it was";
                continue;
            }
            const bool expected = SeenByAny(views, m.box, m.layer);
            ASSERT_EQ(m.renderer->isVisible(), expected) << "round " << round << ", renderer " << i;
            seen += expected;
            ++tested;
        }
    }
    // The random cases reach both answers in numbers.
    EXPECT_GT(seen, tested / 20);
    EXPECT_LT(seen, tested - tested / 20);
    still.Clear();
}

// A camera walking and turning a little at a time, as the gameplay camera does: blocks keep their
// answers while the view cannot have moved far enough to change one. Boxes lie on the planes of
// views along the walk and exactly at their layer's distance from one, where a kept answer that
// should have changed would show; now and then the view jumps, narrows or masks a layer.
TEST_F(StillRenderersTest, AnswersAsEachRendererAloneWhileTheViewMovesALittle) {
    for (const bool spherical : {false, true}) {
        SCOPED_TRACE(spherical ? "spherical distances" : "distances along the view");
        constexpr int kSteps = 300;
        std::vector<CullView> walk;
        Vector3 eye = Point(20.0f);
        float yaw = 0.0f, pitch = 0.0f, fov = 1.0f, nearPlane = 0.3f;
        int mask = -1;
        std::array<float, 32> distances{};
        for (size_t layer = 0; layer < distances.size(); ++layer)
            distances[layer] = layer % 3 == 0 ? 0.0f : Uniform(15.0f, 90.0f);
        for (int step = 0; step < kSteps; ++step) {
            const int event = Int(0, 59);
            if (event == 0) {
                eye = Point(20.0f); // a cut to elsewhere
            } else if (event == 1) {
                fov = Uniform(0.5f, 1.5f);
                nearPlane = Uniform(0.05f, 1.0f);
            } else if (event == 2) {
                mask = static_cast<int>(random_()); // a layer masked out, another let in
            } else if (event < 45) {
                eye += Int(0, 3) == 0 ? Vector3(0.0f) : Point(0.15f);
                yaw += Uniform(-0.01f, 0.01f);
                pitch = std::clamp(pitch + Uniform(-0.005f, 0.005f), -1.2f, 1.2f);
            } // otherwise the view stands
            CullView view;
            const Vector3 forward(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
            view.frustum = Frustum::FromMatrix(glm::perspective(fov, 1.6f, nearPlane, 150.0f) *
                                               glm::lookAt(eye, eye + forward, Vector3(0, 1, 0)));
            view.position = eye;
            view.forward = forward;
            view.spherical = spherical;
            view.cullingMask = mask;
            view.distances = distances;
            walk.push_back(view);
        }

        constexpr int kRenderers = 203;
        std::vector<MeshRenderer*> renderers;
        std::vector<StillRenderers::Member> kept;
        for (int i = 0; i < kRenderers; ++i) {
            StillRenderers::Member m{GameObject::Create("R")->AddComponent<MeshRenderer>(), {}, Int(0, 31)};
            const CullView& on = walk[static_cast<size_t>(Int(0, kSteps - 1))];
            const int kind = Int(0, 19);
            if (kind < 8) {
                m.box = OnAPlane(on);
            } else if (kind == 19) {
                m.box = Odd();
            } else {
                m.box.center = on.position + on.forward * Uniform(1.0f, 100.0f) + Point(20.0f);
                m.box.extents = glm::abs(Point(4.0f));
            }
            kept.push_back(m);
        }
        // A few layers' distances are exactly a member's from one view of the walk.
        for (int n = 0; n < 6; ++n) {
            const StillRenderers::Member& m = kept[static_cast<size_t>(Int(0, kRenderers - 1))];
            const CullView& from = walk[static_cast<size_t>(Int(0, kSteps - 1))];
            const Vector3 offset = m.box.center - from.position;
            const float tie = spherical ? glm::length(offset) : glm::dot(offset, from.forward);
            if (tie > 0.0f)
                for (CullView& view : walk)
                    view.distances[static_cast<size_t>(m.layer)] = tie;
        }

        StillRenderers still;
        std::vector<StillRenderers::Member> members = kept;
        still.Build(members);
        int seen = 0, tested = 0;
        for (int step = 0; step < kSteps; ++step) {
            std::vector<CullView> views = {walk[static_cast<size_t>(step)]};
            if (step % 50 == 25)
                views.push_back(walk[static_cast<size_t>(step / 2)]); // a second camera for a while
            still.Update(views);
            for (size_t i = 0; i < kept.size(); ++i) {
                const bool expected = SeenByAny(views, kept[i].box, kept[i].layer);
                ASSERT_EQ(kept[i].renderer->isVisible(), expected) << "step " << step << ", renderer " << i;
                seen += expected;
                ++tested;
            }
        }
        EXPECT_GT(seen, tested / 20);
        EXPECT_LT(seen, tested - tested / 20);
        // Most blocks keep their answers from one small move to the next.
        EXPECT_GT(still.blocksKept(), still.blocksTested()) << still.blocksKept() << " kept";
        still.Clear();
    }
}

} // namespace
