// The collider that follows a skinned part: a vertex between two bones, the controller scheme that
// builds nothing, the one-frame pauses of the set-up, a mesh beyond the 16-bit vertex count, and a
// restart that builds a fresh table.

#include "creature/skinning/SkinnedCollisionHelper.h"

#include "characters/hub/CharactersManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class SkinnedCollisionHelperTest : public EngineTest {
protected:
    /// A part whose mesh has `vertices` vertices up a column, bent by `bones` bones one unit apart
    /// (vertex v: 0.7 to bone v % bones, 0.3 to the next one); helper and collider disabled.
    SkinnedCollisionHelper* Part(int bones, int vertices) {
        engine::GameObject* part = engine::GameObject::Create("Legs_Test");
        part->transform()->SetPosition({10, 0, 0});
        std::vector<engine::Transform*> chain;
        std::vector<engine::Matrix4x4> poses;
        for (int b = 0; b < bones; ++b) {
            engine::GameObject* bone = engine::GameObject::Create("Bone" + std::to_string(b));
            bone->transform()->SetParent(part->transform(), false);
            bone->transform()->SetLocalPosition({0, static_cast<float>(b), 0});
            chain.push_back(bone->transform());
            poses.push_back(glm::translate(engine::Matrix4x4(1.0f), engine::Vector3(0, -static_cast<float>(b), 0)));
        }
        auto mesh = std::make_shared<engine::Mesh>();
        std::vector<engine::Vector3> points;
        std::vector<engine::BoneWeight> weights;
        for (int v = 0; v < vertices; ++v) {
            const int b = v % bones;
            points.push_back({static_cast<float>(v % 3), static_cast<float>(b), 0});
            weights.push_back({b, (b + 1) % bones, 0, 0, bones > 1 ? 0.7f : 1.0f, bones > 1 ? 0.3f : 0.0f, 0, 0});
        }
        mesh->SetVertices(points);
        mesh->SetBoneWeights(weights);
        mesh->SetTriangles({0, 1, 2});
        mesh->SetBindposes(poses);
        auto* renderer = part->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->sharedMesh = mesh;
        renderer->bones.assign(chain.begin(), chain.end());
        part->AddComponent<engine::MeshCollider>()->SetEnabled(false);
        auto* helper = part->AddComponent<SkinnedCollisionHelper>();
        helper->SetEnabled(false);
        return helper;
    }
    /// Frames from enabling until the table is ready (at most `limit`).
    int FramesToReady(SkinnedCollisionHelper* helper, int limit = 1000) {
        helper->SetEnabled(true);
        int frames = 0;
        while (!helper->isReady && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    static engine::Vector3 ColliderVertex(const SkinnedCollisionHelper& helper, int v) {
        return helper.collide->sharedMesh()->vertices()[static_cast<size_t>(v)];
    }
};

TEST_F(SkinnedCollisionHelperTest, AVertexLiesBetweenItsBonesByTheirWeights) {
    SkinnedCollisionHelper* helper = Part(2, 3);
    FramesToReady(helper);
    ASSERT_NE(helper->mesh, nullptr);
    // Vertex 1 sits at bone 1 (0.7) and follows bone 0 (0.3); bone 1 is moved aside.
    engine::Transform* bone1 = helper->transform()->GetChild(1);
    bone1->SetLocalPosition({0, 1, 2});
    Frames(1);
    const engine::Vector3 underBone1(1, 1, 2); // its bind position, moved with bone 1
    const engine::Vector3 underBone0(1, 1, 0); // bone 0 did not move
    const engine::Vector3 expected = underBone1 * 0.7f + underBone0 * 0.3f;
    EXPECT_LT(glm::distance(ColliderVertex(*helper, 1), expected), 1e-4f) << "in the part's own space";
    EXPECT_TRUE(helper->collide->enabled() == false) << "the builder switches the collider, not the helper";

    // After Timer seconds the collider keeps the last pose.
    Frames(70);
    bone1->SetLocalPosition({0, 1, 5});
    Frames(2);
    EXPECT_LT(glm::distance(ColliderVertex(*helper, 1), expected), 1e-4f);
}

TEST_F(SkinnedCollisionHelperTest, UnderTheControllerSchemeNothingIsBuilt) {
    auto* hub = engine::GameObject::Create("Characters")->AddComponent<CharactersManager>();
    hub->SetEnabled(false);
    hub->CurrentControlScheme = E_ControlScheme::Controller;
    SkinnedCollisionHelper* helper = Part(2, 3);
    helper->SetEnabled(true);
    Frames(180);
    EXPECT_FALSE(helper->isReady);
    EXPECT_EQ(helper->mesh, nullptr);
    EXPECT_EQ(helper->collide.Get(), nullptr);
}

TEST_F(SkinnedCollisionHelperTest, TheSetUpPausesOneFrameAfterEvery41Items) {
    // 100 bones and 2,000 vertices are 2,100 items: 51 pauses after the one-second wait. Both
    // helpers wait from the same frame, so only the pauses tell them apart.
    SkinnedCollisionHelper* idle = Part(1, 1);
    SkinnedCollisionHelper* busy = Part(100, 2000);
    idle->SetEnabled(true);
    busy->SetEnabled(true);
    int idleFrames = 0;
    int busyFrames = 0;
    for (int frame = 1; frame <= 300 && !busy->isReady; ++frame) {
        Frames(1);
        if (idle->isReady && !idleFrames)
            idleFrames = frame;
        busyFrames = frame;
    }
    EXPECT_EQ(busyFrames - idleFrames, 51);
    EXPECT_EQ(busy->count, 9) << "the items since the last pause stay counted";
}

TEST_F(SkinnedCollisionHelperTest, AMeshBeyondTheSixteenBitVertexCountIsSkinnedWhole) {
    SkinnedCollisionHelper* helper = Part(4, 40000);
    helper->skip = 100000; // no pauses, to keep the test short
    FramesToReady(helper, 200);
    ASSERT_TRUE(helper->isReady);
    ASSERT_EQ(helper->newVert.size(), 40000u);
    Frames(1);
    // Vertex 39,999 rests where it was bound: bone 3 (0.7) and bone 0 (0.3) at their bind poses.
    EXPECT_LT(glm::distance(ColliderVertex(*helper, 39999), engine::Vector3(0, 3, 0)), 1e-3f);
}

TEST_F(SkinnedCollisionHelperTest, EnablingAgainBuildsAFreshTableAndMesh) {
    SkinnedCollisionHelper* helper = Part(2, 3);
    FramesToReady(helper);
    const auto first = helper->mesh;
    helper->SetEnabled(false);
    helper->SetEnabled(true);
    Frames(10);
    helper->SetEnabled(false); // leaving before the wait ended: that set-up is dropped
    FramesToReady(helper);
    EXPECT_NE(helper->mesh, first);
    size_t influences = 0;
    for (const CWeightList& list : helper->nodeWeights)
        influences += list.weights.size();
    EXPECT_EQ(influences, 6u) << "one table, not two";
}

TEST_F(SkinnedCollisionHelperTest, AMissingColliderIsLoggedAndTheHelperStaysIdle) {
    SkinnedCollisionHelper* helper = Part(2, 3);
    engine::DestroyImmediate(helper->GetComponent<engine::MeshCollider>());
    FramesToReady(helper);
    EXPECT_TRUE(helper->isReady);
    EXPECT_TRUE(log_.Contains("Legs_Test: SkinnedCollisionHelper: this object either has no SkinnedMeshRenderer or "
                              "has no MeshCollider!"));
    EXPECT_EQ(helper->mesh, nullptr);
}

} // namespace
} // namespace brisal::test
