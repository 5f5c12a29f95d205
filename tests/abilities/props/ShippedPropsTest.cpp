// The props corner of Pink Hills as shipped: the Pink Hills props script is played the way the
// brisal program plays an input script, from the first scene of the build list, with the README's
// store (Pink Hills, Rovuza met); every placed animator must have moved or acted on the way.

#include "tests/support/ShippedGame.h"

#include "abilities/props/MoveForward.h"
#include "abilities/props/RotateMe.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::Vector3;

class ShippedPropsTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("pinkhills-props"); }

    static GameObject* Prop(const std::string& path) { return GameObject::Find("Props/" + path); }
    static engine::Animator* AnimatorOf(const std::string& path) {
        GameObject* g = Prop(path);
        return g ? g->GetComponent<engine::Animator>() : nullptr;
    }
    static std::shared_ptr<engine::Material> MaterialOf(const std::string& path, int index = 0) {
        GameObject* g = Prop(path);
        auto* renderer = g ? g->GetComponent<engine::Renderer>() : nullptr;
        return renderer ? renderer->materials()[size_t(index)] : nullptr;
    }

    /// Plays data/scripts/`name` to its quit line (or `limit` seconds), calling `watch` after each
    /// frame once the props are in the scene; false when the script never quit.
    template <class Watch>
    bool PlayWatching(const std::string& name, double limit, Watch watch) {
        return Play(name, limit, [&] {
            if (GameObject::Find("Props"))
                watch();
        });
    }
};

TEST_F(ShippedPropsTest, EveryPlacedPropMovesOrActsAsReduzeWalksPast) {
    // Where things stood when the props came in, and what the reactive ones did on the way.
    std::map<std::string, Vector3> startPosition;
    std::map<std::string, engine::Quaternion> startRotation;
    const char* const movers[] = {"Drifter", "SinkingLeaf", "Eagle", "Balloon", "SlidingStone", "FakeRovuza",
                                  "Windwheel", "Pinwheel", "Gear", "Spinner", "WigglyReed"};
    bool coralClosed = false, windmillAwake = false, rovuzaPlaced = false;
    std::set<std::string> crabClips;
    Vector3 bobLow{99}, bobHigh{-99};
    ASSERT_TRUE(PlayWatching("pinkhills-props.txt", 120.0, [&] {
        for (const char* name : movers)
            if (GameObject* g = Prop(name); g && !startPosition.count(name)) {
                startPosition[name] = g->transform()->position();
                startRotation[name] = g->transform()->rotation();
            }
        if (engine::Animator* coral = AnimatorOf("TubeCoral"))
            coralClosed = coralClosed || coral->GetCurrentAnimatorStateInfo(0).IsName("Closed");
        if (engine::Animator* windmill = AnimatorOf("Windmill"))
            windmillAwake = windmillAwake || (windmill->enabled() && windmill->GetCurrentAnimatorStateInfo(0).IsName("Active"));
        GameObject* rig = GameObject::Find("DontDestroyOnLoad/CharacterHolder/Rovuza");
        if (rig && Prop("RovuzaStart") == nullptr && !rovuzaPlaced)
            rovuzaPlaced = glm::distance(rig->transform()->position(), Vector3(6, 1.5f, 16)) < 0.5f;
        if (GameObject* crab = Prop("Crab"))
            for (const char* clip : {"CrabWalk", "CrabWave"})
                if (crab->GetComponent<engine::Animation>()->IsPlaying(clip))
                    crabClips.insert(clip);
        if (GameObject* flower = Prop("BobbingFlower")) {
            bobLow = glm::min(bobLow, flower->transform()->position());
            bobHigh = glm::max(bobHigh, flower->transform()->position());
        }
    }));

    // Movers.
    auto moved = [&](const char* name) { return Prop(name)->transform()->position() - startPosition[name]; };
    EXPECT_GT(moved("Drifter").z, 1.0f) << "forward at 0.05 a second";
    EXPECT_LT(moved("SinkingLeaf").y, -0.5f);
    EXPECT_EQ(moved("Eagle"), Vector3(0)) << "the take-off waits for its set piece";
    EXPECT_FALSE(Prop("Eagle")->GetComponent<TranslateForward>()->enabled());
    EXPECT_GT(moved("Balloon").z, 1.0f);
    EXPECT_LT(glm::distance(Prop("SlidingStone")->transform()->position(), Vector3(0, 0.3f, 8)), 1e-3f);
    EXPECT_LT(glm::distance(Prop("FakeRovuza")->transform()->position(), Vector3(2, 1.5f, 9)), 1e-3f)
        << "the stand-in's narration is 9.5 s long";
    const float fakeBob = Prop("FakeRovuza/Body")->transform()->localPosition().y;
    EXPECT_GE(fakeBob, 0.0f);
    EXPECT_LE(fakeBob, 0.1f);
    EXPECT_GE(bobLow.y, 0.5f - 1e-4f);
    EXPECT_LE(bobHigh.y, 0.8f + 1e-4f);
    EXPECT_GT(bobHigh.y - bobLow.y, 0.25f);
    // Rotators and the twitching reed.
    for (const char* name : {"Windwheel", "Pinwheel", "Gear", "Spinner"})
        EXPECT_GT(engine::QuaternionMath::Angle(Prop(name)->transform()->rotation(), startRotation[name]), 1.0f)
            << name;
    EXPECT_NE(moved("WigglyReed"), Vector3(0));
    EXPECT_LE(glm::length(moved("WigglyReed")), 0.1f * 1.7321f + 1e-4f);
    // Hovers and the follower.
    const float hover = Prop("LampPost/HoveringLamp")->transform()->localPosition().z;
    EXPECT_GE(hover, -0.25f);
    EXPECT_LE(hover, 0.25f);
    const Vector3 spark = Prop("SparkHome/Spark")->transform()->localPosition();
    EXPECT_TRUE(spark.x >= -2 && spark.x <= 2 && spark.y >= -2 && spark.y <= 2 && spark.z >= -0.5f && spark.z <= 0);
    EXPECT_NE(spark, Vector3(0));

    // Scrolling and pulsing textures, colours and random looks.
    EXPECT_GT(MaterialOf("Stream")->GetTextureOffset("_MainTex").y, 5.0f);
    EXPECT_GT(MaterialOf("Waterfall")->GetTextureOffset("_DetailAlbedoMap").y, 5.0f);
    EXPECT_TRUE(MaterialOf("GlowMoss")->HasProperty("_TintColor"));
    EXPECT_TRUE(MaterialOf("GlowRock", 1)->HasProperty("_TintColor"));
    EXPECT_FALSE(MaterialOf("GlowRock", 0)->HasProperty("_TintColor"));
    EXPECT_EQ(Prop("ColourLantern")->GetComponent<engine::Light>()->color, engine::Color(0.55f, 0.6f, 1, 1));
    EXPECT_NE(MaterialOf("ColourPebble")->color(), engine::Color::White);
    const std::set<std::string> pebbles = {"Simple1_Albedo", "Knitted12_Albedo", "Pattern3_Albedo"};
    ASSERT_NE(MaterialOf("TexturedPebble")->GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(pebbles.count(MaterialOf("TexturedPebble")->GetTexture("_MainTex")->name()));
    EXPECT_NE(MaterialOf("ShellPebble")->GetTexture("_BumpMap"), nullptr);
    EXPECT_TRUE(MaterialOf("ShellPebble")->IsKeywordEnabled("_NORMALMAP"));
    EXPECT_NE(MaterialOf("TubeCoral")->GetTexture("_MainTex"), nullptr);
    EXPECT_NE(MaterialOf("FlowerCoral")->GetTexture("_MainTex"), nullptr);

    // Animator drivers.
    const int idle = AnimatorOf("IdleCritter")->GetInteger("IdleState");
    EXPECT_GE(idle, 1);
    EXPECT_LE(idle, 3);
    const float sway = AnimatorOf("SwayingGrass/Blades")->speed;
    EXPECT_TRUE(sway >= 0.1f && sway <= 1.0f && sway != 1.0f) << sway;
    EXPECT_EQ(crabClips, (std::set<std::string>{"CrabWalk", "CrabWave"})) << "the crab's clips one after another";
    // The camera settles after the frame's updates: the dust is where it stood at the frame's start.
    EXPECT_LT(glm::distance(Prop("Dust")->transform()->position(), engine::Camera::main()->transform()->position()), 0.1f);

    // What Reduze's nearness did on the back row.
    EXPECT_TRUE(coralClosed) << "the tube coral closed as Reduze came near";
    EXPECT_TRUE(AnimatorOf("TubeCoral")->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "and opened after";
    EXPECT_TRUE(windmillAwake);
    EXPECT_FALSE(AnimatorOf("Windmill")->enabled()) << "asleep 5 s after Reduze left";
    EXPECT_EQ(Prop("Windmill")->layer(), 2);
    EXPECT_TRUE(rovuzaPlaced) << "Rovuza's rig was put at its starting place";
    EXPECT_FALSE(Prop("MeetRovuza")->GetComponent<engine::Collider>()->enabled());

    // Nothing in the shipped data is refused or missing along the way.
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
