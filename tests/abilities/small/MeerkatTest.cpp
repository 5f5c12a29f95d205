// The meerkat group: half its meerkats start down, they pop up and duck only while Reduze is near
// and they are in view, a scanned meerkat ducks unless Reduze has made a noise, and a noise brings
// them up to look at him.

#include "abilities/scan/ScanableObject.h"
#include "abilities/small/MeerkatInHole_Generic.h"
#include "abilities/small/MeerkatInHole_Generic_Controller.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Builds the group from JSON, so components and their path references are set up from data, and
// gives the tests helpers to read or force a meerkat's state. A meerkat's state is held in two
// fields: `toggle` is true while it is down, and `Scanable` on its scan object must then be false.
// Code that forces one has to set the other too.
class MeerkatTest : public AmbientCreatureTest {
protected:
    // The base set-up runs first because the clips and the controller are registered with services
    // it prepares. They must be in place before `Group`, whose data refers to them by name.
    void SetUp() override {
        AmbientCreatureTest::SetUp();
        appear_ = AddClip("Meerkat/Appear", 2.0);
        disturbed_ = AddClip("Meerkat/Disturbed", 2.0);
        hide_ = AddClip("Meerkat/Hide", 2.0);
        std::string error;
        // The single state has no transitions, so the tests look at the `GoBack` and `Appear`
        // triggers themselves and not at a change of state.
        const nlohmann::json controller = {
            {"parameters", {{{"name", "GoBack"}, {"type", "Trigger"}}, {{"name", "Appear"}, {"type", "Trigger"}}}},
            {"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "Up"}}}}}}}};
        Eng().Assets().Add("Meerkat/Animator", engine::AnimatorController::FromJson(controller, "meerkat", error));
    }
    /// A group of `count` meerkats at `at`, built from data as the scene builds it.
    MeerkatInHole_Generic_Controller* Group(int count, const Vector3& at = {3, 0, 3}) {
        // The trigger sphere belongs to the group's root, but the tests call `TriggerEnter` and
        // `TriggerExit` themselves, so Reduze's distance from it plays no part.
        nlohmann::json group = {{"name", "Meerkats"},
                                {"components",
                                 {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 2}},
                                  {{"type", "MeerkatInHole_Generic_Controller"}}}},
                                {"children", nlohmann::json::array()}};
        for (int i = 0; i < count; ++i) {
            const std::string name = "Meerkat" + std::to_string(i);
            const std::string path = "Meerkats/" + name;
            // References are full paths from the root, such as `Meerkats/Meerkat0/Head`, so each
            // name needs its index to stay unique. Positions are local: with the group at (3, 0,
            // 3), meerkat 2 is placed at (5, 1, 3).
            group["children"].push_back(
                {{"name", name},
                 {"position", {i, 1, 0}},
                 {"components",
                  {{{"type", "Animator"}, {"controller", "Meerkat/Animator"}},
                   {{"type", "MeerkatInHole_Generic"},
                    {"thisRotator", path + "/Head"},
                    {"thisAnimator", path},
                    {"ThisScannableObject", path + "/Scan"},
                    {"AppearClip", "Meerkat/Appear"},
                    {"DisturbedClip", "Meerkat/Disturbed"},
                    {"HideClip", "Meerkat/Hide"}}}},
                 {"children", {{{"name", "Head"}}, {{"name", "Scan"}, {"components", {{{"type", "ScanableObject"}}}}}}}});
        }
        engine::Prefab prefab(group, "meerkats");
        engine::GameObject* object = engine::Instantiate(prefab, at, engine::Quaternion(1, 0, 0, 0));
        return object->GetComponent<MeerkatInHole_Generic_Controller>();
    }
    static bool Scannable(const MeerkatInHole_Generic* m) { return m->ThisScannableObject->Scanable; }
    static bool Down(const MeerkatInHole_Generic* m) { return m->toggle; }
    void Noise(MeerkatInHole_Generic_Controller* group) { group->OnActivateAbility(nullptr); }
    /// A meerkat that is up and near Reduze, with a long timer.
    MeerkatInHole_Generic* UpAndNear(MeerkatInHole_Generic_Controller* group) {
        // `at(0)` throws on an empty group, so the group must have been built and run for a frame
        // before this is called.
        MeerkatInHole_Generic* m = group->allMeerkats.at(0).Get();
        // The start is random, so a meerkat that began down is raised by hand. Writing the fields
        // directly sets no `Appear` trigger and plays no clip, which keeps later sound counts at
        // zero.
        if (Down(m)) {
            m->toggle = false;
            m->ThisScannableObject->Scanable = true;
        }
        group->TriggerEnter(reduze_);
        // Set after `TriggerEnter`, so the 20 s are counted from here whatever timer the meerkat
        // drew at the start.
        m->timer = 0.0f;
        m->timerEnd = 20.0f;
        return m;
    }

    std::shared_ptr<engine::AudioClip> appear_, disturbed_, hide_;
};

TEST_F(MeerkatTest, AboutHalfStartDownUnscannableAndEveryOneTurnedAndSunkALittle) {
    MeerkatInHole_Generic_Controller* group = Group(40);
    Frames(1);
    ASSERT_EQ(group->allMeerkats.size(), 40u);
    EXPECT_EQ(group->gameObject()->layer(), 2);
    int down = 0;
    for (const auto& m : group->allMeerkats) {
        down += Down(m.Get()) ? 1 : 0;
        EXPECT_EQ(Scannable(m.Get()), !Down(m.Get()));
        // The group stands at height 0 and each meerkat is placed at 1, so 0.9 means that it has
        // sunk by 0.1.
        EXPECT_NEAR(m->transform()->position().y, 0.9f, 1e-5f);
        EXPECT_GE(m->timerEnd, 5.0f);
        EXPECT_LE(m->timerEnd, 25.0f);
        EXPECT_EQ(m->thisAnimator->cullingMode, engine::AnimatorCullingMode::CullUpdateTransforms);
    }
    // With even odds, 40 meerkats give 20 down on average with a standard deviation of about 3.2.
    // The band of 8 either way leaves room for chance but fails if nearly all start alike.
    EXPECT_GE(down, 12);
    EXPECT_LE(down, 28);
}

TEST_F(MeerkatTest, MeerkatsChangeOnlyWhileReduzeIsNearAndTheyAreInView) {
    MeerkatInHole_Generic_Controller* group = Group(6);
    Frames(1);
    std::vector<bool> start;
    for (const auto& m : group->allMeerkats)
        start.push_back(Down(m.Get()));
    // Longer than the 25 s a timer can last, so every timer would have run out if it were counting
    // while Reduze is away.
    Seconds(30.0f);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(Down(group->allMeerkats[i].Get()), start[i]) << "nothing while Reduze is away";

    group->TriggerEnter(reduze_);
    std::vector<int> changes(start.size(), 0);
    std::vector<bool> last = start;
    // At 60 frames a second this is 26 s, one more than the longest timer, so even a meerkat that
    // drew 25 s must change once.
    for (int frame = 0; frame < 26 * 60; ++frame) {
        Frames(1);
        for (size_t i = 0; i < last.size(); ++i) {
            const MeerkatInHole_Generic* m = group->allMeerkats[i].Get();
            // Looking after every single frame catches the change in the frame it happens, so the
            // scannable flag, the trigger and the clip must all follow within that same frame.
            if (Down(m) != last[i]) {
                ++changes[i];
                last[i] = Down(m);
                EXPECT_EQ(Scannable(m), !Down(m));
                EXPECT_TRUE(Fired(m->thisAnimator.Get(), Down(m) ? "GoBack" : "Appear"));
                EXPECT_GT(Playing(Down(m) ? hide_ : appear_), 0);
            }
        }
    }
    for (int n : changes)
        EXPECT_GE(n, 1) << "each changes once its 5 to 25 s run out";

    group->TriggerExit();
    // The states are taken afresh after the exit, since the meerkats have changed while he was
    // near and `start` no longer describes them.
    last.clear();
    for (const auto& m : group->allMeerkats)
        last.push_back(Down(m.Get()));
    Seconds(30.0f);
    for (size_t i = 0; i < last.size(); ++i)
        EXPECT_EQ(Down(group->allMeerkats[i].Get()), last[i]) << "nothing once he has left";
}

TEST_F(MeerkatTest, AMeerkatOutOfViewSwitchesItsAnimatorOffAndStaysAsItIs) {
    MeerkatInHole_Generic_Controller* group = Group(1);
    Frames(1);
    ASSERT_EQ(group->allMeerkats.size(), 1u);
    MeerkatInHole_Generic* m = group->allMeerkats[0].Get();
    // A renderer with nothing to draw is never seen by a camera.
    m->thisRenderer = m->gameObject()->AddComponent<engine::MeshRenderer>();
    UpAndNear(group);
    // Replaces the 20 s from `UpAndNear`. The timer would now run out well within the 3 s that
    // follow, so staying up shows that being out of view holds the meerkat back.
    m->timerEnd = 1.0f;
    Seconds(3.0f);
    EXPECT_FALSE(m->thisAnimator->enabled());
    EXPECT_FALSE(Down(m));
    // Without a renderer the meerkat counts as in view, so one frame is enough to switch the
    // animator on again.
    m->thisRenderer = nullptr;
    Frames(1);
    EXPECT_TRUE(m->thisAnimator->enabled()) << "on again once in view";
}

TEST_F(MeerkatTest, AScannedMeerkatDucksAtOnceUnlessReduzeMadeANoise) {
    MeerkatInHole_Generic_Controller* group = Group(1);
    Frames(1);
    MeerkatInHole_Generic* m = UpAndNear(group);
    // The flag is set by hand in place of a real scan. With 20 s on the timer, only the scan can
    // make the meerkat duck in the next frame.
    m->ThisScannableObject->BeingScanned = true;
    Frames(1);
    EXPECT_TRUE(Down(m)) << "ducked in that frame";
    EXPECT_FALSE(Scannable(m));
    EXPECT_TRUE(Fired(m->thisAnimator.Get(), "GoBack"));

    // After a noise it comes up within 0.5 s, disturbed, and stays up while scanned until its
    // timer (3 to 4 s after the noise) runs out.
    m->ThisScannableObject->BeingScanned = false;
    Noise(group);
    EXPECT_TRUE(m->madeNoise);
    EXPECT_GE(m->timerEnd, 3.0f);
    EXPECT_LE(m->timerEnd, 4.0f);
    // Kept in a local because the wait below has to be measured against the timer this noise set,
    // even if the field is given a new value later.
    const float timerEnd = m->timerEnd;
    Seconds(0.55f);
    EXPECT_FALSE(Down(m));
    EXPECT_TRUE(Scannable(m));
    EXPECT_EQ(Playing(disturbed_), 1);
    m->ThisScannableObject->BeingScanned = true;
    // With the 0.55 s already passed, this stops 0.15 s before the timer's end. For a `timerEnd`
    // of 3.5 s it waits 2.8 s and looks at 3.35 s. The loop below then allows up to 30 more
    // frames, or 0.5 s, for the duck.
    Seconds(timerEnd - 0.7f);
    EXPECT_FALSE(Down(m)) << "scanned, but it heard the noise";
    // (A scan still going on once it is down would bring it up again: the hub stops scanning
    // an object that is no longer scannable.)
    for (int frame = 0; frame < 30 && !Down(m); ++frame)
        Frames(1);
    EXPECT_TRUE(Down(m)) << "its timer ran out";
    // While this flag is set a scan does not make the meerkat duck, so it has to be cleared with
    // the duck or the effect of one noise would outlast its timer.
    EXPECT_FALSE(m->madeNoise);
}

TEST_F(MeerkatTest, ANoiseWhileUpRestartsItsTimerKeepsItLookingAndPlaysNoDisturbedSound) {
    MeerkatInHole_Generic_Controller* group = Group(1);
    Frames(1);
    MeerkatInHole_Generic* m = UpAndNear(group);
    m->timer = 15.0f;
    head_->transform()->SetPosition({3, 1, 13}); // Reduze's head straight ahead along +z
    Noise(group);
    EXPECT_EQ(m->timer, 0.0f);
    Seconds(1.0f);
    EXPECT_FALSE(Down(m));
    EXPECT_EQ(Playing(disturbed_), 0);
    EXPECT_EQ(Playing(appear_), 0);
    // The eyes are at about 0.9 and his head is at 1, 10 units away. Looking straight at it would
    // give a slope near 0.01, far over the tolerance, so the target must be taken at the rotator's
    // own height.
    const Vector3 look = m->thisRotator->transform()->forward();
    EXPECT_NEAR(look.y, 0.0f, 1e-4f) << "looking at his head at its own height";
    // Multiplying by (1, 0, 1) drops the height, so only the heading is compared. A dot product
    // above 0.99 means within about 8 degrees.
    const Vector3 towards = engine::VectorMath::Normalize(head_->transform()->position() * Vector3(1, 0, 1) -
                                                          m->thisRotator->transform()->position() * Vector3(1, 0, 1));
    EXPECT_GT(glm::dot(look, towards), 0.99f) << "it turned to him within a second (2 rad/s)";
}

TEST_F(MeerkatTest, TwoQuickNoisesBringADownMeerkatUpOnce) {
    MeerkatInHole_Generic_Controller* group = Group(1);
    Frames(1);
    MeerkatInHole_Generic* m = group->allMeerkats[0].Get();
    // Forced down, since the random start may have left it up, and a meerkat that is already up
    // plays no disturbed sound.
    m->toggle = true;
    m->ThisScannableObject->Scanable = false;
    group->TriggerEnter(reduze_);
    Noise(group);
    Noise(group);
    // Just past the longest delay of 0.5 s, so if the second noise had brought about a rise of its
    // own, it would show as a second disturbed sound.
    Seconds(0.6f);
    EXPECT_FALSE(Down(m));
    EXPECT_TRUE(Scannable(m));
    EXPECT_EQ(Playing(disturbed_), 1);
}

} // namespace
} // namespace brisal::test
