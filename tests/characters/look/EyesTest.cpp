// Blinking and glancing eyes, and the distant eyes that keep their distance from the camera.

#include "characters/look/EyeBlinkComponent.h"
#include "characters/look/EyesComponent.h"
#include "characters/look/FlyerEyes.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brisal::test {
namespace {

// Fixture for timing random blinks: it counts frames at 60 per second until a watched state
// changes, so the tests need no fixed schedule.
class EyesTest : public EngineTest {
protected:
    /// Frames until `changed` reports a change, at most `limit`; the seconds that passed.
    template <class F>
    float SecondsUntil(F changed, int limit = 60 * 20) {
        // The default limit of 1200 frames is 20 s, well beyond the longest wait of 5 s. The
        // change is looked for after each frame, so the shortest result is 1/60 s, and -1 means it
        // never came, which fails the range checks of the callers.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (changed())
                return static_cast<float>(frame) / 60.0f;
        }
        return -1.0f;
    }
};

// The closed time is fixed, while the open time is one of two whole values, 3 or 4 s, and nothing
// between. Ten cycles are followed because the open time varies.
TEST_F(EyesTest, FlyerEyesStayClosedATenthAndOpenThreeOrFourSeconds) {
    engine::GameObject* flyer = engine::GameObject::Create("Flyer");
    auto* eyes = flyer->AddComponent<FlyerEyes>();
    engine::GameObject* top = engine::GameObject::Create("Top");
    engine::GameObject* bottom = engine::GameObject::Create("Bottom");
    eyes->EyeLidTop = top;
    eyes->EyeLidButtom = bottom;
    eyes->ThisEye = engine::GameObject::Create("Eye");

    bool open = true;
    // The lambda reads `open` by reference. Storing the current state in it after each flip arms
    // it for the next one; without that, the following wait would end after a single frame.
    auto flipped = [&] { return eyes->isEyesOpen != open; };
    // The tolerance of 0.02 s allows for one frame, about 0.0167 s.
    EXPECT_NEAR(SecondsUntil(flipped), 3.0f, 0.02f) << "the first blink after TimerBlink";
    open = eyes->isEyesOpen;
    // Angles are read back between 0 and 360, so -90 appears as 270. The open lids below are at
    // 310 and 308, that is -50 and -52.
    EXPECT_NEAR(top->transform()->localEulerAngles().x, 270.0f, 0.1f) << "closed lid at -90";
    for (int cycle = 0; cycle < 10; ++cycle) {
        const float closed = SecondsUntil(flipped);
        EXPECT_NEAR(closed, 0.1f, 0.02f);
        open = eyes->isEyesOpen;
        EXPECT_NEAR(top->transform()->localEulerAngles().x, 310.0f, 0.1f);
        EXPECT_NEAR(bottom->transform()->localEulerAngles().x, 308.0f, 0.1f);
        const float stayedOpen = SecondsUntil(flipped);
        EXPECT_TRUE(std::abs(stayedOpen - 3.0f) < 0.02f || std::abs(stayedOpen - 4.0f) < 0.02f) << stayedOpen;
        open = eyes->isEyesOpen;
    }
}

// Here the eyes blink by scaling their height, and the pupils turn. The open time may be any value
// from 1 to 5 s, so only its bounds are checked.
TEST_F(EyesTest, BlinkingEyesSquashAndOpenOneToFiveSecondsAndGlanceFromTheirStartAngles) {
    engine::GameObject* face = engine::GameObject::Create("Face");
    std::vector<engine::GameObject*> eyes;
    for (const char* name : {"Left", "Right"}) {
        engine::GameObject* eye = engine::GameObject::Create(name);
        eye->transform()->SetLocalScale({1, 1, 0.6f});
        // The pupil is the first child of its eye, where GetChild(0) finds it below. Its start
        // angle of 10 is not zero, so a glance measured from zero would show.
        engine::GameObject* pupil = engine::GameObject::Create("Pupil");
        pupil->transform()->SetParent(eye->transform(), false);
        pupil->transform()->SetLocalEulerAngles({0, 10, 0});
        eyes.push_back(eye);
    }
    face->SetActive(false); // fields first, then creation
    auto* blink = face->AddComponent<EyeBlinkComponent>();
    blink->Eyes = {eyes[0], eyes[1]};
    face->SetActive(true);
    // The start angles are stored once per eye on creation, which needs Eyes to be filled before
    // the object is activated.
    ASSERT_EQ(blink->EyesStartRotation.size(), 2u);

    bool open = true;
    auto flipped = [&] { return blink->isEyesOpen != open; };
    // The first blink is only waited for, not timed; the loop needs to begin with closed eyes.
    SecondsUntil(flipped);
    open = blink->isEyesOpen;
    // The closed height is 1 - 0.6 / 1.5 = 0.6.
    EXPECT_NEAR(eyes[1]->transform()->localScale().y, 1.0f - 0.6f / 1.5f, 1e-4f);
    for (int cycle = 0; cycle < 10; ++cycle) {
        EXPECT_NEAR(SecondsUntil(flipped), 0.1f, 0.02f);
        open = blink->isEyesOpen;
        EXPECT_NEAR(eyes[0]->transform()->localScale().y, 1.0f, 1e-4f);
        const float stayedOpen = SecondsUntil(flipped);
        EXPECT_GE(stayedOpen, 1.0f - 0.02f);
        EXPECT_LE(stayedOpen, 5.0f + 0.02f);
        open = blink->isEyesOpen;
    }
    // Both pupils glance by the same offset, within the limit, from their stored angles.
    const engine::Vector3 a = eyes[0]->transform()->GetChild(0)->localEulerAngles();
    // Comparing the second pupil with the first lets one limit check cover both. With at most 4
    // degrees around 10 the angle stays between 6 and 14, so it cannot wrap to 360.
    const engine::Vector3 b = eyes[1]->transform()->GetChild(0)->localEulerAngles();
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_LE(std::abs(a.y - 10.0f), 4.0f + 1e-3f);
}

// The square of draws may hold no spot far enough out: the draw still ends, at minDistance.
TEST_F(EyesTest, DistantEyesKeepAtLeastMinDistanceEvenWhenTheRangeCannotReachIt) {
    // The box is 1 high and centred at -0.5, so its top is at y = 0 and heights below can be read
    // as heights above ground.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // The camera stands away from the origin so that distances measured from the origin instead of
    // from the camera would be noticed.
    camera->transform()->SetPosition({5, 2, 5});

    struct Case {
        float range, min, expectedAtLeast, expectedAtMost;
    };
    // Draws come from a square reaching `range` to each side, so the furthest spot is a corner: 60
    // gives about 84.9. With 10 the corner is only about 14.1 away, short of the minimum of 30, so
    // the result must be exactly 30.
    for (const Case c : {Case{60, 30, 30, 60 * std::sqrt(2.0f)}, Case{10, 30, 30, 30}}) {
        SCOPED_TRACE(c.range);
        engine::GameObject* watcher = engine::GameObject::Create("Eyes");
        auto* eyes = watcher->AddComponent<EyesComponent>();
        eyes->rangeDistance = c.range;
        eyes->minDistance = c.min;
        for (int i = 0; i < 50; ++i) {
            eyes->Reposition(camera->transform()->position());
            const engine::Vector3 at = watcher->transform()->position();
            // Height is left out, because the minimum distance holds on the ground plane only.
            const float horizontal = std::hypot(at.x - 5.0f, at.z - 5.0f);
            ASSERT_GE(horizontal, c.expectedAtLeast - 1e-3f);
            ASSERT_LE(horizontal, c.expectedAtMost + 1e-3f);
            const float size = watcher->transform()->localScale().x;
            ASSERT_GE(size, 0.1f);
            ASSERT_LE(size, 0.5f);
            // The height depends on the size drawn: eyes of size 0.1 rest between 0.05 and 0.15.
            ASSERT_GE(at.y, size * 0.5f - 1e-3f) << "resting on the ground, raised by its size";
            ASSERT_LE(at.y, size * 1.5f + 1e-3f);
        }
        engine::DestroyImmediate(watcher);
    }
}

} // namespace
} // namespace brisal::test
