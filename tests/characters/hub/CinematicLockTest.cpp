// The cinematic lock onto a moving object and its release, and a region unloading mid-lock.

#include "tests/characters/hub/HubFixture.h"

#include "core/flow/DontDestroyOnLoad.h"

#include "engine/math/QuaternionMath.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Checks that a lock hangs the whole character holder under the moving object, so Reduze follows
// through the transform hierarchy, and that a release hands the holder back to the persistent
// root. Each test reads the holder's parent to see who owns it and Reduze's world position to see
// where he ended up. Positions are compared per axis within a thousandth, since they pass through
// parent rotations. Being a child of a region's object also puts the holder in that region's
// scene, which is what the unload tests turn on.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class CinematicLockTest : public HubTest {
protected:
    // Stands away from the origin and turned by 90 degrees, so a lock that failed to carry over
    // position or heading would be noticed. A null scene leaves the choice of scene to Create.
    engine::GameObject* Cart(engine::Scene* scene = nullptr) {
        engine::GameObject* cart = engine::GameObject::Create("Cart", scene);
        cart->transform()->SetPosition({10, 2, 0});
        cart->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90, 0));
        return cart;
    }
};

TEST_F(CinematicLockTest, TheCharactersRideAlongAndAreReleasedAtTheMark) {
    // Both start in states other than Idle, which shows that the release sets Idle and does not
    // restore what was interrupted.
    hub_->CurrentCharacterState = E_CharacterStates::Moving;
    hub_->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Scanning;
    engine::GameObject* cart = Cart();
    hub_->OnEnableCinematicEvent(cart);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::LockedCinematic);
    EXPECT_EQ(holder_->transform()->parent(), cart->transform());
    ExpectNear(reduze_->transform()->position(), {10, 2, 0});
    EXPECT_NEAR(reduze_->transform()->eulerAngles().y, 90.0f, 1e-2f);

    cart->transform()->SetPosition({20, 2, 0});
    Frames(1);
    ExpectNear(reduze_->transform()->position(), {20, 2, 0});

    engine::GameObject* mark = engine::GameObject::Create("Mark");
    mark->transform()->SetPosition({25, 0, 5});
    hub_->OnDisableCinematicEvent(mark);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::Idle);
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
    ExpectNear(reduze_->transform()->position(), {25, 0, 5});
    // The cart jumps back to the origin while Reduze stays at (25, 0, 5), which proves that the
    // tie to it is cut.
    cart->transform()->SetPosition({0, 0, 0});
    ExpectNear(reduze_->transform()->position(), {25, 0, 5});
}

TEST_F(CinematicLockTest, ALockWithoutAnObjectIsRefusedAndAReleaseWithoutAMarkKeepsThePose) {
    reduze_->transform()->SetPosition({3, 0, 3});
    hub_->OnEnableCinematicEvent(nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "OnEnableCinematicEvent"), 1);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());

    hub_->OnEnableCinematicEvent(Cart());
    hub_->OnDisableCinematicEvent(nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "OnDisableCinematicEvent"), 1);
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
    // The pose kept is the one the lock gave him, the cart's (10, 2, 0), and not the (3, 0, 3) he
    // had before it.
    ExpectNear(reduze_->transform()->position(), {10, 2, 0});

    // Without the root set, the hub's own root takes the holder back.
    hub_->DontDestroyOnLoadObject = nullptr;
    hub_->OnEnableCinematicEvent(Cart());
    // Reduze himself serves as the mark, as this case is about which parent the holder gets.
    hub_->OnDisableCinematicEvent(reduze_);
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
}

// A region that unloads while the lock holds would take the holder, Reduze and Rovuza with it.
TEST_F(CinematicLockTest, ARegionUnloadingMidLockGivesTheHolderBackToTheRootWithItsPose) {
    engine::Scene* region = Eng().Scenes().CreateScene("3. Meadows");
    engine::GameObject* cart = Cart(region);
    engine::GameObject* seat = engine::GameObject::Create("Seat", region);
    // The lock goes to a child, so the holder sits two levels below the object at the top of the
    // region. Keeping the local pose puts the seat right at the cart.
    seat->transform()->SetParent(cart->transform(), false);
    hub_->OnEnableCinematicEvent(seat);
    // Without this the test would prove nothing: a holder outside the region would survive the
    // unload anyway.
    ASSERT_EQ(holder_->scene(), region);
    // Moved after the lock, so the pose to be rescued is the current one and not the one from the
    // moment of locking.
    cart->transform()->SetPosition({30, 5, 0});
    const engine::Vector3 pose = reduze_->transform()->position();

    engine::SceneManager::UnloadSceneAsync(region);
    Frames(2);
    // Looked up by name first, and fatal on failure, so that the lines below do not touch a
    // destroyed holder.
    ASSERT_TRUE(engine::GameObject::Find("CharacterHolder")) << "the characters survive";
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
    EXPECT_NE(holder_->scene(), region);
    ExpectNear(reduze_->transform()->position(), pose);
    EXPECT_TRUE(reduze_->GetComponent<ReduzeLocations>());
    EXPECT_TRUE(rovuzaAnchors_->Rotator);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "goes back under the root"), 1);
}

// The counterpart to the rescue: the same region unloads with no lock held, and the missing
// warning shows that the hub did not step in.
TEST_F(CinematicLockTest, AnUnloadOutsideALockLeavesTheHolderAlone) {
    engine::Scene* region = Eng().Scenes().CreateScene("3. Meadows");
    Cart(region);
    engine::SceneManager::UnloadSceneAsync(region);
    Frames(2);
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "goes back under the root"), 0);
}

} // namespace
} // namespace brisal::test
