// Particle counters, trails, and skinned meshes baked from their bones.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

#include <limits>
#include <memory>
#include <random>

using namespace engine;

namespace {

class ParticleTest : public brisal::test::EngineTest {
protected:
    ParticleSystem* MakeSystem(float rate, float lifetime, bool playOnAwake = true) {
        GameObject* g = GameObject::Create("Sparks");
        g->SetActive(false); // set the fields before the system wakes, as scene data does
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->main.startLifetime = lifetime;
        ps->main.playOnAwake = playOnAwake;
        g->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    // 60 frames per second: 30 particles a second is one every other frame.
    ParticleSystem* ps = MakeSystem(30, 0.5f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(50);
    EXPECT_NEAR(ps->particleCount(), 15, 1) << "half a second's worth lives at once";

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "the live particles still play out";
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

// Particles usually die oldest first, but a lifetime shortened in code makes younger ones die
// before older ones: each must go when its own time is up, the others kept in their order.
TEST_F(ParticleTest, ParticlesDieByTheirOwnLifetimeWhenAShorterOneFollowsALongerOne) {
    constexpr float kStep = 1.0f / 60.0f;
    ParticleSystem* ps = MakeSystem(0, 1.0f, false);
    ps->Emit(2);                  // two that live 1 s
    ps->main.startLifetime = 0.25f;
    ps->Emit(1);                  // one that lives a quarter of that
    ps->main.startLifetime = 2.0f;
    ps->Emit(1);                  // and one that outlives them all
    Frames(20);
    ASSERT_EQ(ps->particleCount(), 3) << "the short one is gone, the others stay";
    EXPECT_GT(ps->particleLifetimes()[0], 0.6f);
    EXPECT_GT(ps->particleLifetimes()[2], 1.6f) << "the long one is still last";
    Frames(41); // just past a second
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particleLifetimes()[0], 2.0f - 61 * kStep, 1e-4);
    ps->Emit(1); // a list of one: the order holds again with a new, longer life
    Frames(61);
    EXPECT_EQ(ps->particleCount(), 1) << "the 2 s one went, the new one lives on";
}

TEST_F(ParticleTest, EmissionSwitchBurstsCapAndClear) {
    ParticleSystem* ps = MakeSystem(100, 10, false);
    EXPECT_FALSE(ps->isPlaying()) << "not playing on awake";
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());

    ps->main.maxParticles = 20;
    ps->Play();
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 20) << "capped";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    ps->emission.enabled = false;
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "emitting, only with emission off";

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

// Code may set any rate and cap: a frame spawns what the cap leaves room for, never a negative or
// endless count (a negative rate aborted the game, a huge one was an undefined cast).
TEST_F(ParticleTest, ARateSetInCodeSpawnsOnlyWhatTheCapLeavesRoomFor) {
    constexpr int kMaxCap = ParticleMainModule::kMaxParticles;
    struct Case {
        float rate;
        int cap;
        int after; // particles after a few frames
    };
    const Case cases[] = {
        {-1.0f, 1000, 0},
        {-1e9f, 1000, 0},
        {1e12f, 1000, 1000},
        {std::numeric_limits<float>::infinity(), 1000, 0},
        {std::numeric_limits<float>::quiet_NaN(), 1000, 0},
        {1e9f, 100'000'000, kMaxCap},
        {1e9f, std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ParticleSystem* ps = MakeSystem(c.rate, 10);
        ps->main.maxParticles = c.cap;
        Frames(3);
        EXPECT_EQ(ps->particleCount(), c.after);
        ps->emission.rateOverTime = 60;
        ps->main.maxParticles = 1000;
        ps->Clear();
        Frames(1);
        EXPECT_EQ(ps->particleCount(), 1) << "the next frame emits as ever";
        Destroy(ps->gameObject());
    }
}

TEST_F(ParticleTest, ASkinnedMeshShapeKeepsItsRendererAndEmitsAsAnyShape) {
    ParticleSystem* ps = MakeSystem(10.0f, 5.0f);
    GameObject* body = GameObject::Create("Body");
    auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
    ps->shape.shapeType = ParticleShapeType::SkinnedMeshRenderer;
    ps->shape.skinnedMeshRenderer = renderer;
    ps->Step(1.0f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->shape.skinnedMeshRenderer.Get(), renderer);
    EXPECT_EQ(EnumFromName<ParticleShapeType>("SkinnedMeshRenderer"), ParticleShapeType::SkinnedMeshRenderer);
    Destroy(body);
    Frames(1);
    EXPECT_EQ(ps->shape.skinnedMeshRenderer.Get(), nullptr) << "the renderer's end is seen, not dangled";
}

TEST_F(ParticleTest, ANonLoopingSystemStopsAfterItsDuration) {
    ParticleSystem* ps = MakeSystem(60, 0.1f, false);
    ps->main.loop = false;
    ps->main.duration = 0.5f;
    ps->Play();
    Frames(60);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isEmitting()) << "plays again from the start";
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsAndPauseFreezes) {
    ParticleSystem* parent = MakeSystem(60, 1, false);
    ParticleSystem* child = MakeSystem(60, 1, false);
    child->transform()->SetParent(parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Play(false);
    Frames(6);
    const int count = child->particleCount();
    parent->Pause();
    EXPECT_TRUE(child->isPaused());
    Frames(10);
    EXPECT_EQ(child->particleCount(), count);
    parent->Stop();
    EXPECT_FALSE(child->isEmitting());

    // Switching the object off clears its particles; on again it plays on awake.
    child->main.playOnAwake = true;
    child->gameObject()->SetActive(false);
    EXPECT_EQ(child->particleCount(), 0);
    child->gameObject()->SetActive(true);
    EXPECT_TRUE(child->isEmitting());
}

using TrailTest = brisal::test::EngineTest;

TEST_F(TrailTest, RecordsMovementAndForgetsOldPoints) {
    GameObject* g = GameObject::Create("Comet");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    for (int i = 0; i < 10; ++i) {
        g->transform()->SetPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(trail->GetPosition(9), Vector3(9, 0, 0));
    Frames(3); // standing still adds nothing
    EXPECT_EQ(trail->positionCount(), 10);
    Frames(30);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = false;
    g->transform()->SetPosition({50, 0, 0});
    Frames(1);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    Frames(1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// A box kept from candidates, not a pass over the points: it must match one over the points alive
// while points come and go, however the object wanders (and after the storage was compacted).
TEST_F(TrailTest, BoxFollowsThePointsAliveAsTheyComeAndGo) {
    GameObject* g = GameObject::Create("Wanderer");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.0f;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jump(-3.0f, 3.0f);
    Vector3 at(0.0f);
    for (int frame = 0; frame < 400; ++frame) {
        if (frame % 120 < 80) // now and then it rests long enough for the trail to shrink to nothing
            at += Vector3(jump(rng), jump(rng), jump(rng));
        g->transform()->SetPosition(at);
        Frames(1);
        if (trail->positionCount() == 0)
            continue;
        Vector3 lo = trail->GetPosition(0), hi = lo;
        for (int i = 1; i < trail->positionCount(); ++i) {
            lo = glm::min(lo, trail->GetPosition(i));
            hi = glm::max(hi, trail->GetPosition(i));
        }
        const Bounds box = trail->bounds(), expected = Bounds::FromMinMax(lo, hi);
        ASSERT_EQ(box.center, expected.center) << "frame " << frame;
        ASSERT_EQ(box.extents, expected.extents) << "frame " << frame;
    }
}

class SkinningTest : public brisal::test::EngineTest {
protected:
    // Two vertices on a two-bone arm: one follows the shoulder, one is shared half and half.
    void SetUp() override {
        EngineTest::SetUp();
        body_ = GameObject::Create("Body");
        shoulder_ = GameObject::Create("Shoulder")->transform();
        elbow_ = GameObject::Create("Elbow")->transform();
        elbow_->SetParent(shoulder_);
        elbow_->SetLocalPosition({1, 0, 0});
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0.5f, 0, 0}, {1, 0, 0}});
        mesh->SetNormals({{0, 1, 0}, {0, 1, 0}});
        mesh->SetBoneWeights({{0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0.5f, 0.5f, 0, 0}});
        mesh->SetBindposes({shoulder_->worldToLocalMatrix(), elbow_->worldToLocalMatrix()});
        skin_ = body_->AddComponent<SkinnedMeshRenderer>();
        skin_->sharedMesh = mesh;
        skin_->bones = {shoulder_, elbow_};
    }
    GameObject* body_ = nullptr;
    Transform* shoulder_ = nullptr;
    Transform* elbow_ = nullptr;
    SkinnedMeshRenderer* skin_ = nullptr;
};

TEST_F(SkinningTest, BakedVerticesFollowTheirWeightedBones) {
    Mesh baked;
    skin_->BakeMesh(baked);
    EXPECT_EQ(baked.vertices(), skin_->sharedMesh->vertices()) << "bones at their bind poses change nothing";

    elbow_->SetLocalPosition({1, 2, 0}); // only the elbow moves, by (0, 2, 0)
    skin_->BakeMesh(baked);
    EXPECT_EQ(baked.vertices()[0], Vector3(0.5f, 0, 0));
    EXPECT_NEAR(baked.vertices()[1].y, 1.0f, 1e-5f) << "half the elbow's movement";

    body_->transform()->SetPosition({0, 10, 0}); // baked vertices are in the renderer's space
    skin_->BakeMesh(baked);
    EXPECT_NEAR(baked.vertices()[0].y, -10.0f, 1e-4f);
}

TEST_F(SkinningTest, AMissingBoneIsReportedAndLeftOut) {
    DestroyImmediate(elbow_->gameObject());
    Mesh baked;
    skin_->BakeMesh(baked);
    EXPECT_EQ(log_.Count(LogLevel::Error, "bone 1 is missing"), 1);
    EXPECT_EQ(baked.vertices()[1], Vector3(1, 0, 0)) << "the shoulder's half still counts";
}

} // namespace
