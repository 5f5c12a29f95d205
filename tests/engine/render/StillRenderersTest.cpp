// The renderers that stand still are tested four at a time; every answer must be the one testing
// each renderer by itself gives, to the last box touching a plane or a layer's distance exactly.

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StillRenderers.h"
#include "tests/support/EngineFixture.h"

#include <glm/gtc/matrix_transform.hpp>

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

} // namespace
