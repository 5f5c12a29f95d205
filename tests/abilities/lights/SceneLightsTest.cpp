// The lamp that follows Reduze, the light eye with its line to Rovuza, Rovuza's particle cone, the
// scene lighting switch, and the material and light fades.

#include "abilities/lights/CopyMainLight.h"
#include "abilities/lights/Fades.h"
#include "abilities/lights/LightComponent.h"
#include "abilities/lights/LightEye_Component.h"
#include "abilities/lights/LightManager.h"
#include "tests/abilities/lights/LightsFixture.h"

#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using States = E_RovuzaCharacterStates;

// Feeds each light behaviour a known input, lets a set time pass and compares the result with a
// value worked out by hand. The lamp and the eye are driven by "TriggerEnter" and "TriggerExit"
// and switch themselves off once they have faded; the eye also needs a clear line to Rovuza to
// charge. The particle cone reads its spot light and the hub's state, the lighting switch acts
// when called, and the fades start on their own. Components that set themselves up get one frame
// before they are visited or read.
TEST_F(LightsTest, ALampFadesInWhileReduzeIsNearAndOutAndOffWhenHeLeaves) {
    engine::GameObject* object = engine::GameObject::Create("Lamp");
    auto* light = object->AddComponent<engine::Light>();
    // The intensity is set before the first frame, which stores it as the target of the fade and
    // then turns the light down to zero.
    light->intensity = 4.0f;
    auto* lamp = object->AddComponent<LightComponent>();
    Frames(1);
    EXPECT_EQ(object->layer(), 2);
    EXPECT_FLOAT_EQ(lamp->originalLightIntensity, 4.0f);
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(light->intensity, 0.0f);

    lamp->SendMessage("TriggerEnter", engine::Value(reduze_));
    EXPECT_TRUE(light->enabled());
    Eng().RunSeconds(1.0);
    // Each frame a step of frame time towards 4: after 1 s about 4 (1 − 1/e).
    EXPECT_NEAR(light->intensity, 4.0f * (1.0f - 0.3679f), 0.05f);
    // The approach slows as it nears the target: after 10 s about 4/e^10, or 0.0002, is still
    // missing, hence the tolerance.
    Eng().RunSeconds(9.0);
    EXPECT_NEAR(light->intensity, 4.0f, 0.01f);

    lamp->SendMessage("TriggerExit");
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(light->intensity, 4.0f * 0.3679f, 0.05f);
    EXPECT_TRUE(light->enabled());
    // Fading from 4, the light reaches 0.1 after ln 40, about 3.7 s, so it is still on at 1 s and
    // off by 5 s.
    Eng().RunSeconds(4.0);
    EXPECT_LE(light->intensity, 0.1f);
    EXPECT_FALSE(light->enabled()) << "out once below 0.1";
}

// An eye on the line from Rovuza's rig at the origin, where Wall() can block it. With a charging
// speed of 1, seconds and charge are the same number in these tests, up to the eye's limit.
class LightEyeTest : public LightsTest {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Eye");
        object->transform()->SetPosition({0, 0, 10});
        object->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
        lens_ = Part(object, "Lens");
        frame_ = Part(object, "Frame");
        eye_ = object->AddComponent<LightEye_Component>();
        eye_->EmissionColor = engine::Color(0.5f, 1.0f, 1.0f, 1.0f);
        eye_->chargeSpeed = 1.0f; // a quicker eye keeps the test short
        eye_->LensRenderer = lens_;
        eye_->FrameRenderer = frame_;
        // This frame comes after the renderers are assigned, and the tests then read the lens and
        // frame materials, the layer and the drawn limit straight away.
        Frames(1);
    }
    static engine::MeshRenderer* Part(engine::GameObject* eye, const char* name) {
        engine::GameObject* part = engine::GameObject::Create(name);
        part->transform()->SetParent(eye->transform(), false);
        return Drawable(part);
    }
    engine::Color Lens() const { return eye_->LensMat->GetColor("_EmissionColor"); }
    engine::Color Frame() const { return eye_->FrameMat->GetColor("_EmissionColor"); }

    engine::MeshRenderer* lens_ = nullptr;
    engine::MeshRenderer* frame_ = nullptr;
    LightEye_Component* eye_ = nullptr;
};

TEST_F(LightEyeTest, AClearLineToRovuzaChargesTheEyeAndItsGlowFollowsUpToOne) {
    EXPECT_EQ(eye_->gameObject()->layer(), 2);
    // The same range as a mushroom's pointing limit, 15 give or take 10 percent.
    EXPECT_GE(eye_->SpotLightCharge, 13.5f);
    EXPECT_LE(eye_->SpotLightCharge, 16.5f);
    EXPECT_EQ(Lens(), engine::Color(0, 0, 0, 0));

    eye_->SendMessage("TriggerEnter", engine::Value(reduze_));
    log_.Clear();
    Eng().RunSeconds(0.5);
    EXPECT_NEAR(eye_->charge, 0.5f, 0.03f);
    // Half a second is 30 frames at 60 a second, so more than 20 lines means the hit is reported
    // about once a frame and not once a visit.
    EXPECT_GT(log_.Count(engine::LogLevel::Info, "Hit eye"), 20);
    // The colour is scaled by the eye's intensity and not by its charge, which goes on rising long
    // after the intensity has stopped at 1.
    EXPECT_EQ(Lens(), eye_->EmissionColor * eye_->intensity);
    EXPECT_EQ(Frame(), Lens());
    // 20.5 s at 1 a second exceeds the highest limit of 16.5, so the charge is at its limit
    // whatever was drawn.
    Eng().RunSeconds(20.0);
    EXPECT_FLOAT_EQ(eye_->charge, eye_->SpotLightCharge);
    EXPECT_FLOAT_EQ(eye_->intensity, 1.0f);
    EXPECT_EQ(Lens(), eye_->EmissionColor);
}

TEST_F(LightEyeTest, ABlockedLineDimsTheEyeUntilItSwitchesOffAndTheNextVisitWakesIt) {
    eye_->SendMessage("TriggerEnter", engine::Value(reduze_));
    Eng().RunSeconds(2.0);
    // The wall goes up at a charge of about 2, so one second leaves 1 and another 1.5 s run past
    // zero, where the charge is held and the eye disables itself.
    engine::GameObject* wall = Wall();
    log_.Clear();
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(eye_->charge, 1.0f, 0.03f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Hit eye"), 0);
    Eng().RunSeconds(1.5);
    EXPECT_EQ(eye_->charge, 0.0f);
    EXPECT_FALSE(eye_->enabled());

    // Clearing the line is not enough, because a disabled eye no longer checks it; only a new
    // visit enables it.
    engine::Destroy(wall);
    Eng().RunSeconds(1.0);
    EXPECT_EQ(eye_->charge, 0.0f) << "asleep until Reduze comes again";
    eye_->SendMessage("TriggerEnter", engine::Value(reduze_));
    Eng().RunSeconds(1.0);
    EXPECT_NEAR(eye_->charge, 1.0f, 0.03f);
}

TEST_F(LightEyeTest, AfterReduzeLeavesTheEyeKeepsItsLookUntilTheChargeRunsOut) {
    eye_->SendMessage("TriggerEnter", engine::Value(reduze_));
    Eng().RunSeconds(3.0);
    eye_->SendMessage("TriggerExit");
    const engine::Color lit = Lens();
    Eng().RunSeconds(1.0);
    // Unlike a mushroom, whose charge drops to zero on exit, the eye drains at its charging speed:
    // 3 - 1 = 2.
    EXPECT_NEAR(eye_->charge, 2.0f, 0.03f);
    EXPECT_EQ(Lens(), lit) << "the look is not updated while it dims";
    // The charge runs out after 3 s, within the 3.5 s passed by now; only then are the intensity
    // and both colours cleared, in one go.
    Eng().RunSeconds(2.5);
    EXPECT_EQ(eye_->charge, 0.0f);
    EXPECT_EQ(eye_->intensity, 0.0f);
    EXPECT_EQ(Lens(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(Frame(), engine::Color(0, 0, 0, 0));
    EXPECT_FALSE(eye_->enabled());
}

TEST_F(LightsTest, TheParticleConeCopiesTheSpotAngleAndStopsInMachines) {
    engine::GameObject* object = engine::GameObject::Create("Cone");
    auto* spot = object->AddComponent<engine::Light>();
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    auto* cone = object->AddComponent<CopyMainLight>();
    cone->MainLight = spot;
    cone->LowBudgetParticles = particles;
    Frames(1);

    // The cone's angle is the spot angle capped at 85, and the emission rate is twice the capped
    // angle: a spot of 120 gives 85 and a rate of 170, not 240.
    const std::pair<float, float> angles[] = {{30.0f, 30.0f}, {85.0f, 85.0f}, {120.0f, 85.0f}};
    for (const auto& [spotAngle, shapeAngle] : angles) {
        spot->spotAngle = spotAngle;
        Frames(1);
        EXPECT_FLOAT_EQ(particles->shape.angle, shapeAngle) << spotAngle;
        EXPECT_FLOAT_EQ(particles->emission.rateOverTime, shapeAngle * 2.0f) << spotAngle;
    }

    // Only being inside one of the four machines stops the particles. Entering the knitting
    // machine still emits, so a test for machine states in general would be too broad.
    const std::pair<States, bool> states[] = {
        {States::InKnittingMachine, false},      {States::InBluePrintMachine, false},
        {States::InMemoryMachine, false},        {States::InMagnetMachine, false},
        {States::BigLight, true},                {States::EnteringKnittingMachine, true},
        {States::LockedCinematic, true},         {States::Scanning, true},
    };
    for (const auto& [state, emits] : states) {
        hub_->CurrentRovuzaCharacterState = state;
        Frames(1);
        EXPECT_EQ(particles->emission.enabled, emits) << engine::EnumName(state);
    }
}

TEST_F(LightsTest, TheLightingSwitchSetsTheMainLightsLayersAndTheSecondaryLight) {
    engine::GameObject* object = engine::GameObject::Create("Lighting");
    auto* manager = object->AddComponent<LightManager>();
    manager->MainLight = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    manager->SecondaryLight = engine::GameObject::Create("Fill")->AddComponent<engine::Light>();
    hub_->ReduzeRovuzaLayerMask = (1 << 3) | (1 << 4);
    // The instance is there before any frame has run, so registration happens as the component is
    // added.
    EXPECT_EQ(LightManager::Instance.Get(), manager);

    manager->OnOptimized();
    // Bits 3 and 4 make a mask of 24, and its complement lights every layer except those two.
    EXPECT_EQ(manager->MainLight->cullingMask, ~((1 << 3) | (1 << 4)));
    EXPECT_TRUE(manager->SecondaryLight->gameObject()->activeSelf());

    log_.Clear();
    manager->OnNormal();
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Normal"), 1);
    EXPECT_EQ(manager->MainLight->cullingMask, 1) << "the first layer only";
    EXPECT_FALSE(manager->SecondaryLight->gameObject()->activeSelf());

    auto* second = engine::GameObject::Create("Lighting 2")->AddComponent<LightManager>();
    EXPECT_EQ(LightManager::Instance.Get(), manager) << "the first one stays registered";
    (void)second;
}

TEST_F(LightsTest, FadesStepTheAlphaOrTheIntensityEachFrame) {
    const float dt = 1.0f / 60.0f;
    struct Case {
        const char* name;
        float startAlpha;
        float afterOneFrame; // -1: not written
        float afterManyFrames;
    };
    auto make = [](const char* kind) {
        engine::GameObject* object = engine::GameObject::Create(kind);
        Drawable(object);
        // The names are compared as strings, since == on two char pointers would compare addresses
        // and not text.
        if (std::string(kind) == "FadeIn")
            object->AddComponent<FadeIn>();
        else if (std::string(kind) == "FadeOut")
            object->AddComponent<FadeOut>();
        else
            object->AddComponent<FadeInMesh>();
        return object->GetComponent<engine::MeshRenderer>();
    };
    // FadeIn and FadeOut move by 2 a second, about 0.033 a frame, and FadeInMesh by 1 a second,
    // about 0.017.
    const Case cases[] = {
        {"FadeIn", 0.0f, 2.0f * dt, 1.0f},
        {"FadeOut", 1.0f, 1.0f - 2.0f * dt, 0.0f},
        {"FadeInMesh", 0.0f, dt, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MeshRenderer* renderer = make(c.name);
        // A grey start makes the change to white visible, and the alpha starts at the end that the
        // fade has to leave.
        renderer->material()->SetColor(engine::Color(0.3f, 0.3f, 0.3f, c.startAlpha));
        Frames(1);
        EXPECT_NEAR(renderer->material()->color().a, c.afterOneFrame, 1e-5f);
        EXPECT_FLOAT_EQ(renderer->material()->color().r, 1.0f) << "the colour becomes white";
        // Two seconds are more than even the slowest fade needs; without a stop, FadeIn would have
        // gone on to about 4.
        Eng().RunSeconds(2.0);
        // The last step may pass the end, by less than one step.
        EXPECT_NEAR(renderer->material()->color().a, c.afterManyFrames, 2.0f * dt);
    }

    engine::GameObject* glow = engine::GameObject::Create("Glow");
    auto* light = glow->AddComponent<engine::Light>();
    light->intensity = 0.0f;
    glow->AddComponent<FadeInLight>();
    // Three seconds to reach 30 means 10 a second, and the tolerance of 0.2 allows for about one
    // frame's step.
    Eng().RunSeconds(3.0);
    EXPECT_NEAR(light->intensity, 30.0f, 0.2f) << "nothing bounds it";
}

} // namespace
} // namespace brisal::test
