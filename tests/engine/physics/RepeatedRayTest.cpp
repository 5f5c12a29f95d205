// The same nearest-hit rays asked again and again, as the game asks its pointer's ray and its
// ground probes every frame, while shapes come, go, move, switch and change layer near them or far
// from them: each answer must be the one a fresh walk over everything gives (RaycastAll's
// nearest), whatever the trees kept from the asks before (leaves that wait for the next walk).

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct AskedRay {
    Vector3 origin;
    Vector3 dir;
    float length;
    int mask;
    QueryTriggerInteraction triggers;
};

class RepeatedRayTest : public brisal::test::PhysicsTest {
protected:
    // Each ray asked for its nearest hit, then for whether it hits, each against a fresh walk.
    static void ExpectFreshAnswers(const std::vector<AskedRay>& rays, const std::string& when) {
        for (size_t i = 0; i < rays.size(); ++i) {
            const AskedRay& r = rays[i];
            auto all = Physics::RaycastAll(r.origin, r.dir, r.length, r.mask, r.triggers);
            RaycastHit hit;
            const bool any = Physics::Raycast(r.origin, r.dir, hit, r.length, r.mask, r.triggers);
            ASSERT_EQ(any, !all.empty()) << when << ", ray " << i;
            EXPECT_EQ(Physics::Raycast(r.origin, r.dir, r.length, r.mask, r.triggers), any) << when << ", ray " << i;
            if (!any)
                continue;
            EXPECT_EQ(hit.collider.Get(), all.front().collider.Get()) << when << ", ray " << i;
            EXPECT_EQ(hit.distance, all.front().distance) << when << ", ray " << i;
            EXPECT_EQ(hit.point, all.front().point) << when << ", ray " << i;
            EXPECT_EQ(hit.normal, all.front().normal) << when << ", ray " << i;
        }
    }
};

TEST_F(RepeatedRayTest, EachChangeNearARayGivesTheFreshAnswerAndFarOnesKeepIt) {
    Ground();
    GameObject* post = Box("Post", {0, 1, 0}, {0.5f, 2, 0.5f});
    GameObject* ball = Sphere("Ball", {3, 1, 0}, 0.5f);
    GameObject* far = Box("Far", {15, 1, 15}, {1, 1, 1});
    // Rays down onto the post and the ball, along the ground through both, and one that misses.
    const std::vector<AskedRay> rays = {
        {{0, 5, 0}, {0, -1, 0}, 10.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal},
        {{3, 5, 0}, {0, -1, 0}, 10.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore},
        {{-6, 1, 0}, {1, 0, 0}, Physics::Infinity, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide},
        {{-6, 1, 0}, {1, 0, 0}, Physics::Infinity, 1 << 3, QueryTriggerInteraction::UseGlobal},
        {{-6, 8, 0}, {0, 1, 0}, 20.0f, Physics::AllLayers, QueryTriggerInteraction::UseGlobal},
    };
    ExpectFreshAnswers(rays, "first");
    ExpectFreshAnswers(rays, "again");

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"far box moved", [&] { far->transform()->SetPosition({16, 1, 14}); }},
        {"post moved a little", [&] { post->transform()->SetPosition({0.1f, 1, 0}); }},
        {"post turned in place", [&] { post->transform()->SetEulerAngles({0, 45, 0}); }},
        {"ball grown", [&] { ball->GetComponent<SphereCollider>()->SetRadius(1.5f); }},
        {"post made a trigger", [&] { post->GetComponent<Collider>()->SetIsTrigger(true); }},
        {"post solid again", [&] { post->GetComponent<Collider>()->SetIsTrigger(false); }},
        {"ball onto layer 3", [&] { ball->SetLayer(3); }},
        {"far box onto layer 2", [&] { far->SetLayer(2); }},
        {"post switched off", [&] { post->GetComponent<Collider>()->SetEnabled(false); }},
        {"post switched on", [&] { post->GetComponent<Collider>()->SetEnabled(true); }},
        {"ball's object inactive", [&] { ball->SetActive(false); }},
        {"ball's object active", [&] { ball->SetActive(true); }},
        {"a new wall across the ground ray", [&] { Box("Wall", {-3, 1, 0}, {0.2f, 3, 3}); }},
        {"a roof over the upward ray", [&] { Box("Roof", {-6, 14, 0}, {2, 0.2f, 2}); }},
        {"ball far away", [&] { ball->transform()->SetPosition({-15, 1, -15}); }},
        {"post scaled", [&] { post->transform()->SetLocalScale({3, 1, 3}); }},
    };
    for (const Case& c : cases) {
        c.change();
        ExpectFreshAnswers(rays, c.what);
        ExpectFreshAnswers(rays, std::string(c.what) + ", asked again");
    }
}

TEST_F(RepeatedRayTest, AHitColliderAskedToGoIsNotFoundAgain) {
    Ground();
    GameObject* post = Box("Post", {0, 1, 0}, {0.5f, 2, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    ASSERT_EQ(hit.collider->gameObject(), post);
    // Asked to go at the end of the frame: queries no longer find it, though it is still there.
    Destroy(post);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
}

TEST_F(RepeatedRayTest, RaysAskedEveryFrameWhileThingsMoveAroundThemAnswerAsFreshWalks) {
    Ground();
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> across(-10.0f, 10.0f), up(0.0f, 4.0f), size(0.3f, 2.0f), nudge(-0.3f, 0.3f);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        const Vector3 at{across(rng), up(rng), across(rng)};
        objects.push_back(i % 2 ? Box("Box" + std::to_string(i), at, {size(rng), size(rng), size(rng)}, i % 5, i % 4 == 0)
                                : Sphere("Ball" + std::to_string(i), at, size(rng) * 0.5f, i % 5, i % 4 == 0));
    }
    auto* ramp = GameObject::Create("Ramp")->AddComponent<MeshCollider>();
    ramp->transform()->SetPosition({-4, 0, -4});
    ramp->SetMesh({{0, 0, 0}, {0, 0, 8}, {8, 4, 8}, {8, 4, 0}}, {0, 1, 2, 0, 2, 3});
    // The same six rays every round, as a game asks its pointer and ground probes, each aimed
    // at where one of the colliders starts.
    std::vector<AskedRay> rays;
    for (int i = 0; i < 6; ++i) {
        const Vector3 origin{across(rng), up(rng) + 2.0f, across(rng)};
        const Vector3 target = objects[size_t(i) * 6]->transform()->position();
        rays.push_back({origin, target - origin, i % 3 ? 30.0f : Physics::Infinity,
                        i % 2 ? Physics::AllLayers : Physics::DefaultRaycastLayers,
                        i % 4 == 1 ? QueryTriggerInteraction::Ignore : QueryTriggerInteraction::UseGlobal});
    }
    std::uniform_int_distribution<size_t> pick(0, 35);
    for (int round = 0; round < 60; ++round) {
        // A few small moves and turns each round, now and then a jump, a switch or a layer.
        for (int m = 0; m < 3; ++m) {
            Transform* t = objects[pick(rng)]->transform();
            t->SetPosition(t->position() + Vector3(nudge(rng), nudge(rng), nudge(rng)));
            t->SetEulerAngles({0.0f, 7.0f * float(round), 0.0f});
        }
        GameObject* changed = objects[pick(rng)];
        switch (round % 5) {
        case 0:
            changed->transform()->SetPosition({across(rng), up(rng), across(rng)});
            break;
        case 1: {
            auto* c = changed->GetComponent<Collider>();
            c->SetIsTrigger(!c->isTrigger());
            break;
        }
        case 2:
            changed->SetLayer((changed->layer() + 1) % 5);
            break;
        case 3:
            changed->SetActive(!changed->activeSelf());
            break;
        default:
            break; // a round of small moves alone
        }
        ExpectFreshAnswers(rays, "round " + std::to_string(round));
    }
}

} // namespace

// One walk answering several masks of one ray (Rovuza's look and Reduze's ground under the
// pointer): each mask's answer, the one handed out and the ones kept for the asks that follow,
// must be what a fresh walk for that mask alone gives.
class SharedRayTest : public RepeatedRayTest {
protected:
    static void ExpectFresh(const Ray& ray, float length, int mask, const RaycastHit& hit, bool any,
                            const std::string& when) {
        auto all = Physics::RaycastAll(ray, length, mask);
        ASSERT_EQ(any, !all.empty()) << when << ", mask " << mask;
        if (!any)
            return;
        EXPECT_EQ(hit.collider.Get(), all.front().collider.Get()) << when << ", mask " << mask;
        EXPECT_EQ(hit.distance, all.front().distance) << when << ", mask " << mask;
        EXPECT_EQ(hit.point, all.front().point) << when << ", mask " << mask;
        EXPECT_EQ(hit.normal, all.front().normal) << when << ", mask " << mask;
    }
    // The shared ask for `first` and `second`, `between` run, then the plain ask for `second`
    // (and `first` again), each against a fresh walk.
    static void ExpectSharedAnswers(const Ray& ray, float length, int first, int second,
                                    const std::function<void()>& between, const std::string& when) {
        RaycastHit hit;
        bool any = Physics::RaycastSharing(ray, hit, length, first, second, length);
        ExpectFresh(ray, length, first, hit, any, when + ", shared ask");
        between();
        any = Physics::Raycast(ray, hit, length, second);
        ExpectFresh(ray, length, second, hit, any, when + ", the other mask after");
        any = Physics::Raycast(ray, hit, length, first);
        ExpectFresh(ray, length, first, hit, any, when + ", the first mask again");
    }
};

TEST_F(SharedRayTest, EachMaskGetsItsOwnWalksAnswerAmongLayersTriggersAndMeshes) {
    Ground();
    std::mt19937 rng(57);
    std::uniform_real_distribution<float> across(-10.0f, 10.0f), up(0.0f, 4.0f), size(0.3f, 2.0f);
    for (int i = 0; i < 60; ++i) {
        const Vector3 at{across(rng), up(rng), across(rng)};
        const int layer = i % 6 == 5 ? 2 : i % 5;
        if (i % 2)
            Box("Box" + std::to_string(i), at, {size(rng), size(rng), size(rng)}, layer, i % 7 == 0);
        else
            Sphere("Ball" + std::to_string(i), at, size(rng) * 0.5f, layer, i % 7 == 0);
    }
    auto* ramp = GameObject::Create("Ramp")->AddComponent<MeshCollider>();
    ramp->gameObject()->SetLayer(3);
    ramp->transform()->SetPosition({-4, 0, -4});
    ramp->SetMesh({{0, 0, 0}, {0, 0, 8}, {8, 4, 8}, {8, 4, 0}}, {0, 1, 2, 0, 2, 3});
    // Nested, apart and overlapping masks, either way round.
    const std::pair<int, int> masks[] = {
        {Physics::DefaultRaycastLayers, (1 << 8) | (1 << 3)}, {(1 << 8) | (1 << 3), Physics::DefaultRaycastLayers},
        {1 << 1, 1 << 4},  {(1 << 0) | (1 << 1), (1 << 1) | (1 << 2)},
        {Physics::AllLayers, 1 << 2}, {1 << 3, 1 << 3},
    };
    for (int i = 0; i < 120; ++i) {
        // Downward and slanting rays from above, as a camera's pointer rays go.
        const Vector3 origin{across(rng), 6.0f + up(rng), across(rng)};
        const Vector3 target{across(rng), up(rng) - 1.0f, across(rng)};
        const float length = i % 3 ? Physics::Infinity : 12.0f;
        const auto [first, second] = masks[size_t(i) % std::size(masks)];
        ExpectSharedAnswers(Ray(origin, target - origin), length, first, second, [] {},
                            "ray " + std::to_string(i));
    }
}

TEST_F(SharedRayTest, AChangeBetweenTheAsksGivesTheFreshAnswer) {
    Ground();
    GameObject* post = Box("Post", {0, 1, 0}, {0.5f, 2, 0.5f}, 3);
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f, 4);
    GameObject* far = Box("Far", {15, 1, 15}, {1, 1, 1}, 3);
    const Ray down({0, 8, 0}, {0, -1, 0});
    const int terrain = Physics::DefaultRaycastLayers;
    const int pointer = (1 << 8) | (1 << 3);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"far box moved", [&] { far->transform()->SetPosition({16, 1, 14}); }},
        {"post moved off the ray", [&] { post->transform()->SetPosition({3, 1, 0}); }},
        {"post moved back onto it", [&] { post->transform()->SetPosition({0, 1, 0}); }},
        {"ball moved off the ray", [&] { ball->transform()->SetPosition({-3, 3, 0}); }},
        {"ball moved back onto it", [&] { ball->transform()->SetPosition({0, 3, 0}); }},
        {"post made a trigger", [&] { post->GetComponent<Collider>()->SetIsTrigger(true); }},
        {"triggers no longer answer", [&] { Physics::SetQueriesHitTriggers(false); }},
        {"triggers answer again", [&] { Physics::SetQueriesHitTriggers(true); }},
        {"post solid again", [&] { post->GetComponent<Collider>()->SetIsTrigger(false); }},
        {"ball onto the pointer's layer", [&] { ball->SetLayer(3); }},
        {"far box onto layer 2", [&] { far->SetLayer(2); }},
        {"post switched off", [&] { post->GetComponent<Collider>()->SetEnabled(false); }},
        {"post switched on", [&] { post->GetComponent<Collider>()->SetEnabled(true); }},
        {"ball grown", [&] { ball->GetComponent<SphereCollider>()->SetRadius(1.5f); }},
        {"post scaled", [&] { post->transform()->SetLocalScale({3, 1, 3}); }},
        {"a roof across the ray", [&] { Box("Roof", {0, 6, 0}, {2, 0.2f, 2}, 3); }},
        {"the ball asked to go", [&] { Destroy(ball); }},
        {"a frame", [&] { Frames(1); }},
    };
    for (const Case& c : cases) {
        ExpectSharedAnswers(down, Physics::Infinity, terrain, pointer, c.change, c.what);
        ExpectSharedAnswers(down, Physics::Infinity, pointer, terrain, [] {}, std::string(c.what) + ", asked again");
    }
    // A ray of other bits (the reach, the origin) is not answered from what was kept.
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastSharing(down, hit, Physics::Infinity, terrain, pointer, Physics::Infinity));
    ExpectFresh(down, 7.5f, pointer, hit, Physics::Raycast(down, hit, 7.5f, pointer), "a shorter reach");
    // Reaches that end the segment apart share nothing; one past the world's bounds shares.
    for (const float other : {7.5f, 1000.0f}) {
        const std::string when = "the other mask's reach " + std::to_string(other);
        const bool any = Physics::RaycastSharing(down, hit, Physics::Infinity, terrain, pointer, other);
        ExpectFresh(down, Physics::Infinity, terrain, hit, any, when);
        ExpectFresh(down, other, pointer, hit, Physics::Raycast(down, hit, other, pointer), when);
    }
    const Ray beside({0.25f, 8, 0}, {0, -1, 0});
    ExpectFresh(beside, Physics::Infinity, pointer, hit, Physics::Raycast(beside, hit, Physics::Infinity, pointer),
                "another origin");
}
