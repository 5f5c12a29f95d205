// The cinematic shot director with seeded random numbers: the wait for the first shot, near and
// far shots taking turns, the cut time-out and collision cuts, props dropped one by one when no
// placement works, props that leave the view or are destroyed, and the bounds on its draws.

#include "characters/camera/CameraManager.h"
#include "characters/camera/LookAtBehaviour.h"
#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/hub/CharactersManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

using engine::Vector3;
using engine::VectorMath;

// Steps a CameraManager through frames at 60 a second and judges it by its public fields, its log
// lines and the director object's position. SetUp builds the hub, then the director with the shot
// camera as its inactive child and the manager on top. Tests add props through Prop, run a frame,
// then start a cinematic or call the placement directly. A cut opens a 2 s time-out, so tests that
// need a further ordinary cut first wait 2.1 s or call OverrideTimeOut. Spots are drawn at random,
// so the checks use ranges rather than exact positions.
constexpr const char* kNoSpot = "Camera found no spot to position itself! Woops!";
constexpr const char* kFlewOut = "Prop flew out of the camera view! Woops!";
constexpr const char* kAlmostDone = "Camera position lerp was almost done! Woops!";

class CameraManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub_ = engine::GameObject::Create("Characters")->AddComponent<CharactersManager>();
        director_ = engine::GameObject::Create("Director");
        director_->transform()->SetPosition({0, 3, -12});
        // The shot camera stands for the main camera here: the placement tests the view it films.
        director_->SetTag("MainCamera");
        director_->AddComponent<engine::Camera>();
        shotCamera_ = engine::GameObject::Create("CinematicCamera");
        // As a child the shot camera moves with the director, so CameraPosition can read the
        // director while obstacles are placed at the shot camera.
        shotCamera_->transform()->SetParent(director_->transform(), false);
        shotCamera_->SetActive(false);
        manager_ = director_->AddComponent<CameraManager>();
        manager_->CinematicCamera = shotCamera_;
    }
    // The box is 1 high and centred at y = -0.5, which puts its top at y = 0. The last argument is
    // the layer.
    void WithGround() { ground_ = Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, 8); }
    engine::GameObject* Prop(const std::string& name, Vector3 at) {
        auto* prop = engine::GameObject::Create(name);
        prop->transform()->SetPosition(at);
        manager_->OnAddCinematicProp(prop);
        return prop;
    }
    // Adding 0.5 rounds to the nearest frame. 2.1f * 60 can land just under 126, and a bare cast
    // would then run 125 frames and miss a limit by one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A glide shot raises the offset flag and an action shot the follow flag, so either one means
    // that a shot is running.
    bool Shooting() const { return manager_->cameraAllowOffsetLerp || manager_->cameraAllowFollowLerp; }
    Vector3 CameraPosition() const { return director_->transform()->position(); }
    /// Runs until the first shot has started.
    void FirstShot() {
        manager_->OnStartCinematic();
        // 66 frames, just past the one-second wait, so the shot is only about 0.1 s old on return
        // and its cut time-out is still open.
        Seconds(1.1f);
        ASSERT_TRUE(Shooting());
    }

    CharactersManager* hub_ = nullptr;
    engine::GameObject* director_ = nullptr;
    engine::GameObject* shotCamera_ = nullptr;
    engine::GameObject* ground_ = nullptr;
    CameraManager* manager_ = nullptr;
};

TEST_F(CameraManagerTest, TheFirstShotComesASecondAfterTheStart) {
    WithGround();
    auto* a = Prop("Reduze", {0, 1, 0});
    Prop("Rovuza", {2, 1.5f, 1});
    Frames(1);
    manager_->OnStartCinematic();
    EXPECT_TRUE(shotCamera_->activeSelf());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::InCinematic);
    // The two waits bracket the one-second delay: after 54 frames no shot may run, after 63 frames
    // one must.
    Seconds(0.9f);
    EXPECT_FALSE(Shooting());
    EXPECT_TRUE(manager_->WaitingToStart);
    Seconds(0.15f);
    EXPECT_TRUE(manager_->cameraAllowOffsetLerp) << "a glide shot";
    EXPECT_FALSE(manager_->WaitingToStart);
    EXPECT_FALSE(log_.Contains(kNoSpot));
    EXPECT_GE(VectorMath::Distance(CameraPosition(), a->transform()->position()), 3.0f);
    EXPECT_LE(manager_->cameraLerpSpeed, 0.08f);

    manager_->OnEndCinematic();
    EXPECT_FALSE(shotCamera_->activeSelf());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    // The position is compared exactly, so even a small leftover step of the glide after the end
    // would fail.
    const Vector3 held = CameraPosition();
    Seconds(1.0f);
    EXPECT_EQ(CameraPosition(), held) << "no shot runs after the end";
}

// Calls the placement itself, eight times in a row, so the manager's cut time-out plays no part.
// Near draws lie in 3 to 7 and far draws in 8 to 14; the gap between them lets the minimum alone
// tell which kind was drawn.
TEST_F(CameraManagerTest, NearAndFarShotsTakeTurnsAndNoShotRepeatsThePreviousSpot) {
    WithGround();
    auto* a = Prop("Reduze", {0, 1, 0});
    Frames(1);
    auto* placement = manager_->thisPositionBehaviour.Get();
    std::vector<engine::GameObject*> props{a};
    // Starts at the director's own position, so the first shot too must land at least 3 away from
    // where the camera stood.
    Vector3 previous = CameraPosition();
    for (int shot = 0; shot < 8; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(placement->OnChangeCameraPosition(props, 1.0f));
        // Read after the call, this is the minimum of the shot just placed. The next draw looks at
        // it to pick the other kind: 1000 counts as far, so shot 0 is near and shot 1 far.
        const float minimum = placement->previousMinDistance;
        if (shot % 2 == 0) {
            EXPECT_GE(minimum, 3.0f) << "the first draw follows the construction value 1000: near";
            EXPECT_LE(minimum, 7.0f);
        } else {
            EXPECT_GE(minimum, 8.0f);
            EXPECT_LE(minimum, 14.0f);
        }
        EXPECT_GE(VectorMath::Distance(CameraPosition(), a->transform()->position()), minimum);
        EXPECT_GE(VectorMath::Distance(CameraPosition(), previous), 3.0f);
        previous = CameraPosition();
    }
}

TEST_F(CameraManagerTest, CutsWithinTwoSecondsAreRefusedButACollisionAlwaysCuts) {
    WithGround();
    Prop("Reduze", {0, 1, 0});
    Prop("Rovuza", {1, 1, 1});
    Frames(1);
    FirstShot();
    // The offset serves as the shot's fingerprint: it stays the same while a cut is refused and
    // changes with a new shot.
    const Vector3 shot = manager_->randomOffset;
    manager_->CinematicCameraSwitchSafe(manager_->CinematicProps);
    EXPECT_EQ(manager_->randomOffset, shot) << "inside the time-out";

    // The rock encloses the shot camera while the time-out still runs, so the cut that follows can
    // only come from the collision path.
    auto* rock = Box("Rock", shotCamera_->transform()->position(), {1, 1, 1});
    log_.Clear();
    Frames(2);
    EXPECT_TRUE(log_.Contains("Camera collided with Rock Woops!"));
    EXPECT_NE(manager_->randomOffset, shot) << "a new shot";
    // With the rock gone, it cannot cause another cut during the wait below, which has to outlast
    // the time-out of the collision cut.
    engine::Destroy(rock);

    Seconds(2.1f);
    EXPECT_FALSE(manager_->cameraSwitchTimeOut) << "the time-out ends 2 s after the cut";
}

TEST_F(CameraManagerTest, WithoutAnySpotThePropsAreDroppedFromTheEndAndTheCameraGoesBack) {
    // No ground anywhere: every placement fails its terrain test.
    Prop("Reduze", {0, 1, 0});
    Prop("Rovuza", {1, 1, 1});
    Prop("Bird", {-1, 2, 1});
    Frames(1);
    // With three props the tries run with 3, 2 and 1 of them, which gives three failures. With
    // LerpCam set there is one more try, so four.
    const struct {
        bool lerpCam;
        int failures;
    } cases[] = {{false, 3}, {true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lerpCam);
        // Clears the way for the cut, so that a time-out cannot be the reason why no shot starts.
        manager_->OverrideTimeOut();
        manager_->LerpCam = c.lerpCam;
        log_.Clear();
        const Vector3 before = CameraPosition();
        manager_->CinematicCameraSwitch();
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, kNoSpot), c.failures)
            << "one try per prop count, and one more with the glide-only flag";
        EXPECT_EQ(CameraPosition(), before);
        EXPECT_FALSE(Shooting());
        EXPECT_FALSE(manager_->LerpCam);
        // The bound holds for each try and does not add up: three failed tries in a row would
        // otherwise leave 1500 here.
        EXPECT_EQ(manager_->thisPositionBehaviour->positionTries, 500);
    }
}

TEST_F(CameraManagerTest, APropOutOfViewForTwoSecondsCutsGlideAndFollowShots) {
    WithGround();
    for (bool action : {false, true}) {
        SCOPED_TRACE(action);
        // Drops the prop of the previous pass, so each pass films exactly one prop.
        manager_->OnClearCinematicProps();
        auto* prop = Prop("Reduze", {0, 1, 0});
        manager_->ActionCam = action;
        Frames(1);
        FirstShot();
        EXPECT_EQ(manager_->cameraAllowFollowLerp, action);
        // Outlasts the time-out of the first cut; otherwise the cut for the lost prop could be
        // refused.
        Seconds(2.1f);
        // The camera keeps its heading in these shots; the prop goes far behind it.
        manager_->LerpCam = true;
        log_.Clear();
        prop->transform()->SetPosition(CameraPosition() - director_->transform()->forward() * 100.0f);
        // 1.9 s out of view is still tolerated, and 2.2 s in total is not. The count of one also
        // shows that the message does not repeat on each frame after the limit.
        Seconds(1.9f);
        EXPECT_FALSE(log_.Contains(kFlewOut));
        Seconds(0.3f);
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, kFlewOut), 1);
        manager_->OnEndCinematic();
        manager_->LerpCam = false;
        engine::Destroy(prop);
        Seconds(2.1f); // past that cut's time-out

    }
}

TEST_F(CameraManagerTest, AGlideNearItsEndCutsToTheNextShot) {
    WithGround();
    Prop("Reduze", {0, 1, 0});
    Frames(1);
    FirstShot();
    Seconds(2.1f);
    log_.Clear();
    // randomOffset is the point the glide heads for. Standing 0.2 from it counts as almost done,
    // and the time-out is already over, so the next frame must cut.
    director_->transform()->SetPosition(manager_->randomOffset + Vector3(0.2f, 0, 0));
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, kAlmostDone), 1);
}

TEST_F(CameraManagerTest, DestroyedPropsLeaveTheShotAndAnEmptyListFilmsNothing) {
    WithGround();
    auto* a = Prop("Reduze", {0, 1, 0});
    auto* b = Prop("Rovuza", {1, 1, 1});
    Frames(1);
    FirstShot();
    engine::Destroy(b);
    Seconds(0.5f);
    EXPECT_TRUE(Shooting());
    // The shot films its own list of props, and the destroyed one has to leave it while the shot
    // goes on with the other.
    EXPECT_EQ(manager_->shadowCopyPropsActual.size(), 1u);
    engine::Destroy(a);
    Frames(2);
    EXPECT_FALSE(Shooting()) << "the shot ends with its last prop";
    manager_->OnEndCinematic();

    // A cinematic without props: the camera stays where it is.
    manager_->OnClearCinematicProps();
    // Rules out the time-out as the reason for the missing shot, leaving only the empty list. The
    // absent no-spot message shows that no placement was even tried and failed.
    manager_->OverrideTimeOut();
    const Vector3 before = CameraPosition();
    manager_->OnStartCinematic();
    Seconds(2.0f);
    EXPECT_FALSE(Shooting());
    EXPECT_EQ(CameraPosition(), before);
    EXPECT_FALSE(log_.Contains(kNoSpot));
}

TEST_F(CameraManagerTest, SmallMarginsStillGiveAShotOffsetOfTen) {
    WithGround();
    Prop("Reduze", {0, 1, 0});
    // If each axis stays within its margin of 1, the offset is at most the square root of 3, about
    // 1.73, far short of 10.
    manager_->randomOffsetMarginX = manager_->randomOffsetMarginY = manager_->randomOffsetMarginZ = 1.0f;
    Frames(1);
    manager_->OnStartCinematic();
    // Stops on the frame in which the shot starts, because every further frame of the glide would
    // shorten the distance measured below.
    ASSERT_TRUE(Eng().RunUntil([&] { return Shooting(); }, 120));
    EXPECT_NEAR(VectorMath::Distance(manager_->randomOffset, CameraPosition()), 10.0f, 0.1f)
        << "margins of 1 never draw a length of 10; the last draw is stretched to it";
}

TEST_F(CameraManagerTest, DrawsTooCloseToThePreviousShotCountTowardsTheRetryBound) {
    WithGround();
    auto* a = Prop("Reduze", {0, 1, 0});
    // Under a huge parent every local position lies within a hair of the origin: every draw is
    // "too close" to a previous shot there.
    auto* scaler = engine::GameObject::Create("Scaler");
    scaler->transform()->SetLocalScale({1000, 1000, 1000});
    // The director keeps its place under the new parent while its local position shrinks by 1000:
    // a spot 20 units out is only 0.02 from the local origin, well inside the 3 that two shots
    // must be apart.
    director_->transform()->SetParent(scaler->transform());
    Frames(1);
    auto* placement = manager_->thisPositionBehaviour.Get();
    placement->previousPosition = Vector3(0);
    EXPECT_FALSE(placement->OnChangeCameraPosition({a}, 1.0f));
    // The refused draws are counted as well, so the search gives up at 500 instead of looping
    // forever.
    EXPECT_EQ(placement->positionTries, 500);
}

} // namespace
} // namespace brisal::test
