// The watchers north of the meadow as shipped: the first Meadows north script is played the way
// the brisal program plays an input script, from the stores its flow starts from. The sign, the
// vane's flag, the tilted post, the firefly, the rolling eyes, the periscope and the fading corner
// log nothing of their own, so each is checked here for what a player would see of it.

#include "tests/support/ShippedGame.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class ShippedWatchersTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-north"); }

    static GameObject* Watcher(const std::string& path) { return GameObject::Find("NorthReach/" + path); }
    static float AlphaOf(const std::string& path) {
        auto* renderer = Watcher(path)->GetComponent<engine::Renderer>();
        return renderer->materials()[0]->color().a;
    }
};

TEST_F(ShippedWatchersTest, EachWatcherKeepsItsLookAsReduzeStandsAmongThem) {
    std::optional<Quaternion> vaneStart, flagStart, periscopeStart;
    float flagDrift = 0.0f;
    bool fireflyAtTheHead = false;
    float glowAtFirstSight = -1.0f;
    ASSERT_TRUE(Play("meadows-north.txt", 60.0, [&] {
        GameObject* vane = Watcher("WeatherVane");
        if (!vane)
            return;
        if (!vaneStart) {
            vaneStart = vane->transform()->rotation();
            flagStart = Watcher("WeatherVane/Flag")->transform()->rotation();
            periscopeStart = Watcher("Periscope")->transform()->rotation();
            glowAtFirstSight = Watcher("GrassGlow")->GetComponent<engine::Light>()->intensity;
        }
        flagDrift = std::max(flagDrift, engine::QuaternionMath::Angle(
                                            Watcher("WeatherVane/Flag")->transform()->rotation(), *flagStart));
        const CharactersManager* hub = CharactersManager::Instance.Get();
        if (hub && hub->ReduzeLocation && hub->ReduzeLocation->Head)
            fireflyAtTheHead = fireflyAtTheHead ||
                               glm::distance(Watcher("Firefly")->transform()->position(),
                                             hub->ReduzeLocation->Head->transform()->position()) < 0.01f;
    }));
    ASSERT_TRUE(vaneStart);

    // The sign faces the camera wherever it stands.
    const engine::Transform* sign = Watcher("NorthSign")->transform();
    const Vector3 toCamera = glm::normalize(engine::Camera::main()->transform()->position() - sign->position());
    EXPECT_GT(glm::dot(sign->forward(), toCamera), 0.999f);

    // The vane spins; its flag keeps the heading it was placed with.
    EXPECT_GT(engine::QuaternionMath::Angle(Watcher("WeatherVane")->transform()->rotation(), *vaneStart), 10.0f);
    EXPECT_LT(flagDrift, 0.01f);

    // The tilted post stands upright, keeping only its heading.
    EXPECT_GT(glm::dot(Watcher("TiltedPost")->transform()->up(), Vector3(0, 1, 0)), 0.9999f);

    // The firefly hops to Reduze's head.
    EXPECT_TRUE(fireflyAtTheHead);

    // Three copies of the eye roll beside the template, each from its own point of the roll.
    std::set<float> startTimes;
    int eyes = 0;
    const engine::Transform* bush = Watcher("EyeBush")->transform();
    for (int i = 0; i < bush->childCount(); ++i)
        if (auto* animator = bush->GetChild(i)->gameObject()->GetComponent<engine::Animator>()) {
            ++eyes;
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("RollingEye"));
            startTimes.insert(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
        }
    EXPECT_EQ(eyes, 4);
    EXPECT_GE(startTimes.size(), 3u) << "the copies roll out of step";

    // The mouse turned the periscope.
    EXPECT_GT(engine::QuaternionMath::Angle(Watcher("Periscope")->transform()->rotation(), *periscopeStart), 1.0f);

    // The fading corner: in, out, in, and the glow still brightening.
    EXPECT_GE(AlphaOf("RisingStone"), 1.0f);
    EXPECT_LE(AlphaOf("MorningMist"), 0.0f);
    EXPECT_GE(AlphaOf("GhostFlower"), 1.0f);
    EXPECT_GT(Watcher("GrassGlow")->GetComponent<engine::Light>()->intensity, glowAtFirstSight + 100.0f);

    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
