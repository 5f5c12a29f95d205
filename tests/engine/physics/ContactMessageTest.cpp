// Trigger and contact messages by name: who gets them, with which argument, and when.

#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace brisal::test {

// Records the physics messages its object receives, as "Message:OtherObject".
class PhysicsMessageProbe : public Behaviour {
    ENGINE_COMPONENT(PhysicsMessageProbe, Behaviour)
public:
    // Messages in order of arrival, kept until a test clears them, so counts add up over all the
    // frames since then.
    std::vector<std::string> events;
    // Binds each message name to a private member; the recorded text drops the "On", so tests look
    // for "TriggerEnter:Zone".
    static void Reflect(TypeBuilder<PhysicsMessageProbe>& t) {
        t.Handler("OnTriggerEnter", &PhysicsMessageProbe::TriggerEnter);
        t.Handler("OnTriggerStay", &PhysicsMessageProbe::TriggerStay);
        t.Handler("OnTriggerExit", &PhysicsMessageProbe::TriggerExit);
        t.Handler("OnCollisionEnter", &PhysicsMessageProbe::CollisionEnter);
        t.Handler("OnCollisionExit", &PhysicsMessageProbe::CollisionExit);
    }
    // Compares the whole string, so both the message and the other object's name must match
    // exactly.
    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }

private:
    // Copies the other object's name when the message arrives, so the record can still be read
    // after that object is destroyed. A null collider is written as "none".
    void Note(const char* what, Collider* other) {
        events.push_back(std::string(what) + ":" + (other ? other->gameObject()->name() : "none"));
    }
    void TriggerEnter(Collider* other) { Note("TriggerEnter", other); }
    void TriggerStay(Collider* other) { Note("TriggerStay", other); }
    void TriggerExit(Collider* other) { Note("TriggerExit", other); }
    void CollisionEnter(Collider* other) { Note("CollisionEnter", other); }
    void CollisionExit(Collider* other) { Note("CollisionExit", other); }
};
ENGINE_REGISTER_COMPONENT(PhysicsMessageProbe)

} // namespace brisal::test

namespace {

using brisal::test::PhysicsMessageProbe;

// Shared base for the message tests. The scene helpers take a name, centre and size or radius,
// then the layer and whether the collider is a trigger. Most tests change the scene, run frames so
// that physics can step, and then read the probes.
class ContactMessageTest : public brisal::test::PhysicsTest {
protected:
    PhysicsMessageProbe* Probe(GameObject* go) { return go->AddComponent<PhysicsMessageProbe>(); }
};

// The zone spans -1 to 1 on x and the mover has radius 0.5: at -5 and 5 they are well apart, at 0
// the mover is wholly inside. Both sides are probed, as each must be told of the other.
TEST_F(ContactMessageTest, KinematicBodyPassingATriggerGetsEnterStayExit) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* mover = Sphere("Mover", {-5, 0, 0}, 0.5f);
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    PhysicsMessageProbe* zoneProbe = Probe(zone);
    PhysicsMessageProbe* moverProbe = Probe(mover);
    Frames(5);
    EXPECT_TRUE(zoneProbe->events.empty());

    mover->transform()->SetPosition({0, 0, 0});
    Frames(3);
    // Stops the test here if nothing came, since front() on an empty vector is undefined.
    ASSERT_FALSE(zoneProbe->events.empty());
    EXPECT_EQ(zoneProbe->events.front(), "TriggerEnter:Mover");
    EXPECT_EQ(moverProbe->events.front(), "TriggerEnter:Zone");
    EXPECT_EQ(zoneProbe->Count("TriggerEnter:Mover"), 1);
    // Only a lower bound, so the test does not depend on how many steps fall into three frames.
    EXPECT_GE(zoneProbe->Count("TriggerStay:Mover"), 1);

    mover->transform()->SetPosition({5, 0, 0});
    Frames(3);
    // Being last in the list, the exit also shows that no stay followed it.
    EXPECT_EQ(zoneProbe->events.back(), "TriggerExit:Mover");
    EXPECT_EQ(moverProbe->events.back(), "TriggerExit:Zone");
    EXPECT_EQ(zoneProbe->Count("TriggerExit:Mover"), 1);
}

TEST_F(ContactMessageTest, TriggersFoundWhereTheyAreAndAsTheyAreSwitched) {
    // A trigger on a body finds solid colliders as well as triggers.
    GameObject* wall = Box("Wall", {0, 0, 0}, {2, 2, 2});
    // Here the trigger carries the body and the wall has none; one body in the pair is enough for
    // the wall to be told.
    GameObject* sensor = Sphere("Sensor", {0, 0, 0}, 0.5f, 0, true);
    sensor->AddComponent<Rigidbody>()->isKinematic = true;
    // A solid mover resting while a trigger is moved onto it, away again, and switched.
    GameObject* ball = Sphere("Ball", {10, 0, 0}, 0.5f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* zone = Box("Zone", {20, 0, 0}, {1, 1, 1}, 0, true);
    PhysicsMessageProbe* wallProbe = Probe(wall);
    PhysicsMessageProbe* ballProbe = Probe(ball);
    Frames(3);
    EXPECT_EQ(wallProbe->Count("TriggerEnter:Sensor"), 1);
    EXPECT_TRUE(ballProbe->events.empty());

    // The zone now spans 9.7 to 10.7 on x and the ball 9.5 to 10.5, so they overlap though the
    // ball itself never moved.
    zone->transform()->SetPosition({10.2f, 0, 0});
    Frames(2);
    EXPECT_EQ(ballProbe->Count("TriggerEnter:Zone"), 1);
    zone->transform()->SetPosition({10.2f, 8, 0}); // far out of the leaf it had
    Frames(2);
    EXPECT_EQ(ballProbe->events.back(), "TriggerExit:Zone");

    zone->transform()->SetPosition({10, 0, 0});
    Frames(2);
    // Counts run on from the first visit, so the second entry makes two and the switch back to a
    // trigger below makes three.
    EXPECT_EQ(ballProbe->Count("TriggerEnter:Zone"), 2);
    zone->GetComponent<Collider>()->SetIsTrigger(false); // two solids make no trigger pair
    Frames(2);
    EXPECT_EQ(ballProbe->Count("TriggerExit:Zone"), 2);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    Frames(2);
    EXPECT_EQ(ballProbe->Count("TriggerEnter:Zone"), 3);
}

TEST_F(ContactMessageTest, TriggersMovedByManySyncsBetweenStepsAreFoundWhereTheyEndUp) {
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* zone = Box("Zone", {20, 0, 0}, {1, 1, 1}, 0, true);
    GameObject* gone = Box("Gone", {-20, 0, 0}, {1, 1, 1}, 0, true);
    PhysicsMessageProbe* ballProbe = Probe(ball);
    Frames(2);
    // Every sync notes the moves; only the step's trigger search brings the tree up to date.
    auto moveThrough = [](GameObject* go, std::initializer_list<Vector3> stops) {
        for (const Vector3& at : stops) {
            go->transform()->SetPosition(at);
            Physics::SyncTransforms();
        }
    };
    // Only the last stop touches the ball: at x = 0.2 the zone spans -0.3 to 0.7. The stops before
    // it must leave no trace.
    moveThrough(zone, {{10, 0, 0}, {10, 6, 0}, {0.2f, 0, 0}});
    // This one ends over the ball as well, and would be reported if it were still there at the
    // next step.
    moveThrough(gone, {{-10, 0, 0}, {-0.2f, 0, 0}});
    DestroyImmediate(gone); // while its move waits for the search
    Frames(1);
    // Comparing the whole list rules out a message from "Gone" and a second one from the zone,
    // which a count of entries would let pass.
    EXPECT_EQ(ballProbe->events, std::vector<std::string>{"TriggerEnter:Zone"});
    // The first stop still overlaps the ball and the second is far below it; the single step sees
    // just the second, hence an exit.
    moveThrough(zone, {{0.2f, 0.3f, 0}, {0, -9, 0}});
    Frames(1);
    EXPECT_EQ(ballProbe->events.back(), "TriggerExit:Zone");
}

TEST_F(ContactMessageTest, ATriggerMovedOntoAStillBodyAmongManyFarMovesIsFound) {
    // A body at rest keeps the triggers near it from step to step, until a change of the trigger
    // tree touches them: here the one change that does is followed by more far away than the
    // tree keeps track of.
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* zone = Box("Zone", {20, 0, 0}, {1, 1, 1}, 0, true);
    std::vector<GameObject*> far;
    // Unit boxes 3 apart in rows of 30, at y = 50: x runs from -45 to 42 and z from 0 to 69, so
    // none comes near the ball at the origin.
    for (int i = 0; i < 700; ++i)
        far.push_back(Box("Far", {float(i % 30) * 3 - 45, 50, float(i / 30) * 3}, {1, 1, 1}, 0, true));
    PhysicsMessageProbe* ballProbe = Probe(ball);
    Frames(3);
    EXPECT_TRUE(ballProbe->events.empty());
    // The move that matters is made first, so that the 700 after it bury it. Made last, it would
    // still be among the newest changes and the test would prove less.
    zone->transform()->SetPosition({0.2f, 0, 0});
    for (GameObject* go : far)
        go->transform()->SetPosition(go->transform()->position() + Vector3(0, 10, 0));
    Frames(1);
    EXPECT_EQ(ballProbe->events, std::vector<std::string>{"TriggerEnter:Zone"});
    // The other order this time: the far moves come first and the zone leaves last, and the exit
    // must be found all the same.
    for (GameObject* go : far)
        go->transform()->SetPosition(go->transform()->position() + Vector3(0, 10, 0));
    zone->transform()->SetPosition({0, -9, 0});
    Frames(1);
    EXPECT_EQ(ballProbe->events.back(), "TriggerExit:Zone");
}

// The walker has no Rigidbody: its CharacterController alone must make it count as a moving body
// for triggers.
TEST_F(ContactMessageTest, CharacterBodyWalkingThroughATriggerGetsEnterAndExit) {
    Ground();
    GameObject* zone = Box("Zone", {3, 1, 0}, {1, 2, 4}, 0, true);
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({0, 1.1f, 0});
    auto* body = walker->AddComponent<CharacterController>();
    PhysicsMessageProbe* zoneProbe = Probe(zone);
    PhysicsMessageProbe* walkerProbe = Probe(walker);
    Frames(2);
    // Ends at x = 3, in the middle of the zone, and the frames after it let a step see the walker
    // there. The next move takes it on to x = 9, well past the zone's far face at 3.5.
    body->Move({3, 0, 0});
    Frames(2);
    EXPECT_EQ(zoneProbe->Count("TriggerEnter:Walker"), 1);
    EXPECT_EQ(walkerProbe->Count("TriggerEnter:Zone"), 1);
    body->Move({6, 0, 0});
    Frames(2);
    EXPECT_EQ(zoneProbe->events.back(), "TriggerExit:Walker");
    EXPECT_EQ(walkerProbe->events.back(), "TriggerExit:Zone");
}

// The rock lies wholly inside the zone, but neither object has a Rigidbody or a
// CharacterController, so the overlap makes no pair.
TEST_F(ContactMessageTest, StaticCollidersInATriggerSendNothing) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    Sphere("Rock", {0, 0, 0}, 0.5f);
    PhysicsMessageProbe* probe = Probe(zone);
    Frames(5);
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(ContactMessageTest, IgnoredLayersAndSwitchedOffCollidersSendNoTriggerMessages) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 4, true);
    GameObject* mover = Sphere("Mover", {0, 0, 0}, 0.5f, 5);
    mover->AddComponent<Rigidbody>()->isKinematic = true;
    PhysicsMessageProbe* probe = Probe(zone);
    // Set before the first frame, since the two overlap from the start and would otherwise enter
    // at once.
    Physics::IgnoreLayerCollision(4, 5);
    Frames(5);
    EXPECT_TRUE(probe->events.empty());
    // Passing false lets the layers meet again. Nothing has moved, yet the pair must now be
    // reported as a fresh entry.
    Physics::IgnoreLayerCollision(4, 5, false);
    Frames(3);
    EXPECT_EQ(probe->Count("TriggerEnter:Mover"), 1);
    // Switched off while inside: the pair is dropped without an exit message.
    mover->GetComponent<Collider>()->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(probe->Count("TriggerExit:Mover"), 0);
    // Drops the entry and the stays gathered so far, so that the empty list below shows that no
    // stays go on after the switch.
    probe->events.clear();
    Frames(2);
    EXPECT_TRUE(probe->events.empty());
}

// The crate's underside starts at y = 1.5. At 9.81 m/s² that fall takes about 0.55 s, so 1.5 s
// leaves time to land and rest. Exactly one enter each shows that a resting contact is not
// announced again.
TEST_F(ContactMessageTest, FallingBodyReportsTheContactToBothObjects) {
    GameObject* ground = Ground();
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    PhysicsMessageProbe* groundProbe = Probe(ground);
    PhysicsMessageProbe* crateProbe = Probe(crate);
    Eng().RunSeconds(1.5);
    EXPECT_EQ(groundProbe->Count("CollisionEnter:Crate"), 1);
    EXPECT_EQ(crateProbe->Count("CollisionEnter:Ground"), 1);
    // Lifted off the ground, the contact ends.
    crate->transform()->SetPosition({0, 5, 0});
    // Few enough frames that the crate, dropped from y = 5, cannot reach the ground again.
    Frames(3);
    EXPECT_EQ(crateProbe->Count("CollisionExit:Ground"), 1);
}

// Both bodies are removed between frames while they sit in the zone, one by Destroy and one by
// DestroyImmediate. The frames that follow must drop both pairs without an exit, and without
// touching the objects that are gone. From then on the test uses only their recorded names.
TEST_F(ContactMessageTest, AHandlerDestroyingTheOtherObjectIsSafe) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    GameObject* a = Sphere("A", {0, 0, 0}, 0.3f);
    GameObject* b = Sphere("B", {0.5f, 0, 0}, 0.3f);
    for (GameObject* go : {a, b})
        go->AddComponent<Rigidbody>()->isKinematic = true;
    PhysicsMessageProbe* probe = Probe(zone);
    Frames(3);
    ASSERT_GE(probe->Count("TriggerEnter:A") + probe->Count("TriggerEnter:B"), 2);
    Destroy(a);
    DestroyImmediate(b);
    Frames(3);
    EXPECT_EQ(probe->Count("TriggerExit:A"), 0);
    EXPECT_EQ(probe->Count("TriggerExit:B"), 0);
}

} // namespace

TEST_F(ContactMessageTest, AMoverAtRestHearsOfEveryChangeOfTheTriggerItSitsIn) {
    // A body at rest is answered from its last search while nothing that search rests on
    // changed: each change here must reach it, the small ones inside the trigger's leaf too.
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    // The zone's near face is at x = 0.4 and the ball reaches 0.5, so they overlap by just 0.1 and
    // a small nudge is enough to part them.
    GameObject* zone = Box("Zone", {0.9f, 0, 0}, {1, 1, 1}, 0, true);
    auto* zoneBox = zone->GetComponent<BoxCollider>();
    PhysicsMessageProbe* probe = Probe(ball);
    Frames(3);
    ASSERT_EQ(probe->Count("TriggerEnter:Zone"), 1);

    struct Case {
        // Names the case in failure output, and is also compared below to pick out the silent
        // exit, so renaming "switched off" changes what is expected.
        const char* what;
        std::function<void()> change;
        // Whether the ball should count as inside the trigger once the change has been made,
        // whatever the reason: place, size, kind, layer or switch.
        bool inside;
    };
    // The rows build on each other and must keep their order: each starts from the scene the last
    // one left. The nudge to 1.05 puts the near face at 0.55, a gap of 0.05, and 0.95 brings it
    // back to 0.45. Shrunk to 0.4 at x = 0.9, the box starts at 0.7, clear of the ball.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"nudged off", [&] { zone->transform()->SetPosition({1.05f, 0, 0}); }, false},
        {"nudged back", [&] { zone->transform()->SetPosition({0.95f, 0, 0}); }, true},
        {"turned off the ball", [&] { zone->transform()->SetEulerAngles({0, 0, 45}); zone->transform()->SetPosition({1.2f, 0, 0}); }, false},
        {"turned back", [&] { zone->transform()->SetEulerAngles({0, 0, 0}); zone->transform()->SetPosition({0.9f, 0, 0}); }, true},
        {"made solid", [&] { zoneBox->SetIsTrigger(false); }, false},
        {"a trigger again", [&] { zoneBox->SetIsTrigger(true); }, true},
        {"shrunk off", [&] { zoneBox->SetSize({0.4f, 0.4f, 0.4f}); }, false},
        {"grown back", [&] { zoneBox->SetSize({1, 1, 1}); }, true},
        {"onto an ignored layer", [&] { Physics::IgnoreLayerCollision(0, 6); zone->SetLayer(6); }, false},
        {"back on its layer", [&] { zone->SetLayer(0); }, true},
        {"its layers ignored", [&] { Physics::IgnoreLayerCollision(0, 0); }, false},
        {"its layers meeting again", [&] { Physics::IgnoreLayerCollision(0, 0, false); }, true},
        {"switched off", [&] { zoneBox->SetEnabled(false); }, false},
        {"switched on", [&] { zoneBox->SetEnabled(true); }, true},
    };
    // The state before the current change; true at first because the entry was checked above. An
    // enter or exit is due only when a row differs from it.
    bool inside = true;
    for (const Case& c : cases) {
        // A failed expectation does not end the loop, so the trace tells which row it belongs to.
        SCOPED_TRACE(c.what);
        c.change();
        // Cleared after the change and before the frames, so only what the steps report about this
        // row is counted.
        probe->events.clear();
        Frames(2);
        // A pair that goes while its collider is switched off goes without a word.
        const bool silentExit = !c.inside && std::string(c.what) == "switched off";
        // One message for a change of state and none where it stays the same: "nothing" goes from
        // inside to inside and expects neither an enter nor an exit.
        EXPECT_EQ(probe->Count("TriggerEnter:Zone"), !inside && c.inside ? 1 : 0);
        EXPECT_EQ(probe->Count("TriggerExit:Zone"), inside && !c.inside && !silentExit ? 1 : 0);
        // A second look once the change has settled: stays must keep coming while the ball is
        // inside and must have stopped when it is not.
        probe->events.clear();
        Frames(2);
        EXPECT_EQ(probe->Count("TriggerStay:Zone") > 0, c.inside);
        inside = c.inside;
    }
}
