// Transform math and hierarchy, and finding objects by name and by type.

#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/math/QuaternionMath.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;

namespace {

// Checks poses, hierarchy and object searches in two ways: against answers worked out by hand, and
// against a second route to the same value, such as a twin object, a fresh copy of the chain or
// the plain formula. Make builds the objects, and this matcher accepts vectors less than 1e-4
// apart, which a NaN never is. Tests that promise equality to the bit compare raw bytes instead.
// Several tests read world values before they change a pose, because what was kept from that read
// has to follow the change.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class TransformTest : public CoreTest {
protected:
    // Attaches without keeping the world pose, so a new object's local values stay as created and
    // its world pose comes from the parent. With no parent given it stays a root of the scene.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent)
            t->SetParent(parent, false);
        return t;
    }
    // Turns a list of transforms into names, so that a failed order check prints something
    // readable in place of pointers.
    static std::vector<std::string> Names(const std::vector<Transform*>& list) {
        std::vector<std::string> out;
        for (Transform* t : list)
            out.push_back(t->gameObject()->name());
        return out;
    }
};

// A parent at (10, 0, 0), turned 90 degrees about Y (forward becomes +X) and scaled 2.
Transform* TurnedParent(Transform* t) {
    t->SetLocalPosition({10, 0, 0});
    t->SetLocalEulerAngles({0, 90, 0});
    t->SetLocalScale({2, 2, 2});
    return t;
}

TEST_F(TransformTest, TransformPointAndItsInverse) {
    Transform* p = TurnedParent(Make("P"));
    // Scale comes first, then the turn, then the position: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves to (12, 0, 0).
    EXPECT_THAT(p->TransformPoint({0, 0, 1}), Near(Vector3(12, 0, 0)));
    // The same turn takes +X to -Z, so (1, 0, 0) is doubled, becomes (0, 0, -2) and ends at (10,
    // 0, -2).
    EXPECT_THAT(p->TransformPoint({1, 0, 0}), Near(Vector3(10, 0, -2)));
    // A direction is only turned. The vector on the next line is scaled as well, hence its length
    // of 2, and neither of them takes the parent's position.
    EXPECT_THAT(p->TransformDirection({0, 0, 1}), Near(Vector3(1, 0, 0)));
    EXPECT_THAT(p->TransformVector({0, 1, 0}), Near(Vector3(0, 2, 0)));
    EXPECT_THAT(p->forward(), Near(Vector3(1, 0, 0)));

    Transform* c = Make("C", p);
    c->SetLocalPosition({0, 1, 1});
    // The local (0, 1, 1) is doubled to (0, 2, 2), turned to (2, 2, 0) and moved by the parent's
    // (10, 0, 0).
    EXPECT_THAT(c->position(), Near(Vector3(12, 2, 0)));
    for (Vector3 world : {Vector3(3, -4, 5), Vector3(0, 0, 0), Vector3(12, 2, 0)})
        EXPECT_THAT(c->TransformPoint(c->InverseTransformPoint(world)), Near(world));
    EXPECT_THAT(c->InverseTransformPoint({12, 2, 0}), Near(Vector3(0, 0, 0)));
    // The fourth part must be 1 for the matrix to add its translation; with 0 the result would be
    // a vector and not a point.
    Vector3 viaMatrix = Vector3(c->localToWorldMatrix() * Vector4(1, 2, 3, 1));
    EXPECT_THAT(viaMatrix, Near(c->TransformPoint({1, 2, 3})));
    EXPECT_THAT(c->lossyScale(), Near(Vector3(2, 2, 2)));
}

TEST_F(TransformTest, SetPositionAndRotationIsBothSettersToTheBit) {
    // Under a turned, scaled, moved parent, with a child whose kept values must follow: the
    // combined write leaves every value as the two writes in turn do, whichever of them changes.
    struct Case {
        const char* name;
        bool move;
        bool turn;
    } cases[] = {
        {"both", true, true}, {"move only", true, false}, {"turn only", false, true}, {"neither", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets two separate trees with equal poses, one for the two setters and one for
        // the combined call, so neither write can touch what the other is compared with.
        Transform* twoParent = TurnedParent(Make("P2"));
        Transform* oneParent = TurnedParent(Make("P1"));
        Transform* two = Make("Two", twoParent);
        Transform* one = Make("One", oneParent);
        Transform* twoChild = Make("TwoChild", two);
        Transform* oneChild = Make("OneChild", one);
        for (Transform* t : {two, one}) {
            t->SetLocalPosition({1, 2, 3});
            t->SetLocalEulerAngles({10, 20, 30});
        }
        for (Transform* t : {twoChild, oneChild}) {
            t->SetLocalPosition({0.5f, 0, 0});
            (void)t->position(); // kept before the write
            (void)t->rotation();
        }
        // A part that should not change is still written, with the value just read. Bringing a
        // world value back through the parent can round differently from the stored local one, and
        // both routes have to round alike.
        const Vector3 p = c.move ? Vector3(3.3f, -1.7f, 8.1f) : two->position();
        const Quaternion q = c.turn ? QuaternionMath::Euler(5, 77, -12) : two->rotation();
        two->SetPosition(p);
        two->SetRotation(q);
        one->SetPositionAndRotation(p, q);
        // Compares bytes and not values, so 0.0 and -0.0 count as different although == calls them
        // equal.
        auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
        EXPECT_TRUE(same(one->localPosition(), two->localPosition()));
        EXPECT_TRUE(same(one->localRotation(), two->localRotation()));
        EXPECT_TRUE(same(one->position(), two->position()));
        EXPECT_TRUE(same(one->rotation(), two->rotation()));
        EXPECT_TRUE(same(oneChild->position(), twoChild->position()));
        EXPECT_TRUE(same(oneChild->rotation(), twoChild->rotation()));
    }
}

// Movers that turn towards where a move leaves them plan the move, read the moved position from
// the plan and write move and turn at once: every value must be what SetPosition, position() and
// SetRotation in turn give, under group levels and under a turned, scaled one, and a child's too.
TEST_F(TransformTest, PlannedMoveAndSetPoseAreTheSettersToTheBit) {
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    struct Case {
        const char* name;
        Vector3 start; // the mover's local position before the write
        Vector3 to;    // the world position asked for
        bool turn;
    } cases[] = {
        {"move and turn", {1, 2, 3}, {3.3f, -1.7f, 8.1f}, true},
        {"move only", {1, 2, 3}, {1e-7f, 250.0f, -0.3f}, false},
        {"turn only", {1, 2, 3}, {}, true},
        {"neither", {1, 2, 3}, {}, false},
        // A zero of the other sign is no move: the local position and what is read stay as they were.
        {"signed zero", {-0.0f, 2, 3}, {}, true},
    };
    // Every case runs under a parent that is only moved and again under one that is turned and
    // scaled, since both kinds must agree with the setters.
    for (bool grouped : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (grouped ? ", under groups" : ", under a turned parent"));
            Transform* pair[2];
            Transform* children[2];
            // Index 0 takes the separate setters and index 1 the planned write; everything else
            // about the two trees is the same.
            for (int i = 0; i < 2; ++i) {
                Transform* top = Make("Top");
                top->SetLocalPosition({0.1f, 7, -3});
                Transform* parent = Make("Parent", top);
                if (grouped)
                    parent->SetLocalPosition({-12.5f, 0.3f, 4});
                else
                    TurnedParent(parent);
                pair[i] = Make("Mover", parent);
                pair[i]->SetLocalPosition(c.start);
                pair[i]->SetLocalEulerAngles({10, 20, 30});
                children[i] = Make("Child", pair[i]);
                children[i]->SetLocalPosition({0.5f, 0, 0});
                (void)children[i]->position(); // kept before the write
                (void)pair[i]->rotation();
            }
            Transform* two = pair[0];
            Transform* one = pair[1];
            // No move asked: the world position of (0, 2, 3), which brought back may or may not
            // give the start's bits.
            const Vector3 p = c.to == Vector3() ? one->parent()->TransformPoint(Vector3(0, 2, 3)) : c.to;
            const Quaternion q = c.turn ? QuaternionMath::Euler(5, 77, -12) : two->rotation();

            two->SetPosition(p);
            // Read between the two writes, because the plan has to foretell the position as it
            // stands after the move and before the turn.
            const Vector3 moved = two->position();
            two->SetRotation(q);
            // The plan is made from the mover's pose as it is now and handed to SetPose with no
            // write in between; only the comparison with the other mover's position comes first.
            const Transform::PlannedMove plan = one->PlanPosition(p);
            EXPECT_TRUE(same(plan.world, moved));
            one->SetPose(plan, q);

            EXPECT_TRUE(same(one->localPosition(), two->localPosition()));
            EXPECT_TRUE(same(one->localRotation(), two->localRotation()));
            EXPECT_TRUE(same(one->position(), two->position()));
            EXPECT_TRUE(same(one->rotation(), two->rotation()));
            EXPECT_TRUE(same(children[1]->position(), children[0]->position()));
            EXPECT_TRUE(same(children[1]->rotation(), children[0]->rotation()));
            // LocalRotationFor must give the very bits that writing the world rotation q has
            // stored.
            EXPECT_TRUE(same(one->LocalRotationFor(q), one->localRotation()));

            // A move alone, then back to the start of the plan's parent: as SetPosition.
            const Vector3 again = p + Vector3(0.25f, 0, -1);
            two->SetPosition(again);
            one->SetPose(one->PlanPosition(again));
            EXPECT_TRUE(same(one->localPosition(), two->localPosition()));
            EXPECT_TRUE(same(one->position(), two->position()));
            EXPECT_TRUE(same(children[1]->position(), children[0]->position()));
        }
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform* p = TurnedParent(Make("P"));
    Transform* kept = Make("Kept");
    // The pose is set while the object is still a root, so these are world values that the change
    // of parent has to keep.
    kept->SetPosition({1, 2, 3});
    kept->SetEulerAngles({0, 30, 0});
    kept->SetParent(p, true);
    EXPECT_THAT(kept->position(), Near(Vector3(1, 2, 3)));
    EXPECT_NEAR(kept->eulerAngles().y, 30, 1e-3);
    EXPECT_THAT(kept->lossyScale(), Near(Vector3(1, 1, 1)));
    // The parent doubles everything, so a world scale of 1 can only be kept by halving the local
    // one.
    EXPECT_THAT(kept->localScale(), Near(Vector3(0.5f, 0.5f, 0.5f)));

    Transform* local = Make("Local");
    local->SetPosition({1, 2, 3});
    local->SetParent(p, false);
    EXPECT_THAT(local->localPosition(), Near(Vector3(1, 2, 3)));
    // Here the local (1, 2, 3) stays and the world position jumps: doubled to (2, 4, 6), turned to
    // (6, 4, -2) and moved to (16, 4, -2).
    EXPECT_THAT(local->position(), Near(p->TransformPoint({1, 2, 3})));

    // A null parent makes the object a root again, and with true its world position must survive
    // that step too.
    kept->SetParent(nullptr, true);
    EXPECT_THAT(kept->position(), Near(Vector3(1, 2, 3)));
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(TransformTest, CannotBecomeItsOwnDescendant) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    // B already hangs under A, so this call would close a loop, and the next would make A its own
    // parent. Both must leave the tree as it was, or any walk up the parents would never end.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* t = Make("Eye");
    t->SetPosition({1, 1, 1});
    // Seen from (1, 1, 1) the targets lie along +X, along -Z and on a slant, at offsets (4, 0, 0),
    // (0, 0, -8) and (3, 4, 5).
    for (Vector3 target : {Vector3(5, 1, 1), Vector3(1, 1, -7), Vector3(4, 5, 6)}) {
        t->LookAt(target);
        EXPECT_THAT(t->forward(), Near(glm::normalize(target - Vector3(1, 1, 1))));
        // A level right vector alone would also fit an eye that is upside down, so the next check
        // asks for an up vector that points upwards.
        EXPECT_NEAR(glm::dot(t->right(), Vector3(0, 1, 0)), 0, 1e-4) << "no roll";
        EXPECT_GT(t->up().y, 0);
    }
    Transform* other = Make("Other");
    other->SetPosition({1, 1, 9});
    // Given a transform, the target is its position: (1, 1, 9) seen from (1, 1, 1) lies straight
    // along +Z.
    t->LookAt(other);
    EXPECT_THAT(t->forward(), Near(Vector3(0, 0, 1)));
}

TEST_F(TransformTest, SiblingIndex) {
    Transform* p = Make("P");
    Transform* a = Make("a", p);
    Transform* b = Make("b", p);
    Transform* c = Make("c", p);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_THAT(Names(p->Children()), ElementsAre("c", "a", "b"));
    a->SetAsLastSibling();
    EXPECT_THAT(Names(p->Children()), ElementsAre("c", "b", "a"));
    // An index past the end is taken as the last place: c, b, a becomes c, a, b.
    b->SetSiblingIndex(99);
    EXPECT_THAT(Names(p->Children()), ElementsAre("c", "a", "b"));
    EXPECT_EQ(p->GetChild(1), a);
    // Three children have indices 0 to 2, so 3 gives null.
    EXPECT_EQ(p->GetChild(3), nullptr);

    // Roots are ordered in their scene.
    Transform* q = Make("Q");
    // Only P is a root before Q; the three children of P do not count, so Q has index 1.
    EXPECT_EQ(q->GetSiblingIndex(), 1);
    q->SetAsFirstSibling();
    EXPECT_EQ(q->GetSiblingIndex(), 0);
    // Putting Q first shifts P up by one, as the order has no gaps.
    EXPECT_EQ(p->GetSiblingIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().front(), q->gameObject());
}

TEST_F(TransformTest, FindWalksPaths) {
    Transform* root = Make("Root");
    Transform* arm = Make("Arm", root);
    Transform* hand = Make("Hand", arm);
    Make("Hand", root); // a direct child named like the grandchild
    EXPECT_EQ(root->Find("Arm"), arm);
    EXPECT_EQ(root->Find("Arm/Hand"), hand);
    EXPECT_NE(root->Find("Hand"), hand) << "Find looks at direct children only";
    // A path that breaks off gives null, not the last object it reached. The next line does the
    // same with the first name missing.
    EXPECT_EQ(root->Find("Arm/Nothing"), nullptr);
    EXPECT_EQ(root->Find("Nothing/Hand"), nullptr);
    EXPECT_EQ(hand->root(), root);
    EXPECT_TRUE(hand->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(hand));
}

TEST_F(TransformTest, GameObjectFindSeesActiveObjectsOnly) {
    Transform* root = Make("Root");
    Transform* arm = Make("Arm", root);
    Make("Hand", arm);
    // A bare name is found at any depth, here two levels below the root. The expected object comes
    // from Arm's own Find.
    EXPECT_EQ(GameObject::Find("Hand"), arm->Find("Hand")->gameObject());
    EXPECT_EQ(GameObject::Find("Root/Arm/Hand"), arm->Find("Hand")->gameObject());
    EXPECT_EQ(GameObject::Find("Arm/Hand"), nullptr) << "a path starts at a root";
    arm->gameObject()->SetActive(false);
    // Hand was never switched off itself; it drops out of the search because its parent is
    // inactive. Root lies above the change and is still found.
    EXPECT_EQ(GameObject::Find("Hand"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Arm/Hand"), nullptr);
    EXPECT_EQ(GameObject::Find("Arm"), nullptr);
    EXPECT_EQ(GameObject::Find("Root"), root->gameObject());
}

TEST_F(TransformTest, FindWithTag) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->SetTag("Player");
    b->SetTag("Player");
    // Two objects carry the tag, and the one created first is expected. Once it is inactive, the
    // search passes on to the other.
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    EXPECT_TRUE(b->CompareTag("Player"));
}

TEST_F(TransformTest, FindObjectsOfTypeActiveOnlyUnlessAsked) {
    Transform* root = Make("Root");
    Transform* off = Make("Off", root);
    Transform* on = Make("On", root);
    // The expected lists below follow the order in which these four are added, which here is also
    // the order of the objects in the tree.
    auto* a = root->gameObject()->AddComponent<CoreReceiver>();
    auto* b = off->gameObject()->AddComponent<CoreReceiver>();
    // A derived type, so a search for CoreReceiver must return it as well, while a search for
    // CoreDerivedReceiver must return nothing else.
    auto* c = on->gameObject()->AddComponent<CoreDerivedReceiver>();
    auto* disabled = on->gameObject()->AddComponent<CoreReceiver>();
    disabled->SetEnabled(false);
    off->gameObject()->SetActive(false);

    EXPECT_THAT(FindObjectsOfType<CoreReceiver>(), ElementsAre(a, c, disabled))
        << "objects must be active; a switched-off component on an active object counts";
    EXPECT_THAT(FindObjectsOfType<CoreReceiver>(true), ElementsAre(a, b, c, disabled));
    EXPECT_THAT(FindObjectsOfType<CoreDerivedReceiver>(), ElementsAre(c));
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(), a);
    // No frame runs after this call, yet the very next search must already pass over the
    // component, although a reference to a destroyed object can hold until the frame ends.
    Destroy(a);
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(), c);
    // The first alone answers the same as the first of the whole list, whatever it passes by.
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(true), b);
    EXPECT_EQ(FindObjectOfType<CoreDerivedReceiver>(), c);
    Destroy(c);
    // Both components before it are destroyed and b is on an inactive object, so the switched-off
    // one on the active object is the answer.
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(), disabled);
    Destroy(disabled);
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(), nullptr);
    // Only b is left, and its object is inactive, so it is found only when inactive objects are
    // asked for.
    EXPECT_EQ(FindObjectOfType<CoreReceiver>(true), b);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* g = GameObject::Create("G");
    g->AddComponent<CoreRecorder>();
    // Throws away what was recorded while the component was added, so the check at the end sees
    // only the two changes of parent.
    TakeJournal();
    g->transform()->SetParent(off->transform());
    EXPECT_FALSE(g->activeInHierarchy());
    // The object's own flag is untouched by the inactive parent; only the state worked out through
    // the hierarchy changes.
    EXPECT_TRUE(g->activeSelf());
    g->transform()->SetParent(nullptr);
    // One record covers both moves: disabled on going under the inactive parent, enabled on
    // becoming a root again, with no other call before, between or after.
    EXPECT_THAT(TakeJournal(), ElementsAre("G:OnDisable", "G:OnEnable"));
}

TEST_F(TransformTest, RotateAndTranslate) {
    Transform* t = Make("T");
    t->Rotate({0, 90, 0});
    t->Translate({0, 0, 1}); // along its own forward, now +X
    EXPECT_THAT(t->position(), Near(Vector3(1, 0, 0)));
    // World space ignores the object's turn, so this step adds 1 to Z where the one before added 1
    // to X.
    t->Translate({0, 0, 1}, Space::World);
    EXPECT_THAT(t->position(), Near(Vector3(1, 0, 1)));
    t->Rotate(Vector3(1, 0, 0), 90, Space::World);
    EXPECT_THAT(t->forward(), Near(Vector3(1, 0, 0))) << "turning about the forward axis keeps it";
    // A quarter turn about +X takes the up vector from +Y to +Z, which shows that the object did
    // turn although its forward stayed.
    EXPECT_THAT(t->up(), Near(Vector3(0, 0, 1)));
}

TEST_F(TransformTest, LayerOutOfRangeIsRefused) {
    GameObject* g = GameObject::Create("G");
    g->SetLayer(5);
    g->SetLayer(32);
    // The refused 32 leaves the earlier 5 in place, and exactly one error naming the object is
    // logged.
    EXPECT_EQ(g->layer(), 5);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'G'"), 1);
}

} // namespace

// World values are kept between reads; each change above a transform must reach the kept ones,
// so they match what a fresh chain with the same local poses works out.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    Transform* top = GameObject::Create("Top")->transform();
    Transform* mid = GameObject::Create("Mid")->transform();
    Transform* leaf = GameObject::Create("Leaf")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    // Attached while all poses are still untouched, keeping local values, so the poses set below
    // are local ones in a chain of Top, Mid and Leaf. Other stays apart until a later step moves
    // Mid under it.
    mid->SetParent(top, false);
    leaf->SetParent(mid, false);
    top->SetLocalPosition({1, 2, 3});
    mid->SetLocalEulerAngles({10, 20, 30});
    mid->SetLocalScale({1, 2, 0.5f});
    leaf->SetLocalPosition({0.3f, -0.7f, 2});
    other->SetLocalPosition({-5, 0, 0});
    other->SetLocalEulerAngles({0, 45, 0});

    // The same local poses on new objects, read once: nothing kept there yet.
    auto expectFresh = [](const Transform* t, const char* step) {
        // Collected from the object upwards but put in at the front, so the root comes first. The
        // copies are built in that order because each needs its parent to exist already.
        std::vector<const Transform*> chain;
        for (const Transform* a = t; a; a = a->parent())
            chain.insert(chain.begin(), a);
        Transform* copy = nullptr;
        for (const Transform* a : chain) {
            Transform* next = GameObject::Create("Copy")->transform();
            // The first copy gets a null parent and stays a root; each later one hangs under the
            // copy made just before it. Local values are written after this, so attaching cannot
            // alter them.
            next->SetParent(copy, false);
            next->SetLocalPosition(a->localPosition());
            next->SetLocalRotation(a->localRotation());
            next->SetLocalScale(a->localScale());
            copy = next;
        }
        SCOPED_TRACE(step);
        EXPECT_THAT(t->position(), Near(copy->position()));
        EXPECT_THAT(t->forward(), Near(copy->forward()));
        EXPECT_THAT(t->up(), Near(copy->up()));
        EXPECT_THAT(t->lossyScale(), Near(copy->lossyScale()));
        // The parts differ from one another, so swapped or mirrored axes in the matrix would show,
        // and the 1 at the end brings in the translation.
        const Vector4 probe(1, 2, 3, 1);
        EXPECT_THAT(Vector3(t->localToWorldMatrix() * probe), Near(Vector3(copy->localToWorldMatrix() * probe)));
        // The kept inverse rotations must be those of the current rotations.
        EXPECT_THAT(t->InverseTransformPoint({4, -5, 6}), Near(copy->InverseTransformPoint({4, -5, 6})));
        EXPECT_THAT(t->InverseTransformDirection({0.6f, 0, 0.8f}),
                    Near(copy->InverseTransformDirection({0.6f, 0, 0.8f})));
    };
    // The steps run in this order and each starts from what the last one left. Moving Other, for
    // instance, tests something only because Mid was put under it one step earlier.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"at rest", [] {}},
        {"top moved", [&] { top->SetLocalPosition({4, 5, 6}); }},
        {"mid turned", [&] { mid->Rotate({0, 30, 0}); }},
        {"mid moved", [&] { mid->SetLocalPosition({2, 0, -1}); }},
        {"mid scaled", [&] { mid->SetLocalScale({0.5f, 1, 2}); }},
        {"top scaled", [&] { top->SetLocalScale({3, 3, 3}); }},
        {"top turned by Euler angles", [&] { top->SetLocalEulerAngles({0, 0, 90}); }},
        {"mid moved to another parent, world kept", [&] { mid->SetParent(other, true); }},
        {"other moved", [&] { other->SetPosition({7, 7, 7}); }},
        {"mid made a root, local kept", [&] { mid->SetParent(nullptr, false); }},
        {"mid moved as a root", [&] { mid->SetLocalPosition({0, -1, 0}); }},
    };
    for (const auto& [step, change] : steps) {
        // Read first, so every value of the chain is kept when the change comes.
        (void)leaf->position(), (void)leaf->rotation(), (void)leaf->lossyScale(), (void)leaf->localToWorldMatrix();
        (void)leaf->InverseTransformPoint({1, 1, 1}), (void)leaf->InverseTransformDirection({0, 0, 1});
        (void)mid->InverseTransformDirection({0, 0, 1});
        // What was kept by the reads above is now out of date wherever the change reaches, and
        // nothing may be read between the change and the checks that could hide a stale value.
        change();
        // Leaf is never changed itself, so a difference here means that a change above it did not
        // come down through Mid.
        expectFresh(leaf, step);
        expectFresh(mid, step);
    }
}

// Readers that kept something made from a world pose compare the stamp: it must move with every
// change that moves the pose, and only then.
TEST_F(TransformTest, TheWorldStampMovesWithThePoseOnly) {
    Transform* top = Make("Top");
    Transform* mid = Make("Mid", top);
    Transform* leaf = Make("Leaf", mid);
    Transform* sibling = Make("Sibling", mid);
    Transform* child = Make("Child", leaf);
    Transform* other = Make("Other");
    // None of these alters Leaf's world pose: reads, a write of the value it already has, and
    // changes to objects beside, below or apart from it.
    const std::pair<const char*, std::function<void()>> still[] = {
        {"read again", [&] { (void)leaf->position(), (void)leaf->localToWorldMatrix(); }},
        {"its own position set to what it is", [&] { leaf->SetLocalPosition(leaf->localPosition()); }},
        {"a sibling moved", [&] { sibling->SetLocalPosition({1, 0, 0}); }},
        {"a child moved", [&] { child->SetLocalEulerAngles({0, 30, 0}); }},
        {"its sibling order changed", [&] { leaf->SetAsLastSibling(); }},
        {"another root moved", [&] { other->SetPosition({3, 3, 3}); }},
    };
    // Each entry changes Leaf or something above it, and they run in order: by the last one Leaf
    // hangs under Other. That last entry keeps the world pose as it was, and a new stamp is
    // expected all the same.
    const std::pair<const char*, std::function<void()>> moving[] = {
        {"moved", [&] { leaf->SetLocalPosition({0, 1, 0}); }},
        {"turned", [&] { leaf->SetLocalRotation(QuaternionMath::Euler({0, 10, 0})); }},
        {"scaled", [&] { leaf->SetLocalScale({2, 2, 2}); }},
        {"the parent turned", [&] { mid->SetLocalEulerAngles({5, 0, 0}); }},
        {"the top moved in world space", [&] { top->SetPosition({0, 0, 4}); }},
        {"the top scaled", [&] { top->SetLocalScale({1, 3, 1}); }},
        {"reparented keeping its local pose", [&] { leaf->SetParent(other, false); }},
        {"made a root keeping its world pose", [&] { leaf->SetParent(nullptr, true); }},
    };
    // A watched stamp tells of its end exactly when it ends; one merely read tells nothing.
    for (const auto& [step, change] : still) {
        // Returns the current stamp and also asks to be told when it ends. The count is taken
        // after this and before the change, so any difference belongs to the change alone.
        const std::uint64_t before = leaf->WatchStamp();
        const std::uint64_t told = Transform::WatchedStampsLeft();
        change();
        EXPECT_EQ(leaf->worldStamp(), before) << step;
        EXPECT_EQ(Transform::WatchedStampsLeft(), told) << step << ": the watch is not told";
    }
    // Starts with the stamps of three different transforms, so the check below covers stamps given
    // to other objects as well as Leaf's own earlier ones.
    std::vector<std::uint64_t> seen = {leaf->worldStamp(), other->worldStamp(), top->worldStamp()};
    for (const auto& [step, change] : moving) {
        // Child hangs under Leaf and is never written in this loop, so a new stamp on it has to
        // come from the change above.
        const std::uint64_t childBefore = child->worldStamp();
        (void)leaf->WatchStamp();
        const std::uint64_t told = Transform::WatchedStampsLeft();
        change();
        EXPECT_GT(Transform::WatchedStampsLeft(), told) << step << ": the watch is told";
        const std::uint64_t now = leaf->worldStamp();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0) << step << ": a stamp is never given twice";
        EXPECT_NE(child->worldStamp(), childBefore) << step << ": the child moved with it";
        // The watch ended with the change, and the new stamp has only been read through
        // worldStamp. The next move must therefore leave the count alone.
        const std::uint64_t unwatched = Transform::WatchedStampsLeft();
        // Adds to the position in place of setting a fixed one, so Leaf really moves in every
        // round and gets another stamp.
        leaf->SetLocalPosition(leaf->localPosition() + Vector3(0, 0, 1));
        EXPECT_EQ(Transform::WatchedStampsLeft(), unwatched) << step << ": a stamp only read is not watched";
        seen.push_back(leaf->worldStamp());
    }
}

// Points and directions are brought in level by level from the root, as deep as the chain goes;
// kept inverses and the loop over the levels must give what the plain formula gives, to the bit.
TEST_F(TransformTest, DeepChainsConvertPointsLikeTheFormula) {
    // The plain formula written out by recursion, with nothing kept between calls, as the measure
    // for the engine's own conversions.
    struct Reference {
        static Vector3 Into(const Transform* t, const Vector3& p) {
            // The parent's level is undone first, so the point travels from the root down to this
            // transform. Out goes the other way, from this transform up to the root.
            const Vector3 inParent = t->parent() ? Into(t->parent(), p) : p;
            // Undoes the steps of Out in reverse: position off, then the turn, then the scale. Any
            // other order gives a different point once a level is both turned and scaled.
            const Vector3 unrotated = glm::inverse(t->localRotation()) * (inParent - t->localPosition());
            const Vector3 s = t->localScale();
            if (s == Vector3(1.0f))
                return unrotated;
            return unrotated / s; // the chains below have no zero scale
        }
        static Vector3 Out(const Transform* t, const Vector3& p) {
            const Vector3 local = t->localRotation() * (t->localScale() * p) + t->localPosition();
            return t->parent() ? Out(t->parent(), local) : local;
        }
    };
    for (int depth : {1, 2, 16, 17, 21}) {
        Transform* t = nullptr;
        for (int i = 0; i < depth; ++i) {
            // Each link becomes the parent of the next, so t ends up as the deepest one. The first
            // is made with a null parent and is the root.
            t = Make("Link", t);
            const float f = static_cast<float>(i);
            t->SetLocalPosition({0.3f * f, -1.7f, 0.1f + f});
            t->SetLocalEulerAngles({7.0f * f, 11.0f + f, -3.0f});
            // Scales the links with index 1, 4, 7 and so on. The rest keep unit scale, so from a
            // depth of 2 onwards both branches of Into are used in one chain.
            if (i % 3 == 1)
                t->SetLocalScale({1.5f, 0.75f, 1.25f});
        }
        SCOPED_TRACE(depth);
        for (const Vector3& p : {Vector3(1, 2, 3), Vector3(-0.5f, 0, 40)}) {
            // Exact equality, since the same operations in the same order must give the same
            // floats. The round trip two lines down is only near, because undoing a rounded result
            // rounds again.
            EXPECT_EQ(t->InverseTransformPoint(p), Reference::Into(t, p));
            EXPECT_EQ(t->TransformPoint(p), Reference::Out(t, p));
            EXPECT_THAT(t->TransformPoint(t->InverseTransformPoint(p)), Near(p));
        }
        // A direction takes no position and no scale, so a single inverse of the whole world
        // rotation is enough and no walk over the levels is needed.
        EXPECT_EQ(t->InverseTransformDirection({0, 0, 1}), glm::inverse(t->rotation()) * Vector3(0, 0, 1));
    }
}

// Group objects (no turn, unit scale) pass a point through by adding or taking away their
// position; that must give what the full formula gives, to the bit, whatever the point: parts
// of zero of either sign, tiny and huge ones, infinities and NaN, and below or above a turned level.
TEST_F(TransformTest, GroupLevelsConvertPointsLikeTheFormulaToTheBit) {
    // One level of the formula and no more. Deeper chains are checked by nesting these calls, one
    // for each level.
    auto full = [](const Transform* t, const Vector3& p) {
        return t->localRotation() * (t->localScale() * p) + t->localPosition();
    };
    // Leaves out the division by scale, so it holds only for levels of unit scale. For that reason
    // the scale below is set back to 1 before this is used on the group again.
    auto fullInverse = [](const Transform* t, const Vector3& p) {
        return glm::inverse(t->localRotation()) * (p - t->localPosition());
    };
    // Bytes are needed here for two reasons: a NaN is not equal to itself under ==, and == cannot
    // tell 0.0 from -0.0.
    auto sameBits = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Vector3 points[] = {{1, 2, 3},          {-0.0f, 5, -2},   {0, 0, 0},         {tiny, -tiny, 1e-30f},
                              {3e38f, -3e38f, 1}, {inf, 1, 2},      {1, nan, 2},       {-7.5f, 0.25f, -0.0f}};
    // The -0.0 offset tests that signs of zero survive the short way, and 3e38 drives sums out of
    // range: a point at -3e38 less that offset is -6e38, which a float holds as minus infinity.
    const Vector3 offsets[] = {{0, 0, 0}, {-0.0f, -0.0f, -0.0f}, {10, -3, 0.5f}, {-1, 3e38f, 2}};
    for (const Vector3& offset : offsets) {
        Transform* group = Make("Group");
        group->SetLocalPosition(offset);
        Transform* turned = Make("Turned", group);
        turned->SetLocalPosition({1, 2, 3});
        turned->SetLocalEulerAngles({0, 30, 0});
        // Inner is a group below the turned level and Group is one above it, so a point passes a
        // plain level, a turned one and a plain one again.
        Transform* inner = Make("Inner", turned);
        inner->SetLocalPosition(offset);
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message() << "offset " << offset.x << "," << offset.y << "," << offset.z
                                            << " point " << p.x << "," << p.y << "," << p.z);
            EXPECT_TRUE(sameBits(group->TransformPoint(p), full(group, p)));
            EXPECT_TRUE(sameBits(group->InverseTransformPoint(p), fullInverse(group, p)));
            // Going out, the innermost level is applied first and the group last; the inverse
            // below is nested the other way round.
            EXPECT_TRUE(sameBits(inner->TransformPoint(p), full(group, full(turned, full(inner, p)))));
            EXPECT_TRUE(sameBits(inner->InverseTransformPoint(p),
                                 fullInverse(inner, fullInverse(turned, fullInverse(group, p)))));
        }
        // Turned or scaled, a level is no group any more, and back at the identity it is one again.
        group->SetLocalScale({2, 2, 2});
        EXPECT_TRUE(sameBits(group->TransformPoint({1, 2, 3}), full(group, {1, 2, 3})));
        // Back to unit scale before the turn, so that the turned level is tested by itself and the
        // inverse formula, which knows no scale, applies.
        group->SetLocalScale({1, 1, 1});
        group->SetLocalEulerAngles({0, 90, 0});
        EXPECT_TRUE(sameBits(group->InverseTransformPoint({1, 2, 3}), fullInverse(group, {1, 2, 3})));
        // The first number is the real part, so this is the rotation that turns nothing, written
        // exactly and not reached through angles that could leave rounding behind.
        group->SetLocalRotation(Quaternion(1, 0, 0, 0));
        EXPECT_TRUE(sameBits(group->TransformPoint({1, 2, 3}), full(group, {1, 2, 3})));
    }
}

// The visibility pass moves boxes into world space with TransformBounds; it must give what the
// world matrix gives, to the bit, for every pose: zeros of either sign, mirroring scales, turns
// about one axis (whose matrices are full of zeros), deep chains, and values that are not finite.
TEST_F(TransformTest, WorldBoxesMatchTheMatrixToTheBit) {
    auto same = [](const Bounds& a, const Bounds& b) { return std::memcmp(&a, &b, sizeof(Bounds)) == 0; };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values a pose is made of, picked by a fixed sequence: the plain ones most often.
    const float picks[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.5f, 3.0f, 1e-3f, -7.25f, 100.0f, 1e-30f};
    // A fixed start gives the same run of numbers each time, so the chain and round printed by a
    // failure can be found again.
    std::uint32_t state = 12345;
    auto next = [&state] {
        // Unsigned arithmetic wraps at 32 bits by the rules of the language, and the generator
        // relies on that.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after a few steps, so they are dropped; the
        // remainders by 2, 3 and 4 taken below would otherwise fall into short cycles.
        return state >> 8;
    };
    auto value = [&] { return picks[next() % std::size(picks)]; };
    auto vector = [&] { return Vector3(value(), value(), value()); };
    auto pose = [&](Transform* t) {
        switch (next() % 4) {
        case 0: t->SetLocalPosition(vector()); break;
        // Two kinds of position carry zeros of both signs or odd magnitudes; the default kind
        // spreads X from -13 to just under 13, as 1999 * 0.013 - 13 = 12.987.
        case 1: t->SetLocalPosition(Vector3(value(), 0.0f, -0.0f)); break;
        default: t->SetLocalPosition({static_cast<float>(next() % 2000) * 0.013f - 13.0f, value(), 4.0f}); break;
        }
        switch (next() % 4) {
        // On a link that was posed in an earlier round this keeps the turn it had, so new
        // positions and scales also meet old rotations.
        case 0: break; // unturned
        case 1: t->SetLocalEulerAngles({0.0f, static_cast<float>(next() % 720) - 360.0f, 0.0f}); break;
        // Four free picks seldom form a unit quaternion and may even all be zero. The box and the
        // matrix have to agree on such input too.
        case 2: t->SetLocalRotation(Quaternion(value(), value(), value(), value())); break;
        default:
            t->SetLocalEulerAngles({static_cast<float>(next() % 360), static_cast<float>(next() % 360),
                                    static_cast<float>(next() % 360)});
            break;
        }
        // About a third of the links get unit scale; the others may be mirrored by a negative part
        // or flattened by a zero.
        t->SetLocalScale(next() % 3 == 0 ? Vector3(1.0f) : vector());
    };
    auto box = [&] {
        Bounds b;
        // Half of the boxes sit at the origin and half have extents of 0.5, chosen separately. The
        // other extents may be negative, which both routes have to treat alike.
        b.center = next() % 2 ? Vector3(0.0f) : vector();
        b.extents = next() % 2 ? Vector3(0.5f) : vector();
        return b;
    };
    int compared = 0;
    for (int chain = 0; chain < 300; ++chain) {
        std::vector<Transform*> links;
        // One to four links, so some chains are a bare root.
        const int depth = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < depth; ++i) {
            links.push_back(Make("Link", links.empty() ? nullptr : links.back()));
            pose(links.back());
        }
        Transform* leaf = links.back();
        // Moves of the chain after a box was made: a kept frame must go with them.
        for (int round = 0; round < 3; ++round) {
            // The first round uses the chain as built. Later ones change a random link, which is
            // either the leaf or above it, so the leaf's box is affected wherever the change
            // falls.
            if (round > 0)
                pose(links[next() % links.size()]);
            if (next() % 3 == 0)
                (void)links[next() % links.size()]->localToWorldMatrix(); // a frame from a kept matrix
            const Bounds local = box();
            // The box is made before the matrix is read on the next line, so that this read cannot
            // prepare anything for it. Whether a matrix is already kept is left to the random read
            // above.
            const Bounds fast = leaf->TransformBounds(local);
            const Bounds slow = local.Transformed(leaf->localToWorldMatrix());
            ASSERT_TRUE(same(fast, slow)) << "chain " << chain << " round " << round;
            ++compared;
        }
    }
    // 300 chains of 3 rounds each, which shows that no round was skipped.
    EXPECT_EQ(compared, 900);

    // Not finite anywhere in the chain: the matrix's own answer, NaNs where it has them.
    const std::pair<const char*, std::function<void(Transform*, Transform*)>> odd[] = {
        {"an infinite parent position", [&](Transform* top, Transform*) { top->SetLocalPosition({inf, 0, 0}); }},
        {"a NaN scale", [&](Transform*, Transform* leaf) { leaf->SetLocalScale({1, nan, 1}); }},
        {"an infinite scale above", [&](Transform* top, Transform*) { top->SetLocalScale({inf, 1, 1}); }},
        {"a huge scale that overflows", [&](Transform* top, Transform* leaf) {
             // 3e38 times 10 is 3e39, beyond the largest float of about 3.4e38, so the combined
             // scale becomes infinite although each scale is finite.
             top->SetLocalScale({3e38f, 1, 1});
             leaf->SetLocalScale({10, 1, 1});
         }},
    };
    for (const auto& [name, make] : odd) {
        Transform* top = Make("Top");
        Transform* leaf = Make("Leaf", top);
        // A turn about Y alone leaves zeros in the matrix, and infinity times zero is NaN, so the
        // odd values below can meet such products.
        leaf->SetLocalEulerAngles({0, 30, 0});
        make(top, leaf);
        Bounds local;
        local.extents = Vector3(0.5f);
        EXPECT_TRUE(same(leaf->TransformBounds(local), local.Transformed(leaf->localToWorldMatrix()))) << name;
    }
}

// The visibility pass leaves a moved box unmade when a ball around it lies beyond a plane; the ball
// must hold the box TransformBounds gives through turned, mirrored and unevenly scaled chains, and
// be non-finite where the box is not finite, so that no test trusts it.
TEST_F(TransformTest, ABoundingBallHoldsItsWorldBox) {
    const float picks[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.5f, 3.0f, 1e-3f, -7.25f, 100.0f};
    std::uint32_t state = 977;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    auto value = [&] { return picks[next() % std::size(picks)]; };
    auto vector = [&] { return Vector3(value(), value(), value()); };
    int checked = 0;
    for (int chain = 0; chain < 300; ++chain) {
        Transform* leaf = nullptr;
        const int depth = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < depth; ++i) {
            leaf = Make("Link", leaf);
            leaf->SetLocalPosition(vector());
            leaf->SetLocalEulerAngles({static_cast<float>(next() % 360), static_cast<float>(next() % 360),
                                       static_cast<float>(next() % 360)});
            leaf->SetLocalScale(next() % 3 == 0 ? Vector3(1.0f) : vector());
        }
        Bounds local;
        local.center = vector();
        // Made non-negative, unlike the extents in the matrix test, so that this is a proper box
        // with a size the ball can be measured against.
        local.extents = glm::abs(vector());
        const Bounds box = leaf->TransformBounds(local);
        Vector3 center;
        // Starts below zero, so the check after the call also fails if no radius was written.
        float radius = -1.0f;
        leaf->BoundingBall(local, center, radius);
        ASSERT_GE(radius, 0.0f) << "chain " << chain;
        // The eight corners are enough: a ball is convex, so if it holds them it holds the whole
        // box.
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the number choose the sides in X, Y and Z; corner 5, for example,
            // has bits 0 and 2 set and gives (1, -1, 1).
            const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const Vector3 at = box.center + sign * box.extents;
            const float reach = glm::length(at - center);
            // The slack grows with the radius and with the centre's distance from the origin,
            // where floats are coarser. A radius of 10 with a centre 100 away allows 10.001 +
            // 0.0101 = 10.0111.
            ASSERT_LE(reach, radius * 1.0001f + 1e-4f * (1.0f + glm::length(center))) << "chain " << chain;
            ++checked;
        }
    }
    // 300 chains with 8 corners each.
    EXPECT_EQ(checked, 2400);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<const char*, std::function<void(Transform*, Transform*)>> odd[] = {
        {"an infinite parent position", [&](Transform* top, Transform*) { top->SetLocalPosition({inf, 0, 0}); }},
        {"a NaN scale", [&](Transform*, Transform* leaf) { leaf->SetLocalScale({1, nan, 1}); }},
        {"an infinite scale above", [&](Transform* top, Transform*) { top->SetLocalScale({inf, 1, 1}); }},
        {"a NaN scale at the root", [&](Transform*, Transform* leaf) {
             // Cut loose first, so that the NaN sits on a root and the chain is one level long;
             // Top then plays no part in this case.
             leaf->SetParent(nullptr, false);
             leaf->SetLocalScale({nan, 1, 1});
         }},
        {"an infinite local position", [&](Transform*, Transform* leaf) { leaf->SetLocalPosition({0, inf, 0}); }},
    };
    for (const auto& [name, make] : odd) {
        Transform* top = Make("Top");
        Transform* leaf = Make("Leaf", top);
        make(top, leaf);
        Bounds local;
        local.extents = Vector3(0.5f);
        Vector3 center;
        float radius = 0.0f;
        leaf->BoundingBall(local, center, radius);
        // One bad number is enough, in the radius or in the centre. Adding the three parts tests
        // them together, since an infinite or NaN part never leaves a finite sum.
        EXPECT_FALSE(std::isfinite(radius) && std::isfinite(center.x + center.y + center.z)) << name;
    }
}
