// The single-rule props, one row each: the prop is set up, the frames run, and its object (or
// material, light, animator) must show what the rule gives after that many frames of 1/60 s.

#include "abilities/props/AnimationSwitch.h"
#include "abilities/props/FollowObjectComponent.h"
#include "abilities/props/MaterialOffset.h"
#include "abilities/props/MoveForward.h"
#include "abilities/props/RandomTexture.h"
#include "abilities/props/RotateMe.h"
#include "tests/abilities/props/PropsFixture.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::QuaternionMath;
using engine::Vector3;

// Runs one table row per prop: the row's build function adds the prop to a fresh object, the test
// advances the row's number of frames, and the row's check function reads the result. Expected
// values are worked out from speed and frame count, with sixty frames to a second. Both functions
// receive the object as their argument and run later than the table is set up, so they capture
// nothing. Separate tests at the end cover what does not fit a row, such as a missing camera, an
// object that removes itself and picks watched over many frames.
struct FrameCase {
    const char* name;
    /// Adds the prop to its object (the object starts at the origin, unturned, unless set here).
    std::function<void(GameObject&)> build;
    int frames;
    std::function<void(GameObject&)> check;
};

// googletest finds this through the argument's namespace and prints the row's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// Sine and cosine of 45 degrees, the angle reached by the rows that turn 90 degrees per second for
// 30 frames.
constexpr float kS45 = 0.70710678f;

Vector3 Forward(GameObject& g) {
    return g.transform()->forward();
}
Vector3 Up(GameObject& g) {
    return g.transform()->up();
}

const FrameCase kCases[] = {
    {"MoveForward goes along its own forward axis",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 90, 0}); // forward is +x
         // The prop keeps its default speed: 0.5 units in 60 frames, so 0.5 per second.
         g.AddComponent<MoveForward>();
     },
     60, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {0.5f, 0, 0}); }},
    {"MoveDown sinks along the world's down axis however it is turned",
     [](GameObject& g) {
         // Pitched by a quarter turn, the object's own down axis is horizontal, so movement along
         // it would miss the expected point. The 2.5 units in half a second make 5 per second.
         g.transform()->SetEulerAngles({90, 0, 0});
         g.AddComponent<MoveDown>();
     },
     30, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {0, -2.5f, 0}); }},
    {"TranslateForward accelerates by 6 a second, climbing a twentieth of its way",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 90, 0});
         g.AddComponent<TranslateForward>();
     },
     // Speeds 1 + 6k/60 for k = 1..60: the way is 1 + 3.05.
     60,
     [](GameObject& g) {
         // The speed is raised before each move, hence k from 1: the sum of 6k/3600 is 6 ×
         // 1830/3600 = 3.05. Moving first would give 2.95, well outside the tolerance. The height
         // is 4.05/20 = 0.2025.
         PropsTest::ExpectNear(g.transform()->position(), {4.05f, 4.05f / 20.0f, 0}, 1e-3f);
         EXPECT_NEAR(g.GetComponent<TranslateForward>()->speed, 7.0f, 1e-4f);
     }},
    {"MoveToObject pulls its object a share of dt x smoothPos of the rest each frame",
     [](GameObject& g) {
         GameObject* goal = GameObject::Create("Goal");
         goal->transform()->SetPosition({10, 0, 0});
         auto* prop = g.AddComponent<MoveToObject>();
         prop->ObjectToMove = &g;
         prop->ObjectToMoveTo = goal;
         // With dt = 1/60 the share is 6/60. Frame one covers 1 of the 10 units, frame two a tenth
         // of the remaining 9, which makes 1.9.
         prop->smoothPos = 6.0f; // a tenth per frame
     },
     2, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {1.9f, 0, 0}); }},
    {"TransformPos is at its end once t reaches duration, and stays",
     [](GameObject& g) {
         GameObject* end = GameObject::Create("End");
         end->transform()->SetPosition({4, 2, 0});
         // The frames run well beyond the arrival, so the tight tolerance also catches overshoot
         // or drift after the end.
         g.AddComponent<TransformPos>()->EndPosition = end;
     },
     90, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {4, 2, 0}, 1e-6f); }},
    {"TransformPos is on its way halfway through",
     [](GameObject& g) {
         GameObject* end = GameObject::Create("End");
         end->transform()->SetPosition({4, 0, 0});
         g.AddComponent<TransformPos>()->EndPosition = end;
     },
     30,
     [](GameObject& g) {
         // Only loose bounds, so the row does not depend on the shape of the easing curve.
         EXPECT_GT(g.transform()->position().x, 0.5f);
         EXPECT_LT(g.transform()->position().x, 4.0f);
     }},
    {"TransformPos with a duration of 0 arrives in its first frame",
     [](GameObject& g) {
         GameObject* end = GameObject::Create("End");
         end->transform()->SetPosition({4, 0, 0});
         auto* prop = g.AddComponent<TransformPos>();
         prop->EndPosition = end;
         // A progress computed as elapsed time over duration would divide by zero here; the prop
         // has to land on its end all the same.
         prop->duration = 0.0f;
     },
     1, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {4, 0, 0}, 1e-6f); }},
    {"Bobbing rides a ping-pong of the game time on its starting height",
     [](GameObject& g) {
         g.transform()->SetPosition({3, 1, 2});
         g.AddComponent<Bobbing>()->posY = 0.5f;
     },
     47,
     [](GameObject& g) {
         // The bob follows the global game time, not the prop's age, so the expected value is
         // computed from the same clock after the last frame. It runs between 0 and 0.5, so the
         // object never sinks below its starting height.
         const float bob = engine::Mathf::PingPong(engine::Time::time(), 0.5f);
         PropsTest::ExpectNear(g.transform()->position(), {3, 1 + bob, 2});
     }},
    {"Bobbing with no height stays put",
     [](GameObject& g) {
         g.transform()->SetPosition({3, 1, 2});
         g.AddComponent<Bobbing>();
     },
     10, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {3, 1, 2}, 0); }},
    {"RotateMeBehaviour turns about the world's up axis even when tilted",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 0, 90}); // rolled over: its own up is sideways
         // 90 degrees per second for one second turns forward from +z to +x. A turn about the
         // tilted object's own up axis would send it up or down instead.
         g.AddComponent<RotateMeBehaviour>()->RotationSpeed = 90.0f;
     },
     60, [](GameObject& g) { PropsTest::ExpectNear(Forward(g), {1, 0, 0}); }},
    {"RotateMe_Intro turns about each of its own axes switched on",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 90, 0});
         auto* prop = g.AddComponent<RotateMe_Intro>();
         // One axis on and the other off shows that the switches are obeyed. Forward starts at +x,
         // and 45 degrees of pitch tip it downwards, giving equal parts of +x and -y.
         prop->AxisX = true;
         prop->AxisY = false;
         prop->rotationSpeedX = 90.0f;
     },
     30, [](GameObject& g) { PropsTest::ExpectNear(Forward(g), {kS45, -kS45, 0}); }},
    {"INF_ContinuousRotation about its own axes",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 90, 0});
         auto* prop = g.AddComponent<INF_ContinuousRotation>();
         prop->X = 90.0f;
         // Same start and angle as the RotateMe_Intro row, so the same forward direction is
         // expected.
         prop->local = true;
     },
     30, [](GameObject& g) { PropsTest::ExpectNear(Forward(g), {kS45, -kS45, 0}); }},
    {"INF_ContinuousRotation about the world's axes",
     [](GameObject& g) {
         g.transform()->SetEulerAngles({0, 90, 0});
         g.AddComponent<INF_ContinuousRotation>()->X = 90.0f;
     },
     30,
     [](GameObject& g) {
         PropsTest::ExpectNear(Forward(g), {1, 0, 0}); // along the world's x: untouched
         // Up shows the turn that forward cannot: 45 degrees about the world's x tip it from +y
         // towards +z.
         PropsTest::ExpectNear(Up(g), {0, kS45, kS45});
     }},
    {"Tiling slides the main texture along v",
     [](GameObject& g) {
         auto* renderer = PropsTest::Rendered(&g);
         auto* prop = g.AddComponent<Tiling>();
         prop->thisMat = renderer;
         // One second at 0.6 gives an offset of 0.6, which stays below 1, so the check holds
         // whether or not the offset wraps.
         prop->speed = 0.6f;
     },
     60,
     [](GameObject& g) {
         const auto material = g.GetComponent<engine::MeshRenderer>()->material();
         EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.0f, 1e-6f);
         EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.6f, 1e-4f);
     }},
    {"WaterfallTiling slides its detail layer at half the main texture's speed",
     [](GameObject& g) {
         auto* renderer = PropsTest::Rendered(&g);
         auto* prop = g.AddComponent<WaterfallTiling>();
         prop->thisMat = renderer;
         prop->speed = 0.6f;
     },
     60,
     [](GameObject& g) {
         const auto material = g.GetComponent<engine::MeshRenderer>()->material();
         EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.6f, 1e-4f);
         // Half of 0.6 over the same second; reading both layers from one material catches a
         // mix-up of the two speeds.
         EXPECT_NEAR(material->GetTextureOffset("_DetailAlbedoMap").y, 0.3f, 1e-4f);
     }},
    {"RandomColor gives an opaque colour of its own",
     [](GameObject& g) {
         PropsTest::Rendered(&g);
         g.AddComponent<RandomColor>();
     },
     1,
     [](GameObject& g) {
         const engine::Color c = g.GetComponent<engine::MeshRenderer>()->material()->color();
         EXPECT_EQ(c.a, 1.0f);
         EXPECT_NE(c, engine::Color::White);
         for (float channel : {c.r, c.g, c.b}) {
             EXPECT_GE(channel, 0.0f);
             EXPECT_LE(channel, 1.0f);
         }
     }},
    {"AnimationSwitch with one idle animation always picks 1",
     [](GameObject& g) {
         auto* animator = PropsTest::PropAnimator(&g);
         // A value outside the valid range, so reading 1 afterwards proves that a pick was made.
         // Forty frames reach past the first pick at 0.5 s.
         animator->SetInteger("IdleState", 7);
         g.AddComponent<AnimationSwitch>()->animator = animator;
     },
     40, [](GameObject& g) { EXPECT_EQ(g.GetComponent<engine::Animator>()->GetInteger("IdleState"), 1); }},
    {"AnimatorRandomSpeed changes the speed in its first frame, within its bounds",
     [](GameObject& g) {
         // The animator sits on a child, so the prop has to search below its own object to find
         // it.
         GameObject* child = GameObject::Create("Body");
         child->transform()->SetParent(g.transform());
         PropsTest::PropAnimator(child);
         auto* prop = g.AddComponent<AnimatorRandomSpeed>();
         prop->minSpeed = 2.0f;
         prop->maxSpeed = 3.0f;
     },
     1,
     [](GameObject& g) {
         const float speed = g.GetComponentInChildren<engine::Animator>()->speed;
         EXPECT_GE(speed, 2.0f);
         EXPECT_LE(speed, 3.0f);
         // The first frame also draws the time of the next change, a whole number of seconds from
         // 5 to 14.
         const float next = g.GetComponent<AnimatorRandomSpeed>()->timerEnd;
         EXPECT_EQ(next, std::floor(next)) << "whole seconds";
         EXPECT_GE(next, 5.0f);
         EXPECT_LE(next, 14.0f);
     }},
    {"DustBehaviour stays with the main camera",
     [](GameObject& g) {
         g.AddComponent<DustBehaviour>();
         // The camera moves after the prop was added, so a position remembered at creation would
         // fail; the zero tolerance asks for an exact copy.
         engine::Camera::main()->transform()->SetPosition({5, 6, 7});
     },
     1, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {5, 6, 7}, 0); }},
    {"FollowWiggleBehaviour does nothing of its own",
     [](GameObject& g) {
         g.transform()->SetPosition({1, 2, 3});
         g.AddComponent<FollowWiggleBehaviour>();
     },
     30, [](GameObject& g) { PropsTest::ExpectNear(g.transform()->position(), {1, 2, 3}, 0); }},
};

class PropFramesTest : public PropsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PropFramesTest, AfterItsFrames) {
    const FrameCase& c = GetParam();
    GameObject* prop = GameObject::Create("Prop");
    c.build(*prop);
    // Messages logged while building are dropped, so the two counts at the end judge the frames
    // and the check alone.
    log_.Clear();
    Frames(c.frames);
    c.check(*prop);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Props, PropFramesTest, ::testing::ValuesIn(kCases));

TEST_F(PropsTest, DustWithoutAMainCameraStaysWhereItIs) {
    GameObject* dust = Object("Dust", {1, 1, 1});
    dust->AddComponent<DustBehaviour>();
    // The camera goes before the first frame, so the prop never has a position to follow and must
    // cope with none on every frame.
    engine::DestroyImmediate(camera_);
    Frames(3);
    ExpectNear(dust->transform()->position(), {1, 1, 1}, 0);
}

TEST_F(PropsTest, AnimatorRandomSpeedWithoutAnAnimatorRemovesItsObject) {
    GameObject* prop = Object("Lonely");
    prop->AddComponent<AnimatorRandomSpeed>();
    Frames(2);
    // Looked up by name, since the prop pointer dangles once the object has removed itself.
    EXPECT_EQ(GameObject::Find("Lonely"), nullptr);
}

TEST_F(PropsTest, AnimationSwitchPicksEveryIdleVariantAndNoOther) {
    GameObject* prop = Object("Idler");
    auto* animator = PropAnimator(prop);
    auto* prop_switch = prop->AddComponent<AnimationSwitch>();
    prop_switch->animator = animator;
    prop_switch->AmountOfIdleAnimations = 3;
    // Indexed directly by the picked value, so slot 0 stays unused. The range assertions come
    // before the write and end the test before a bad value could index outside the array.
    bool seen[4] = {};
    Frames(31); // the first pick comes after the 0.5 s the timer starts with
    // Ten seconds with a timer that stays at or below 0.5 s leave room for about twenty picks,
    // enough to make missing one of three variants unlikely.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const int v = animator->GetInteger("IdleState");
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen[v] = true;
        ASSERT_LE(prop_switch->SwitchTimer, 0.5f);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

} // namespace
} // namespace brisal::test
