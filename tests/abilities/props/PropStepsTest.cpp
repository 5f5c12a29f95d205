// The props with more than one step: RotateMe's drawn speeds, the pulsing scrollers, the animation
// that sleeps while Reduze is away, the event that places Rovuza, the hovers and the follower.

#include "abilities/props/AnimationSwitch.h"
#include "abilities/props/FollowObjectComponent.h"
#include "abilities/props/HoverComponent.h"
#include "abilities/props/MaterialOffset.h"
#include "abilities/props/RotateMe.h"
#include "abilities/props/ToggleRovuza.h"
#include "tests/abilities/props/PropsFixture.h"

#include "engine/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <set>

namespace brisal::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// --- RotateMe ------------------------------------------------------------------------------------

TEST_F(PropsTest, RotateMeByDefaultSpinsAboutItsOwnUpAtANewSpeedEachSecond) {
    GameObject* gear = Object("Gear");
    // A turn about the world's up would swing this tilted axis round, while a turn about the
    // gear's own up leaves it where it is. That difference is what the check on `up` inside the
    // loop relies on.
    gear->transform()->SetEulerAngles({0, 0, 30}); // tilted: its own up is not the world's
    const Vector3 up = gear->transform()->up();
    auto* rotate = gear->AddComponent<RotateMe>();
    std::set<float> speeds;
    bool forwards = false, backwards = false;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frames(1);
        const float speed = rotate->currentRotationSpeedY;
        ASSERT_LE(std::fabs(speed), 25.0f);
        // The speed holds still between draws, so the number of different values in the set is the
        // number of draws: about ten in ten seconds, with one either way for where the first and
        // last fall.
        speeds.insert(speed);
        forwards = forwards || speed > 0;
        backwards = backwards || speed < 0;
        ExpectNear(gear->transform()->up(), up); // only turned about that axis
    }
    EXPECT_GE(speeds.size(), 9u);
    EXPECT_LE(speeds.size(), 11u) << "about one draw a second";
    EXPECT_TRUE(forwards && backwards) << "a coin flip picks each direction";
    // 25 is both the upper limit of a draw and the value these two fields start with, so finding
    // it unchanged means that no draw has touched them.
    EXPECT_FLOAT_EQ(rotate->currentRotationSpeedX, 25.0f) << "axes switched off are not drawn";
    EXPECT_FLOAT_EQ(rotate->currentRotationSpeedZ, 25.0f);
}

TEST_F(PropsTest, RotateMeWithoutRandomTurnsAtTheSpeedAPuzzleSets) {
    GameObject* gear = Object("Gear");
    auto* rotate = gear->AddComponent<RotateMe>();
    rotate->ChangeRandomRotation = false;
    rotate->rotationSpeedY = 90.0f;
    Frames(2); // the first frame still turns at the speed it was made with
    auto yaw = [gear] { return gear->transform()->eulerAngles().y; };
    const float before = yaw();
    Frames(30);
    // Half a second at 90 degrees a second is 45. DeltaAngle gives the shortest signed turn, so
    // passing 360 does no harm: from 350 to 35 is also 45. It keeps the sign as well, which the
    // reversed turn below needs.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(before, yaw()), 45.0f, 1e-2f);

    rotate->rotationSpeedY = -60.0f; // the puzzle reverses the gear
    // One frame goes by before the yaw is sampled, so that all 30 measured frames run at the new
    // speed: -60 degrees a second for half a second is -30.
    Frames(1);
    const float reversed = yaw();
    Frames(30);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(reversed, yaw()), -30.0f, 1e-2f);
}

// --- MaterialOffset and MaterialOffsetArray ------------------------------------------------------

TEST_F(PropsTest, MaterialOffsetCreepsFromARandomOffsetWhileItsTintFollowsTheCurve) {
    GameObject* moss = Object("Moss");
    auto* renderer = Rendered<engine::SkinnedMeshRenderer>(moss);
    GameObject* other = Object("SameMaterial");
    auto* otherRenderer = other->AddComponent<engine::MeshRenderer>();
    // A second renderer on the same material acts as a witness: if the prop scrolled the shared
    // material, the offset would show up here too.
    otherRenderer->SetSharedMaterial(renderer->sharedMaterial());
    auto* prop = moss->AddComponent<MaterialOffset>();
    prop->Renderer = renderer;
    prop->SpeedX = 0.6f;
    prop->SpeedY = -1.2f;
    Frames(1);

    // The drawn duration is a whole number of seconds, from 15 up to and including 29.
    EXPECT_EQ(prop->duration, std::floor(prop->duration));
    EXPECT_GE(prop->duration, 15.0f);
    EXPECT_LE(prop->duration, 29.0f);
    // The starting offset is random and is set by the first frame, so it is read only now and the
    // scroll is checked as a difference: 60 frames are one second, which makes the change equal to
    // SpeedX and SpeedY.
    const engine::Vector2 start = prop->offset;
    Frames(60);
    const auto material = renderer->material();
    EXPECT_NEAR(prop->offset.x - start.x, 0.6f, 1e-4f);
    EXPECT_NEAR(prop->offset.y - start.y, -1.2f, 1e-4f);
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), prop->offset);
    const engine::Color tint = material->GetColor("_TintColor");
    EXPECT_EQ(tint.r, 0.1f);
    EXPECT_NEAR(tint.a, prop->AnimationCurve.Evaluate(prop->tweenTime), 1e-6f);
    EXPECT_GT(prop->tweenTime, 0.0f);
    EXPECT_EQ(otherRenderer->sharedMaterial()->GetTextureOffset("_MainTex"), engine::Vector2(0, 0))
        << "the renderer's own copy scrolls, not the shared material";
}

TEST_F(PropsTest, MaterialOffsetRestsItsTintForAFrameAndDrawsANewCycle) {
    GameObject* moss = Object("Moss");
    auto* renderer = Rendered<engine::SkinnedMeshRenderer>(moss);
    auto* prop = moss->AddComponent<MaterialOffset>();
    prop->Renderer = renderer;
    Frames(1);
    // This must follow the first frame, which draws a duration of its own and would overwrite a
    // value set earlier.
    prop->duration = 0.05f; // a short cycle: three frames
    while (prop->tweenTime < 1.0f)
        Frames(1);
    // Taken in the frame in which tweenTime reaches 1. That frame still writes a tint; the reset
    // to 0 and the new duration come one frame later, without a tint, and the frame after that
    // begins the new cycle's tint.
    const engine::Color last = renderer->material()->GetColor("_TintColor");
    EXPECT_NEAR(last.a, prop->AnimationCurve.Evaluate(prop->tweenTime), 1e-6f);
    Frames(1);
    EXPECT_EQ(prop->tweenTime, 0.0f);
    EXPECT_GE(prop->duration, 15.0f) << "a new cycle of 15 to 29 s";
    EXPECT_EQ(renderer->material()->GetColor("_TintColor"), last) << "no tint in the frame the cycle ends";
    Frames(1);
    EXPECT_GT(prop->tweenTime, 0.0f);
    EXPECT_LT(renderer->material()->GetColor("_TintColor").a, last.a) << "the new cycle starts low";
}

TEST_F(PropsTest, MaterialOffsetArrayDrivesOnlyItsMaterial) {
    GameObject* rock = Object("Rock");
    auto* renderer = Rendered(rock, 3);
    auto* prop = rock->AddComponent<MaterialOffsetArray>();
    prop->Renderer = renderer;
    // Despite its name, materialCount is an index: 1 picks the second of the three materials, and
    // the loop below checks that its neighbours at 0 and 2 are untouched.
    prop->materialCount = 1;
    Frames(5);
    const auto materials = renderer->materials();
    EXPECT_EQ(materials[1]->GetTextureOffset("_MainTex"), prop->offset);
    EXPECT_TRUE(materials[1]->HasProperty("_TintColor"));
    for (int i : {0, 2}) {
        EXPECT_EQ(materials[i]->GetTextureOffset("_MainTex"), engine::Vector2(0, 0));
        EXPECT_FALSE(materials[i]->HasProperty("_TintColor"));
    }

    GameObject* wrong = Object("WrongRock");
    auto* prop2 = wrong->AddComponent<MaterialOffsetArray>();
    prop2->Renderer = Rendered(wrong, 2);
    // Two materials have the indices 0 and 1, so 2 is the first value out of range. The component
    // must report it once over the three frames and not once in each.
    prop2->materialCount = 2;
    log_.Clear();
    Frames(3);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "names no material"), 1);
}

// --- AutoAnimateComponent ------------------------------------------------------------------------

class AutoAnimateTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        GameObject* prop = Object("Windmill");
        animator_ = PropAnimator(prop);
        auto_ = prop->AddComponent<AutoAnimateComponent>();
        auto_->MyAnimator = animator_;
        // The prop starts awake and goes to sleep by itself within about a second. Waiting here
        // means that both tests begin with it asleep, which the first one confirms before it does
        // anything else.
        Seconds(1.1f);
    }
    engine::Animator* animator_ = nullptr;
    AutoAnimateComponent* auto_ = nullptr;
};

TEST_F(AutoAnimateTest, ItSleepsOnTheIgnoredLayerUntilReduzeComes) {
    EXPECT_EQ(auto_->gameObject()->layer(), 2);
    EXPECT_FALSE(animator_->enabled());

    auto_->TriggerEnter();
    EXPECT_TRUE(animator_->enabled());
    EXPECT_TRUE(animator_->GetBool("Activate"));
    EXPECT_GE(animator_->speed, 0.25f);
    EXPECT_LE(animator_->speed, 1.0f);

    auto_->TriggerExit();
    EXPECT_TRUE(animator_->GetBool("DeActivate"));
    // 4.9 s is just inside the five seconds of closing, and the further 0.2 s brings it to 5.1 s,
    // so the two checks enclose the moment the animator is switched off.
    Seconds(4.9f);
    EXPECT_TRUE(animator_->enabled()) << "it plays its closing for 5 s";
    Seconds(0.2f);
    EXPECT_FALSE(animator_->enabled());
}

TEST_F(AutoAnimateTest, ReduzeComingBackWithinFiveSecondsKeepsItAwake) {
    auto_->TriggerEnter();
    auto_->TriggerExit();
    Seconds(3.0f);
    auto_->TriggerEnter();
    // The sleep set off by TriggerExit would fall due two seconds into this wait. Ten seconds run
    // well past it, so an animator that is still on shows that the second TriggerEnter called it
    // off.
    Seconds(10.0f);
    EXPECT_TRUE(animator_->enabled());
}

// --- ToggleRovuza --------------------------------------------------------------------------------

class ToggleRovuzaTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        // Switched off beforehand so that its coming on can be seen as the work of the toggle.
        rovuzaAnchors_->Rotator->SetActive(false);
        start_ = Object("RovuzaStart", {3, 0.5f, 7});
        volume_ = Object("MeetRovuza");
        collider_ = volume_->AddComponent<engine::SphereCollider>();
        collider_->SetIsTrigger(true);
        toggle_ = volume_->AddComponent<ToggleRovuza>();
        toggle_->Delay = 2.0f;
        toggle_->startLocation = start_;
        // Lets the component start up before the tests use it; its layer, for one, is checked at
        // once without a further frame.
        Frames(1);
    }
    GameObject* start_ = nullptr;
    GameObject* volume_ = nullptr;
    engine::SphereCollider* collider_ = nullptr;
    ToggleRovuza* toggle_ = nullptr;
};

TEST_F(ToggleRovuzaTest, ReduzesArrivalPlacesRovuzaOnceAfterTheDelay) {
    EXPECT_EQ(volume_->layer(), 2);
    volume_->SendMessage("TriggerEnter", reduze_);
    EXPECT_FALSE(collider_->enabled()) << "the pulse finds it no more";
    Seconds(1.9f);
    EXPECT_FALSE(rovuzaAnchors_->Rotator->activeSelf());
    EXPECT_FALSE(hub_->noise);

    // 1.9 s + 0.15 s = 2.05 s, just past the delay of 2 s. The call, the body and the placing are
    // all checked after this one step.
    Seconds(0.15f);
    EXPECT_TRUE(hub_->noise) << "Reduze calls out";
    EXPECT_TRUE(rovuzaAnchors_->Rotator->activeSelf());
    ExpectNear(rovuzaAnchors_->transform()->position(), {3, 0.5f, 7}, 0);
    EXPECT_FALSE(start_->activeSelf());

    // Nothing more happens, whatever comes later.
    rovuzaAnchors_->transform()->SetPosition({0, 0, 0});
    volume_->SendMessage("TriggerEnter", reduze_);
    Seconds(3.0f);
    ExpectNear(rovuzaAnchors_->transform()->position(), {0, 0, 0}, 0);
}

TEST_F(ToggleRovuzaTest, ToggleOffHidesRovuzasBody) {
    // SetUp left the body hidden, so it has to be shown first for the hiding to mean anything.
    // ToggleObjects is called directly and acts without the delay, and it moves Rovuza to the
    // start place even when ToggleOn is false.
    rovuzaAnchors_->Rotator->SetActive(true);
    toggle_->ToggleOn = false;
    toggle_->ToggleObjects();
    EXPECT_FALSE(rovuzaAnchors_->Rotator->activeSelf());
    ExpectNear(rovuzaAnchors_->transform()->position(), {3, 0.5f, 7}, 0);
}

// --- Hovers --------------------------------------------------------------------------------------

struct StateCase {
    E_RovuzaCharacterStates state;
    // Tells which behaviour the hover should show: settling at its parent's origin or bobbing. The
    // Entering states count as being in a machine already, while LockedCinematic does not.
    bool inMachine;
};
const StateCase kStates[] = {
    {E_RovuzaCharacterStates::Idle, false},
    {E_RovuzaCharacterStates::LookAtMouse, false},
    {E_RovuzaCharacterStates::BigLight, false},
    {E_RovuzaCharacterStates::Scanning, false},
    {E_RovuzaCharacterStates::EnteringKnittingMachine, true},
    {E_RovuzaCharacterStates::InKnittingMachine, true},
    {E_RovuzaCharacterStates::EnteringBluePrintMachine, true},
    {E_RovuzaCharacterStates::InBluePrintMachine, true},
    {E_RovuzaCharacterStates::LockedCinematic, false},
    {E_RovuzaCharacterStates::EnteringMemoryMachine, true},
    {E_RovuzaCharacterStates::InMemoryMachine, true},
    {E_RovuzaCharacterStates::EnteringMagnetMachine, true},
    {E_RovuzaCharacterStates::InMagnetMachine, true},
};

TEST_F(PropsTest, HoverBobsOnItsOwnZAxisAndSettlesWhileRovuzaIsInAMachine) {
    GameObject* parent = Object("Rig");
    for (const StateCase& c : kStates) {
        SCOPED_TRACE(engine::EnumName(c.state));
        hub_->CurrentRovuzaCharacterState = c.state;
        GameObject* body = Object("Body");
        body->transform()->SetParent(parent->transform(), false);
        body->transform()->SetLocalPosition({0.4f, 0.3f, 0.6f});
        body->AddComponent<HoverComponent>();
        // Both start beyond the range z can take here, on the wrong side, so the first frame
        // replaces them with a real reading.
        float lowest = 1, highest = -1;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Frames(1);
            lowest = std::min(lowest, body->transform()->localPosition().z);
            highest = std::max(highest, body->transform()->localPosition().z);
        }
        const Vector3 at = body->transform()->localPosition();
        if (c.inMachine) {
            // The way left after 360 frames is about 0.0024 of the start, so even the 0.6 on z has
            // shrunk to some 0.0014, inside the tolerance of 0.004.
            ExpectNear(at, {0, 0, 0}, 0.4f * 0.01f); // (1 - 1/60)^360 of the way is left
        } else {
            EXPECT_FLOAT_EQ(at.x, 0.4f);
            EXPECT_FLOAT_EQ(at.y, 0.3f);
            // The body starts at z = 0.6, outside the band of the bobbing, and has to come down
            // into it first. That is why the upper limit is applied to the final position and not
            // to `highest`.
            EXPECT_GE(lowest, -0.25f);
            EXPECT_LE(at.z, 0.25f);
            EXPECT_GT(highest - lowest, 0.2f) << "it rises and falls";
        }
        // Removed at once, so the next state begins with a new body at the same starting position.
        engine::DestroyImmediate(body);
    }
}

TEST_F(PropsTest, TheStandInHoverBobsOnItsOwnYAxisWhateverRovuzaDoes) {
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
    GameObject* body = Object("FakeRovuzaBody");
    body->transform()->SetLocalPosition({0.4f, 0.5f, 0.6f});
    body->AddComponent<HoverFakeRovuzaComponent>();
    float lowest = 1, highest = -1;
    // The body starts at y = 0.5, far above its band of 0 to 0.1. These four seconds let it come
    // down unmeasured, so that the limits below can apply to all the frames that follow.
    Seconds(4.0f);
    for (int frame = 0; frame < 3 * 60; ++frame) {
        Frames(1);
        const Vector3 at = body->transform()->localPosition();
        ASSERT_FLOAT_EQ(at.x, 0.4f);
        ASSERT_FLOAT_EQ(at.z, 0.6f);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 0.1f);
    EXPECT_GT(highest - lowest, 0.02f) << "it rises and falls";
}

// --- FollowObjectComponent -----------------------------------------------------------------------

class FollowTest : public PropsTest {
protected:
    /// A follower under a parent at (10, 0, 40).
    FollowObjectComponent* Follower(int mask = 0) {
        // The parent stands away from the world's origin so that local and world positions cannot
        // be mixed up: at rest the follower is at local (0, 0, 0) but at world (10, 0, 40). With
        // the default mask of 0, no layer can send it back.
        GameObject* parent = Object("Rovuza", {10, 0, 40});
        GameObject* child = Object("Spark");
        child->transform()->SetParent(parent->transform(), false);
        auto* follow = child->AddComponent<FollowObjectComponent>();
        follow->IgnoreReduzeMask = mask;
        return follow;
    }
    // Expects a local position. The box reaches 2 to either side in x and y but lies on one side
    // of the parent in z, from -0.5 to 0.
    static bool InBox(const Vector3& p) {
        return p.x >= -2 && p.x <= 2 && p.y >= -2 && p.y <= 2 && p.z >= -0.5f && p.z <= 0;
    }
};

TEST_F(FollowTest, ItDriftsAboutItsParentWithinTheBox) {
    FollowObjectComponent* follow = Follower();
    Frames(1);
    std::set<float> xs;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        Frames(1);
        const Vector3 at = follow->transform()->localPosition();
        ASSERT_TRUE(InBox(at)) << at.x << " " << at.y << " " << at.z;
        ASSERT_GE(follow->duration, 2.0f);
        ASSERT_LE(follow->duration, 5.0f);
        // The x of the target stands for the whole spot, as two random spots will hardly share
        // one. Even if each drift took the full 5 s, 20 s would hold four of them.
        xs.insert(follow->newPosition.x);
    }
    EXPECT_GE(xs.size(), 4u) << "a new spot every 2 to 5 s";
}

TEST_F(FollowTest, ItHoldsStillWhileRovuzaIsInAMachineAndDriftsOnAfter) {
    FollowObjectComponent* follow = Follower();
    Seconds(1.0f);
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InMemoryMachine;
    // The hold takes effect in the next frame, so the place to compare with is read after that
    // frame and not before it.
    Frames(1);
    const Vector3 held = follow->transform()->localPosition();
    Seconds(3.0f);
    EXPECT_EQ(follow->transform()->localPosition(), held);
    // Progress along the drift is set back to 0 and kept there during the hold, not merely paused
    // partway.
    EXPECT_EQ(follow->t, 0.0f);

    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    Seconds(1.0f);
    EXPECT_NE(follow->transform()->localPosition(), held);
}

TEST_F(FollowTest, InTheJungleBeforeReduzeIsSavedItStaysAtItsParent) {
    game_->CurrentProgressionState = ProgressionState::Jungle;
    hub_->SavedReduze = false;
    FollowObjectComponent* follow = Follower();
    Seconds(5.1f); // the first drift, from the random start, ends at the parent
    // The position is compared exactly in each frame. Ten seconds cover at least two more drifts
    // of up to 5 s, so a new target other than the parent would be noticed.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Frames(1);
        ASSERT_EQ(follow->transform()->localPosition(), Vector3(0, 0, 0));
    }

    hub_->SavedReduze = true;
    // The drift under way when the flag changes still has the parent as its target and may last up
    // to 5 s. Only the one after it can lead away, hence the extra 0.1 s.
    Seconds(5.1f);
    EXPECT_NE(follow->transform()->localPosition(), Vector3(0, 0, 0)) << "once saved, it drifts again";
}

TEST_F(FollowTest, SomethingOfTheMaskCloseBySendsItBackToItsParent) {
    constexpr int kReduzeLayer = 9;
    // The mask has one bit per layer, so layer 9 is bit 9, or 512. The stone is left on its
    // default layer to show that closeness alone is not enough.
    FollowObjectComponent* follow = Follower(1 << kReduzeLayer);
    Frames(1);
    // Something on another layer, then something of the mask, where the follower is.
    GameObject* stone = Object("Stone", follow->transform()->position());
    stone->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    Seconds(0.5f);
    EXPECT_FALSE(follow->fixedIt);

    // The position is read again because the follower has drifted on for half a second since the
    // stone was placed.
    GameObject* body = Object("ReduzeBody", follow->transform()->position());
    body->SetLayer(kReduzeLayer);
    body->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    Seconds(0.3f);
    EXPECT_TRUE(follow->fixedIt);
    EXPECT_EQ(follow->newPosition, Vector3(0, 0, 0));
    const float duration = follow->duration;
    engine::DestroyImmediate(body);
    // `t` is the share of the drift already done, so this waits for the rest: with a duration of 4
    // s and t at 0.25, 3 s remain. The extra 0.05 s makes sure of the arrival, and the tolerance
    // below allows for a next drift that has just begun.
    Seconds(duration * (1.0f - follow->t) + 0.05f);
    ExpectNear(follow->transform()->localPosition(), {0, 0, 0}, 0.05f);
}

// --- WiggleBehaviour -----------------------------------------------------------------------------

TEST_F(PropsTest, WiggleJumpsItsTurnEverySecondAndItsPlaceEveryThreeWithinTheOffsets) {
    GameObject* parent = Object("Branch");
    GameObject* leaf = Object("Leaf");
    leaf->transform()->SetParent(parent->transform(), false);
    leaf->transform()->SetLocalPosition({1, 2, 3});
    leaf->AddComponent<WiggleBehaviour>();
    Seconds(0.95f);
    // The quaternion's w comes first, so (1, 0, 0, 0) is no rotation at all.
    EXPECT_EQ(leaf->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0));
    Seconds(0.1f);
    const engine::Quaternion turned = leaf->transform()->localRotation();
    EXPECT_NE(turned, engine::Quaternion(1, 0, 0, 0));
    // The turn may be up to 15 degrees about each of three axes. Combined turns cannot exceed the
    // sum of their angles, so 45 is a sure upper limit; the small addition is for rounding.
    EXPECT_LE(engine::QuaternionMath::Angle(turned, engine::Quaternion(1, 0, 0, 0)), 3 * 15.0f + 1e-3f);
    ExpectNear(leaf->transform()->localPosition(), {1, 2, 3}, 0);
    Frames(10);
    EXPECT_EQ(leaf->transform()->localRotation(), turned) << "no easing between jumps";

    // 0.95 + 0.1 + 10 frames (0.17) + 1.9 comes to about 3.12 s, just past the first change of
    // place. The limit of 2 below holds for each axis on its own and is measured from the place
    // the leaf was given, not from its parent.
    Seconds(1.9f); // three seconds in
    const Vector3 moved = leaf->transform()->localPosition();
    EXPECT_NE(moved, Vector3(1, 2, 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(moved[i] - Vector3(1, 2, 3)[i]), 2.0f);
}

} // namespace
} // namespace brisal::test
