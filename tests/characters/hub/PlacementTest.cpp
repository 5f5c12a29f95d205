// Placing the characters at a region load, the start-location request, the new-game restore and
// the first frame in the Jungle.

#include "tests/characters/hub/HubFixture.h"

#include "engine/base/Log.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class PlacementTest : public HubTest {
protected:
    engine::GameObject* Start(const engine::Vector3& at, float yaw) {
        engine::GameObject* start = engine::GameObject::Create("StartingLocation");
        start->transform()->SetPosition(at);
        start->transform()->SetRotation(engine::QuaternionMath::Euler(0, yaw, 0));
        return start;
    }
    engine::Camera* MainCamera() { return camera_->GetComponent<engine::Camera>(); }
    /// Reduze's and Rovuza's bar groups on the HUD (their wheels stand in the same switches).
    void AddButtonGroups() {
        hud_->ReduzeAbilityButtons = Child(hud_->gameObject(), "ReduzeButtons");
        hud_->ReduzeAbilityRadialButtons = Child(hud_->gameObject(), "ReduzeWheel");
        hud_->RovuzaAbilityButtons = Child(hud_->gameObject(), "RovuzaButtons");
        hud_->RovuzaAbilityRadialButtons = Child(hud_->gameObject(), "RovuzaWheel");
    }
};

// A location counts as none only when all three coordinates are at or below -9990.
TEST_F(PlacementTest, TheSavedLocationWinsUnlessEveryCoordinateIsBelowTheMark) {
    struct Case {
        const char* what;
        engine::Vector3 saved;
        bool hasStart;
        engine::Vector3 expectedHolder;
    };
    const Case cases[] = {
        {"saved location", {4, 0, 7}, true, {4, 0, 7}},
        {"partly below the mark is a real location", {-9999, 2, -9999}, true, {-9999, 2, -9999}},
        {"none saved: the starting location", {-9999, -9999, -9999}, true, {6, 0, -3}},
        {"just at the mark is none", {-9990, -9990, -9990}, true, {6, 0, -3}},
        {"none saved and no starting location: nothing moves", {-9999, -9999, -9999}, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serializer::OnSave("PlayerLocation", c.saved);
        Serializer::OnSave("PlayerRotation", engine::Vector3(0, 45, 0));
        holder_->transform()->SetPosition({1, 1, 1});
        holder_->transform()->SetRotation(engine::QuaternionMath::Identity());
        reduze_->transform()->SetLocalPosition({0.5f, 0, 0});
        engine::GameObject* start = c.hasStart ? Start({6, 0, -3}, 90) : nullptr;

        hub_->OnPlayerPosition();
        ExpectNear(holder_->transform()->position(), c.expectedHolder);
        EXPECT_TRUE(hub_->IsInvoking("SlowUpdate")) << "the pulse runs in every case";
        if (start) {
            // Either from the save (yaw 45) or the start (yaw 90).
            const bool fromStart = c.expectedHolder == engine::Vector3(6, 0, -3);
            EXPECT_NEAR(holder_->transform()->eulerAngles().y, fromStart ? 90.0f : 45.0f, 1e-2f);
            ExpectNear(reduze_->transform()->localPosition(),
                       fromStart ? engine::Vector3(0.0f) : engine::Vector3(0.5f, 0, 0));
            if (fromStart)
                ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), {6, 0, -3});
            engine::DestroyImmediate(start);
        } else {
            ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), c.saved);
        }
    }
}

// A store holding a location no level has (as far off as a float goes, or NaN) is read as none:
// Reduze starts at the starting location, which replaces it in the store, and one error says why.
// Left in place, such a location bricked the save: the region's unload crashed at every Continue.
TEST_F(PlacementTest, ALocationBeyondTheLevelBoundsIsNoneAndTheStartReplacesIt) {
    for (const char* stored : {"0+1e37+0", "0+1e36+0", "0+-1e36+0", "1e37+0+0", "1.2e38+0+0", "3.4e38+0+0",
                               "3e38+3e38+3e38", "1e30+0+0", "1.5e9+0+0", "nan+0+0"}) {
        SCOPED_TRACE(stored);
        Serializer::OnSave("PlayerLocation", std::string_view(stored));
        Serializer::OnSave("PlayerRotation", engine::Vector3(0, 45, 0));
        holder_->transform()->SetPosition({1, 1, 1});
        engine::GameObject* start = Start({6, 0, -3}, 90);
        engine::LogCapture log;

        hub_->OnPlayerPosition();
        ExpectNear(holder_->transform()->position(), {6, 0, -3});
        ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), {6, 0, -3});
        EXPECT_EQ(log.Count(engine::LogLevel::Error, fmt::format("the value '{}' of key 'PlayerLocation' is not "
                                                                 "three finite numbers within +/-1e9 joined by "
                                                                 "'+'; using the default",
                                                                 stored)),
                  1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        engine::DestroyImmediate(start);
    }
}

// A ride on a bird or a beetle can leave a tipped rotation in the save (and a tipped body in the
// holder); Reduze is placed upright with only the heading kept, from the save or from the start.
TEST_F(PlacementTest, ReduzeIsPlacedUprightWhateverRotationWasSaved) {
    struct Case {
        const char* what;
        engine::Vector3 savedLocation;
        engine::Vector3 savedRotation;
        float startPitch;
        float expectedHeading;
    };
    const Case cases[] = {
        {"tipped rotation in the save", {4, 0, 7}, {13.8f, 262.7f, 358.2f}, 0, 262.7f},
        {"tipped far over", {4, 0, 7}, {80, 30, 170}, 0, 30},
        {"tipped starting location", {-9999, -9999, -9999}, {0, 0, 0}, 20, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serializer::OnSave("PlayerLocation", c.savedLocation);
        Serializer::OnSave("PlayerRotation", c.savedRotation);
        holder_->transform()->SetRotation(engine::QuaternionMath::Identity());
        reduze_->transform()->SetLocalRotation(engine::QuaternionMath::Euler(25, 10, -15));
        engine::GameObject* start = engine::GameObject::Create("StartingLocation");
        start->transform()->SetPosition({6, 0, -3});
        start->transform()->SetRotation(engine::QuaternionMath::Euler(c.startPitch, 90, 0));

        hub_->OnPlayerPosition();
        for (engine::GameObject* upright : {holder_, reduze_}) {
            SCOPED_TRACE(upright->name());
            const engine::Vector3 up = upright->transform()->rotation() * engine::Vector3(0, 1, 0);
            EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "stands upright";
            const engine::Vector3 forward = upright->transform()->forward();
            const engine::Vector3 expected =
                engine::QuaternionMath::Euler(0, c.expectedHeading, 0) * engine::Vector3(0, 0, 1);
            ExpectNear(forward, expected);
        }
        // Placed at the start, the rotation written back to the save is upright too.
        const engine::Vector3 saved = Serializer::OnLoadVector3("PlayerRotation");
        if (c.savedLocation.x <= -9990) {
            EXPECT_NEAR((engine::QuaternionMath::Euler(saved) * engine::Vector3(0, 1, 0)).y, 1.0f, 1e-4f);
        }
        engine::DestroyImmediate(start);
    }
}

TEST_F(PlacementTest, TheStartRequestPlacesAfterATenthAndShowsReduzeOutsideTheJungle) {
    Start({2, 0, 2}, 180);
    MainCamera()->cullingMask = -1;
    anchors_->Root->transform()->SetLocalPosition({0, 3, 0});
    hub_->OnSetStart();
    Frames(3);
    ExpectNear(holder_->transform()->position(), {0, 0, 0});
    Seconds(0.1f);
    ExpectNear(holder_->transform()->position(), {2, 0, 2});
    ExpectNear(Serializer::OnLoadVector3("PlayerLocation"), {2, 0, 2});
    ExpectNear(anchors_->Root->transform()->localPosition(), {0, 0, 0});
    EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::Reduze);

    // With Reduze hidden from the camera the body and camera state are left alone.
    hub_->CurrentCameraState = E_CameraStates::Rovuza;
    MainCamera()->cullingMask = hub_->CameraHideReduze;
    anchors_->Root->transform()->SetLocalPosition({0, 3, 0});
    hub_->SetStartDelay();
    EXPECT_EQ(hub_->CurrentCameraState, E_CameraStates::Rovuza);
    ExpectNear(anchors_->Root->transform()->localPosition(), {0, 3, 0});
}

TEST_F(PlacementTest, TheNewGameRestoreFollowsTheSavedRovuzaFlags) {
    AddButtonGroups();
    Serializer::OnSave("RovuzaLight", true);
    Serializer::OnSave("RovuzaMainObject", false);
    MainCamera()->cullingMask = hub_->CameraHideReduze;
    hub_->OnStartNewGame();
    EXPECT_TRUE(rovuzaAnchors_->MainLight->activeSelf());
    EXPECT_FALSE(rovuzaAnchors_->Rotator->activeSelf());
    EXPECT_FALSE(hud_->RovuzaAbilityButtons->activeSelf()) << "Rovuza not met: no buttons of hers";
    EXPECT_FALSE(hud_->RovuzaAbilityRadialButtons->activeSelf());
    EXPECT_TRUE(hud_->ReduzeAbilityButtons->activeSelf());
    EXPECT_EQ(MainCamera()->cullingMask, hub_->CameraNormal) << "Reduze shown";

    Serializer::OnSave("RovuzaMainObject", true);
    Serializer::OnSave("finishedTutorial", true);
    hud_->OnForceHideUI();
    hub_->OnStartNewGame();
    EXPECT_TRUE(rovuzaAnchors_->Rotator->activeSelf());
    EXPECT_TRUE(hub_->finishedTutorial);
    EXPECT_FALSE(hud_->ForceHideUI) << "the HUD is back to normal";
}

TEST_F(PlacementTest, TheJungleBeforeTheRescueHidesReduzeAndStartsTheActionMusicASecondLater) {
    AddButtonGroups();
    game_->CurrentProgressionState = ProgressionState::Jungle;
    Serializer::OnSave("savedReduze", false);
    CharactersManager* second = nullptr;
    // A fresh hub of its own, as the root brings one: its first frame reads the region.
    engine::DestroyImmediate(hub_->gameObject());
    second = Child(root_, "Characters")->AddComponent<CharactersManager>();
    second->CameraHideReduze = ~(1 << 9);
    Frames(1);
    EXPECT_FALSE(second->SavedReduze);
    EXPECT_EQ(MainCamera()->cullingMask, second->CameraHideReduze);
    EXPECT_EQ(second->CurrentCameraState, E_CameraStates::Rovuza);
    EXPECT_FALSE(hud_->ReduzeAbilityButtons->activeSelf());
    EXPECT_FALSE(hud_->ReduzeAbilityRadialButtons->activeSelf());
    EXPECT_TRUE(second->IsInvoking("DelayAudio"));
    Seconds(1.0f);
    EXPECT_FALSE(second->IsInvoking("DelayAudio"));
    EXPECT_TRUE(music_->playingAction);
}

TEST_F(PlacementTest, TheRescueIsSavedAndPutsTheBodyBack) {
    AddButtonGroups();
    ui_->OnForceHideReduzeUI();
    anchors_->Root->transform()->SetLocalPosition({3, 0, 0});
    hub_->OnSaveReduze();
    EXPECT_TRUE(hub_->SavedReduze);
    EXPECT_TRUE(Serializer::OnLoadBool("savedReduze"));
    ExpectNear(anchors_->Root->transform()->localPosition(), {0, 0, 0});
    EXPECT_TRUE(hud_->ReduzeAbilityButtons->activeSelf()) << "his buttons are back";
    EXPECT_TRUE(hud_->ReduzeAbilityRadialButtons->activeSelf());
}

} // namespace
} // namespace brisal::test
