// Glowing mushrooms: the charge under the big light and under pointing with its randomised limits,
// pointing through a wall, the AlwaysOn bounds, sleep after Reduze leaves, the glow and light that
// follow the charge, a mushroom without a body, and the once-a-second trace.

#include "tests/abilities/lights/LightsFixture.h"

#include "engine/base/Log.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Runs single mushrooms through time and compares their charge, glow and light with values worked
// out from the charging speed. A test places a mushroom and runs one frame so that it sets itself
// up. It then picks the source, through the hub's state for the big light or the pointing anchor,
// and sends "TriggerEnter", because an unvisited mushroom goes to sleep and stops charging.
// "TriggerExit" ends the visit. The charge drives both outputs: the glow is the emission colour
// times four times the charge, while the light's intensity trails behind it.
class EmissionLightTest : public LightsTest {
protected:
    static engine::Color Glow(EmissionLightComponent* m) { return m->thisMat->GetColor("_EmissionColor"); }
    // Off means Idle, not a return to the earlier state, so after BigLight(false) pointing is the
    // only source left.
    void BigLight(bool on) {
        hub_->CurrentRovuzaCharacterState = on ? E_RovuzaCharacterStates::BigLight : E_RovuzaCharacterStates::Idle;
    }
};

TEST_F(EmissionLightTest, FirstFrameSetsLayersTriggersAndADarkLight) {
    EmissionLightComponent* m = Mushroom();
    Frames(1);
    EXPECT_EQ(m->gameObject()->layer(), 2);
    ASSERT_TRUE(m->mushroomCollider);
    EXPECT_EQ(m->mushroomCollider->gameObject()->name(), "Body");
    // The body collider shares the renderer's object: the renderer's layer wins.
    EXPECT_EQ(m->thisRenderer->gameObject()->layer(), 21);
    // Both spheres become triggers, the body of radius 0.5 and the outer one of radius 1. The
    // pointing ray must therefore accept a trigger as a hit, or a clear line would never charge
    // the mushroom.
    EXPECT_TRUE(m->mushroomCollider->isTrigger());
    EXPECT_TRUE(m->GetComponent<engine::Collider>()->isTrigger());
    EXPECT_FALSE(m->thisLight->enabled());
    EXPECT_FLOAT_EQ(m->thisLight->range, 20.0f);
    EXPECT_EQ(m->thisLight->color, m->EmissionColor);
    EXPECT_EQ(Glow(m), engine::Color(0, 0, 0, 0));
    Frames(2);
    EXPECT_FALSE(m->enabled()) << "asleep until Reduze comes near";
}

TEST_F(EmissionLightTest, ChargeRisesByChargeSpeedAndStopsAtTheRandomisedLimitOfItsCase) {
    struct Case {
        const char* name;
        bool bigLight;
        bool wall; // between Rovuza and the mushroom (the big light ignores it)
        // The bounds lie 10 percent either side of 30 for the big light and of 15 for pointing.
        float low, high;
    };
    const Case cases[] = {
        {"big light", true, false, 27.0f, 33.0f},
        {"big light behind a wall", true, true, 27.0f, 33.0f},
        {"pointing", false, false, 13.5f, 16.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmissionLightComponent* m = Mushroom();
        engine::GameObject* wall = c.wall ? Wall() : nullptr;
        Frames(1);
        // The limit differs for each mushroom, so the final charge is compared with this
        // mushroom's own value and not with a constant.
        const float limit = c.bigLight ? m->BigLightCharge : m->SpotLightCharge;
        EXPECT_GE(limit, c.low);
        EXPECT_LE(limit, c.high);
        BigLight(c.bigLight);
        // The ray is aimed in the big light cases too; behind the wall it is blocked, so the rise
        // there comes from the big light alone.
        PointAt(m->transform()->position());
        m->SendMessage("TriggerEnter");
        Eng().RunSeconds(2.0);
        EXPECT_NEAR(m->charge, 1.0f, 0.05f) << "0.5 a second";
        EXPECT_TRUE(m->thisLight->enabled());
        EXPECT_GT(m->thisLight->intensity, 0.0f);
        EXPECT_LT(m->thisLight->intensity, m->charge) << "the light follows the charge, slowly";
        // 72 s at 0.5 a second would give 36, above the highest possible limit of 33, so the
        // charge has to stop at whichever limit was drawn.
        Eng().RunSeconds(70.0);
        EXPECT_FLOAT_EQ(m->charge, limit);
        // The glow follows the charge beyond the light's cap: a limit of 30 gives 120 times the
        // emission colour, while the light's intensity stays at 10.
        EXPECT_EQ(Glow(m), m->EmissionColor * (limit * 4.0f));
        EXPECT_NEAR(m->thisLight->intensity, 10.0f, 0.01f) << "the light stops at 10";
        // Mushroom and wall go before the next case, with a frame to finish it; a wall left
        // standing would block the pointing case.
        engine::Destroy(m->gameObject());
        if (wall)
            engine::Destroy(wall);
        Frames(1);
    }
}

TEST_F(EmissionLightTest, TheLimitsDifferFromMushroomToMushroom) {
    // A fixed seed makes the draws the same on each run, so the inequalities below cannot fail by
    // chance.
    engine::Random::InitState(7);
    EmissionLightComponent* a = Mushroom({0, 0, 10});
    EmissionLightComponent* b = Mushroom({3, 0, 10});
    Frames(1);
    EXPECT_NE(a->BigLightCharge, b->BigLightCharge);
    EXPECT_NE(a->SpotLightCharge, b->SpotLightCharge);
}

TEST_F(EmissionLightTest, PointingThroughAWallDrainsAtChargeSpeedAndLookingAwayAtDeChargeSpeed) {
    struct Case {
        const char* name;
        bool wall;
        bool pointing;
        float after; // the charge after 1 s from 5
    };
    const Case cases[] = {
        {"pointing, clear", false, true, 6.0f},
        {"pointing through a wall", true, true, 4.0f},
        {"looking away", false, false, 4.75f},
        {"looking away behind a wall", true, false, 4.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmissionLightComponent* m = Mushroom();
        // The two speeds are set apart so that the result tells which one was used: 5 - 1 = 4 for
        // a blocked ray, 5 - 0.25 = 4.75 for looking away.
        m->ChargeSpeed = 1.0f;
        m->DeChargeSpeed = 0.25f;
        engine::GameObject* wall = c.wall ? Wall() : nullptr;
        Frames(1);
        PointAt(c.pointing ? m->transform()->position() : engine::Vector3(10, 0, -10));
        m->SendMessage("TriggerEnter");
        // Starting at 5 keeps one second of change clear of both zero and the lowest pointing
        // limit of 13.5, so no bound hides the rate.
        m->charge = 5.0f;
        Eng().RunSeconds(1.0);
        EXPECT_NEAR(m->charge, c.after, 0.03f);
        engine::Destroy(m->gameObject());
        if (wall)
            engine::Destroy(wall);
        Frames(1);
    }
}

TEST_F(EmissionLightTest, AnAlwaysOnMushroomStaysBetweenItsStrengthAndTenAndNeverSleeps) {
    EmissionLightComponent* m = Mushroom();
    m->AlwaysOn = true;
    Frames(1);
    Frames(10);
    EXPECT_TRUE(m->enabled()) << "never asleep";
    EXPECT_FLOAT_EQ(m->charge, 0.25f);

    BigLight(true);
    m->SendMessage("TriggerEnter");
    // 30 s at 0.5 a second adds 15, which passes 10 but not the big light's lowest limit of 27, so
    // stopping at 10 shows which cap applies.
    Eng().RunSeconds(30.0);
    EXPECT_FLOAT_EQ(m->charge, 10.0f) << "not the big light's limit";

    BigLight(false);
    m->SendMessage("TriggerExit");
    // Draining from 10 at 0.5 a second would take 19.5 s to reach 0.25. Five seconds are enough
    // because leaving drops the charge at once and the lower bound lifts it again.
    Eng().RunSeconds(5.0);
    EXPECT_TRUE(m->enabled());
    EXPECT_FLOAT_EQ(m->charge, 0.25f);
    EXPECT_EQ(Glow(m), m->EmissionColor * 1.0f) << "the lowest glow stays";
}

TEST_F(EmissionLightTest, LeavingZeroesTheChargeAtOnceAndTheMushroomSleepsKeepingItsLastGlow) {
    EmissionLightComponent* m = Mushroom();
    Frames(1);
    BigLight(true);
    m->SendMessage("TriggerEnter");
    Eng().RunSeconds(4.0);
    // Glow and intensity are taken before the exit, as the values that sleep must preserve
    // although the charge itself goes to zero.
    const engine::Color lastGlow = Glow(m);
    const float lastIntensity = m->thisLight->intensity;
    ASSERT_GT(lastGlow.r, 0.0f);

    m->SendMessage("TriggerExit");
    EXPECT_EQ(m->charge, 0.0f) << "a puzzle reading it sees 0 at once";
    Frames(2);
    EXPECT_FALSE(m->enabled());
    EXPECT_EQ(m->charge, 0.0f);
    EXPECT_EQ(Glow(m), lastGlow);
    // The glow has to match exactly, but the light gets a small tolerance for a step it may take
    // before the mushroom sleeps.
    EXPECT_NEAR(m->thisLight->intensity, lastIntensity, 0.05f);
    EXPECT_TRUE(m->thisLight->enabled());

    // The next visit starts again from nothing.
    m->SendMessage("TriggerEnter");
    EXPECT_TRUE(m->enabled());
    // One second from zero gives 0.5; a charge kept from the first visit would give about 2.5.
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(m->charge, 0.5f, 0.03f);
}

TEST_F(EmissionLightTest, AGlowIsWrittenOnlyWhileTheRendererIsSeen) {
    EmissionLightComponent* m = Mushroom({0, 0, -10}); // behind the camera
    Frames(1);
    BigLight(true);
    m->SendMessage("TriggerEnter");
    Eng().RunSeconds(2.0);
    // The charge rises to about 1 here, so the black glow below comes from the skipped write and
    // not from a missing charge.
    EXPECT_GT(m->charge, 0.5f);
    EXPECT_EQ(Glow(m), engine::Color(0, 0, 0, 0));
}

TEST_F(EmissionLightTest, WithoutABodyColliderTheErrorIsLoggedPointingFailsAndTheBigLightStillCharges) {
    EmissionLightComponent* m = Mushroom({0, 0, 10}, false);
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Glowing Mushrooms require a collider and its missing one!"), 1);
    EXPECT_FALSE(m->mushroomCollider);
    PointAt(m->transform()->position());
    m->SendMessage("TriggerEnter");
    // A failed ray drains at the charging speed, 2 - 0.5 = 1.5, and the big light then adds the
    // 0.5 back.
    m->charge = 2.0f;
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(m->charge, 1.5f, 0.03f) << "its own trigger does not count as its body";
    BigLight(true);
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(m->charge, 2.0f, 0.03f);
}

TEST_F(EmissionLightTest, TheChargeIsTracedOnceASecondWhileAwakeOnTheDebugLevel) {
    EmissionLightComponent* m = Mushroom();
    Frames(1);
    BigLight(true);
    m->SendMessage("TriggerEnter");
    log_.Clear();
    // The extra 0.05 s lets the third trace fall inside the run without coming near a fourth.
    Eng().RunSeconds(3.05);
    EXPECT_EQ(log_.Count(engine::LogLevel::Debug, "[EmissionLightComponent] Mushroom charge "), 3);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[EmissionLightComponent]"), 0);
    m->SendMessage("TriggerExit");
    Frames(3);
    log_.Clear();
    Eng().RunSeconds(3.0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[EmissionLightComponent]"), 0) << "asleep";
}

} // namespace
} // namespace brisal::test
