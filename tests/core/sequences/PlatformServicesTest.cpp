// The achievements link, the platform filters, the layer helpers and the small lifetime components.

#include "tests/core/sequences/SequencesFixture.h"

#include "core/platform/AchievementsAPI.h"
#include "core/common/AutoRemove.h"
#include "core/menus/GoToURL.h"
#include "core/flow/Layer.h"
#include "core/platform/PlatformSpecifics.h"
#include "core/platform/RichPresenceAPI.h"

#include "engine/core/Enum.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/GameServicesClient.h"
#include "engine/ui/Button.h"

namespace brisal::test {
namespace {

using engine::LogLevel;
using engine::RuntimePlatform;

// Checks the small components that tie the game to its platform: achievement submissions, filters
// that remove or disable objects, layer lookups and the clearing of debris. Where the platform or
// the service's answers matter, a test sets them first, then adds the component and runs frames,
// since the component acts there and not when it is added. Objects expected to be destroyed are
// held through a Ref, which tests false once the object is gone.
class AchievementsTest : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        std::vector<std::string> names;
        // The loop takes All_Snakes as the last value and the values as running from 0 without
        // gaps; an achievement added after it would not be registered here.
        for (int i = 0; i <= static_cast<int>(achievementIDs::All_Snakes); ++i)
            names.push_back(engine::EnumName(static_cast<achievementIDs>(i)));
        Client().SetAchievements(names);
    }
    static engine::GameServicesClient& Client() { return engine::GameServicesClient::Current(); }
    // Left to the tests and not done in SetUp, so that a test can change the service's list or its
    // log-in answer before the component asks.
    void StartApi() { api = engine::GameObject::Create("Achievements")->AddComponent<AchievementsAPI>(); }
    AchievementsAPI* api = nullptr;
};

// Before the log-in has answered a submission is logged and lost; it is not sent later.
TEST_F(AchievementsTest, SubmissionsBeforeLoginAreDropped) {
    StartApi();
    Frames(1); // log-in asked, not yet answered
    EXPECT_FALSE(AchievementsAPI::IsReady);
    AchievementsAPI::UnlockAchievement(achievementIDs::Beach_Caves);
    Frames(3);
    EXPECT_TRUE(AchievementsAPI::IsReady);
    EXPECT_EQ(log_.Count(LogLevel::Info, AchievementsAPI::kInitialised), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, AchievementsAPI::kNotInitialised), 1);
    EXPECT_TRUE(Client().submissions().empty());
    EXPECT_EQ(Client().loginRequests(), 1);
}

// Collecting the last Beach cave with every other region done submits both, by name, in order.
TEST_F(AchievementsTest, SubmitsByNameOnceReady) {
    StartApi();
    Frames(3);
    ASSERT_TRUE(AchievementsAPI::IsReady);
    AchievementsAPI::UnlockAchievement(achievementIDs::Beach_Caves);
    AchievementsAPI::UnlockAchievement(achievementIDs::All_Caves);
    AchievementsAPI::UnlockAchievement(achievementIDs::All_Caves); // again: passed on like any other
    Frames(2);
    const auto& sent = Client().submissions();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].id, "Beach_Caves");
    EXPECT_EQ(sent[1].id, "All_Caves");
    EXPECT_DOUBLE_EQ(sent[0].progress, 100.0);
    EXPECT_EQ(log_.Count(LogLevel::Info, AchievementsAPI::kSubmitted), 3);
}

TEST_F(AchievementsTest, UnknownOrRejectedSubmissionsAreLogged) {
    // Replaces the full list from SetUp, so Hills_Animals becomes unknown to the service although
    // the enum has it. The failure is then logged within the call itself, with no frame run in
    // between.
    Client().SetAchievements({"Meadows_Fabrics"});
    StartApi();
    Frames(3);
    AchievementsAPI::UnlockAchievement(achievementIDs::Hills_Animals); // the service has no such name
    EXPECT_EQ(log_.Count(LogLevel::Error, AchievementsAPI::kSubmitFailed), 1);
    EXPECT_TRUE(Client().submissions().empty());

    // Here the service takes the submission but answers with a failure, so it is listed among the
    // submissions and still logged as failed. The count of 2 is the unknown name plus this one.
    Client().SetSubmitResult(false, "quota");
    AchievementsAPI::UnlockAchievement(achievementIDs::Meadows_Fabrics);
    Frames(2);
    EXPECT_EQ(Client().submissions().size(), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Error, AchievementsAPI::kSubmitFailed), 2);
    EXPECT_EQ(log_.Count(LogLevel::Info, AchievementsAPI::kSubmitted), 0);
}

TEST_F(AchievementsTest, FailedLoginLeavesAchievementsOff) {
    // Must come before StartApi, because the component asks for the log-in in its first frames and
    // would otherwise be told that it succeeded.
    Client().SetLoginResult(false);
    StartApi();
    Frames(3);
    EXPECT_FALSE(AchievementsAPI::IsReady);
    EXPECT_EQ(log_.Count(LogLevel::Error, AchievementsAPI::kInitFailed), 1);
    AchievementsAPI::UnlockAchievement(achievementIDs::All_Snakes);
    Frames(2);
    EXPECT_EQ(log_.Count(LogLevel::Error, AchievementsAPI::kNotInitialised), 1);
    EXPECT_TRUE(Client().submissions().empty());
}

TEST_F(AchievementsTest, ShippedServiceListKnowsEveryAchievement) {
    // The default configuration replaces the fixture's temporary data folder, so the list checked
    // below comes from the game's data and not from SetUp's names.
    engine::EngineConfig config; // the game's own data folder
    MakeEngine(config);
    for (int i = 0; i <= static_cast<int>(achievementIDs::All_Snakes); ++i) {
        const std::string name = engine::EnumName(static_cast<achievementIDs>(i));
        EXPECT_NE(Client().FindAchievement(name), nullptr) << name;
    }
    // The loop finds missing names; the total also catches an entry the service has and the loop
    // does not ask for.
    EXPECT_EQ(Client().achievements().size(), 25u);
}

// The filter acts on desktop players (and the Windows editor) when it names Desktop, and on
// phones, or consoles when it names Console, only while RemoveOnMobile is set.
struct FilterCase {
    RuntimePlatform platform;
    E_Platform removeOn;
    bool removeOnMobile;
    bool acts;
};

class PlatformFilterTest : public SequencesTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PlatformFilterTest, ActsOnlyWhereItShould) {
    const FilterCase& c = GetParam();
    engine::Platform::SetPlatform(c.platform);
    engine::GameObject* object = engine::GameObject::Create("Filtered");
    auto* filter = object->AddComponent<PlatformSpecifics>();
    filter->RemoveOnPlatform = c.removeOn;
    filter->RemoveOnMobile = c.removeOnMobile;
    // Disable is used because the object survives it, so its state can still be read through the
    // plain pointer.
    filter->PlatformAction = E_PlatformAction::Disable;
    Frames(1);
    EXPECT_EQ(PlatformSpecifics::AppliesOn(c.platform, c.removeOn, c.removeOnMobile), c.acts);
    EXPECT_EQ(object->activeSelf(), !c.acts);
}

// Some rows differ in one input to show what decides. Android with Desktop acts with the flag and
// not without it, whatever platform is named. Xbox One with Desktop does not act even with the
// flag, since Console has to be named. The Linux editor is left alone, unlike the Windows one.
INSTANTIATE_TEST_SUITE_P(
    Platforms, PlatformFilterTest,
    ::testing::Values(FilterCase{RuntimePlatform::WindowsPlayer, E_Platform::Desktop, true, true},
                      FilterCase{RuntimePlatform::WindowsEditor, E_Platform::Desktop, false, true},
                      FilterCase{RuntimePlatform::OSXPlayer, E_Platform::Desktop, true, true},
                      FilterCase{RuntimePlatform::LinuxPlayer, E_Platform::Desktop, false, true},
                      FilterCase{RuntimePlatform::LinuxPlayer, E_Platform::Console, true, false},
                      FilterCase{RuntimePlatform::LinuxEditor, E_Platform::Desktop, true, false},
                      FilterCase{RuntimePlatform::Android, E_Platform::Desktop, true, true},
                      FilterCase{RuntimePlatform::Android, E_Platform::Desktop, false, false},
                      FilterCase{RuntimePlatform::IPhonePlayer, E_Platform::Console, true, true},
                      FilterCase{RuntimePlatform::IPhonePlayer, E_Platform::Console, false, false},
                      FilterCase{RuntimePlatform::PS4, E_Platform::Console, true, true},
                      FilterCase{RuntimePlatform::Switch, E_Platform::Console, false, false},
                      FilterCase{RuntimePlatform::XboxOne, E_Platform::Desktop, true, false}));

TEST_F(SequencesTest, PlatformActionsHideDisableOrDestroy) {
    engine::Platform::SetPlatform(RuntimePlatform::LinuxPlayer);
    // RemoveOnPlatform keeps its default, which has to cover the desktop player set above. The
    // button is there for Hide, which makes it non-interactable and leaves the object active.
    auto make = [](E_PlatformAction action) {
        engine::GameObject* object = engine::GameObject::Create(engine::EnumName(action));
        object->AddComponent<engine::Button>();
        object->AddComponent<PlatformSpecifics>()->PlatformAction = action;
        return engine::Ref<engine::GameObject>(object);
    };
    auto hidden = make(E_PlatformAction::Hide);
    auto disabled = make(E_PlatformAction::Disable);
    auto destroyed = make(E_PlatformAction::Destroy);
    Frames(2);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<engine::Button>()->interactable());
    ASSERT_TRUE(disabled);
    EXPECT_FALSE(disabled->activeSelf());
    EXPECT_FALSE(destroyed);
}

TEST_F(SequencesTest, DevelopmentBuildsKeepEveryObject) {
    engine::Platform::SetDevelopmentBuild(true);
    engine::GameObject* object = engine::GameObject::Create("Filtered");
    object->AddComponent<PlatformSpecifics>()->PlatformAction = E_PlatformAction::Disable;
    Frames(1);
    EXPECT_TRUE(object->activeSelf());
}

TEST(LayerTest, HighestSetBit) {
    struct Case {
        int mask;
        int layerMask;
        int value;
    };
    // Both functions return a bit index, not a mask: 0x300 has bits 8 and 9 set and gives 9.
    // GetLayerMask answers -1 for an empty mask and also for one with the sign bit set, such as
    // -1; Value answers 31 for both.
    for (const Case& c : {Case{1 << 8, 8, 8}, Case{0, -1, 31}, Case{1, 0, 0}, Case{0x300, 9, 9},
                          Case{-1, -1, 31}, Case{1 << 30, 30, 30}}) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(Layer::GetLayerMask(c.mask), c.layerMask);
        EXPECT_EQ(Layer::Value(c.mask), c.value);
    }
}

TEST_F(SequencesTest, SmallLifetimeComponents) {
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    effect->AddComponent<AutoDestroyEffect>()->destroyTime = 0.5f;
    engine::Ref<engine::GameObject> effectRef(effect);
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    auto* renderer = marker->AddComponent<engine::MeshRenderer>();
    marker->AddComponent<AutoHideMeshRenderer>();
    engine::Ref<engine::GameObject> removed(engine::GameObject::Create("Removed"));
    removed->AddComponent<AutoRemove>();
    engine::Ref<engine::GameObject> platformOnly(engine::GameObject::Create("ConsoleOnly"));
    platformOnly->AddComponent<RemoveOnConsole>();
    engine::Ref<engine::GameObject> specific(engine::GameObject::Create("Specific"));
    specific->AddComponent<SpecificPlatformSpecific>();

    Frames(2);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(removed);
    EXPECT_FALSE(platformOnly);
    EXPECT_FALSE(specific);
    EXPECT_TRUE(effectRef);
    // With the two frames before it this passes the 0.5 s set above, while the check just before
    // shows that the effect is not removed early.
    Eng().RunSeconds(0.6);
    EXPECT_FALSE(effectRef);
}

TEST_F(SequencesTest, DebrisWithoutABodyIsRemoved) {
    engine::Ref<engine::GameObject> debris(engine::GameObject::Create("Debris"));
    // With no Rigidbody the component destroys the whole object. In the tests below, which have
    // one, the object stays and just parts of it are taken off.
    debris->AddComponent<AutoRemoveRigidbody>();
    Frames(2);
    EXPECT_FALSE(debris);
}

// Debris that never settles loses its collider and the component after 5 s; the body stays.
TEST_F(SequencesTest, RestlessDebrisLosesItsColliderAfterFiveSeconds) {
    engine::GameObject* debris = engine::GameObject::Create("Debris");
    auto* body = debris->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    debris->AddComponent<engine::BoxCollider>();
    debris->AddComponent<AutoRemoveRigidbody>();
    Frames(2);
    body->SetVelocity({0.0f, 0.0f, 1.0f}); // keeps moving: never asleep
    // 4.8 s plus two frames is still short of 5 s, and the further 0.4 s brings it to about 5.2 s,
    // so the removal is pinned to that window.
    Eng().RunSeconds(4.8);
    EXPECT_NE(debris->GetComponent<engine::BoxCollider>(), nullptr);
    Eng().RunSeconds(0.4);
    EXPECT_EQ(debris->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(debris->GetComponent<AutoRemoveRigidbody>(), nullptr);
    EXPECT_NE(debris->GetComponent<engine::Rigidbody>(), nullptr);
}

TEST_F(SequencesTest, RestingDebrisLosesItsPhysics) {
    engine::GameObject* debris = engine::GameObject::Create("Debris");
    auto* body = debris->AddComponent<engine::Rigidbody>();
    debris->AddComponent<engine::BoxCollider>();
    debris->AddComponent<AutoRemoveRigidbody>();
    Frames(2);
    // Puts the body to sleep directly instead of waiting for it to settle. The component then
    // takes off the collider, the body and itself within two frames, without the 5 s wait; in the
    // restless case the body stays.
    body->Sleep();
    Frames(2);
    EXPECT_EQ(debris->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(debris->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(debris->GetComponent<AutoRemoveRigidbody>(), nullptr);
}

TEST_F(SequencesTest, LinkOpensItsAddress) {
    auto* link = engine::GameObject::Create("Link")->AddComponent<GoToURL>();
    link->URL = "https://example.org";
    link->GoToHttp();
    EXPECT_EQ(engine::Platform::openedUrls(), std::vector<std::string>{"https://example.org"});
    // No check follows; the call just has to return.
    RichPresenceAPI::SetRichPresence(RichPresenceID::Beach); // nothing on this platform
}

} // namespace
} // namespace brisal::test
