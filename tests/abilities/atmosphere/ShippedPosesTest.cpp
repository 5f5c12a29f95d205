// The shipped Meadows walk played from its flow's stores, with every transform of the loaded scenes
// looked at after each frame: the world pose each one keeps (written by planned moves, kept turns
// and group-level shortcuts) must be, to the bit, the pose worked out afresh level by level from the
// local poses, as a reader that kept nothing would get it.
//
// With BRISAL_POSE_DUMP=<file> set, the test also writes one line a frame: the frame's number and a
// hash of every object's world position and rotation, in hierarchy order. Two builds that must move
// everything alike write the same file, so a change to the pose math is checked by a diff of the
// two files (the streaks, critters, birds and agents all move in this script).

#include "tests/support/ShippedGame.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace brisal::test {
namespace {

struct FreshPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// The world pose from the local ones, nothing kept: the formulas of the reads, applied from the
// root down (a point goes up through each level; a rotation is normalised at each level).
FreshPose Fresh(const engine::Transform& t) {
    engine::Vector3 position = t.localPosition();
    for (const engine::Transform* level = t.parent(); level; level = level->parent())
        position = level->localRotation() * (level->localScale() * position) + level->localPosition();
    if (!t.parent())
        return {position, t.localRotation()};
    const engine::Quaternion product = Fresh(*t.parent()).rotation * t.localRotation();
    const float length = glm::length(product);
    return {position, length > 1e-12f ? product / length : engine::Quaternion(1, 0, 0, 0)};
}

bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return SameBits(engine::Vector3(a.x, a.y, a.z), engine::Vector3(b.x, b.y, b.z)) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}

// Zeros and non-finite parts aside: the group-level shortcut may give a zero of the other sign there,
// which the formula leaves as it is (a point with such a part takes the full formula).
bool Ordinary(const engine::Vector3& v) {
    auto part = [](float x) { return x != 0.0f && std::isfinite(x); };
    return part(v.x) && part(v.y) && part(v.z);
}

class ShippedPosesTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-walk"); }

    // Hashes the subtree's world poses into `hash`, and counts the kept poses that are not the fresh
    // ones (naming the first).
    void Visit(const engine::Transform& t, std::uint64_t& hash) {
        const engine::Vector3 position = t.position();
        const engine::Quaternion rotation = t.rotation();
        const float parts[7] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z};
        for (float part : parts)
            hash = (hash ^ std::bit_cast<std::uint32_t>(part)) * 1099511628211ull;
        const FreshPose fresh = Fresh(t);
        const bool positionDiffers = Ordinary(fresh.position) && !SameBits(position, fresh.position);
        if (positionDiffers || !SameBits(rotation, fresh.rotation)) {
            if (mismatches_++ == 0)
                firstMismatch_ = t.gameObject()->name() + " at frame " + std::to_string(frame_);
        }
        for (const engine::Transform* child : t.Children())
            Visit(*child, hash);
    }

    std::uint64_t FrameHash() {
        std::uint64_t hash = 14695981039346656037ull;
        for (engine::Scene* scene : Eng().Scenes().SearchableScenes())
            for (const engine::GameObject* root : scene->GetRootGameObjects())
                Visit(*root->transform(), hash);
        return hash;
    }

    int frame_ = 0;
    int mismatches_ = 0;
    std::string firstMismatch_;
};

TEST_F(ShippedPosesTest, KeptWorldPosesAreTheFreshOnesToTheBit) {
    const char* dumpPath = std::getenv("BRISAL_POSE_DUMP");
    std::ofstream dump;
    if (dumpPath)
        dump.open(dumpPath);
    Play("meadows-walk.txt", 40.0, [&] {
        const std::uint64_t hash = FrameHash();
        if (dump)
            dump << frame_ << ' ' << std::hex << hash << std::dec << '\n';
        ++frame_;
    });
    EXPECT_GT(frame_, 1000) << "the walk ran too short to move much";
    EXPECT_EQ(mismatches_, 0) << "first: " << firstMismatch_;
}

} // namespace
} // namespace brisal::test
