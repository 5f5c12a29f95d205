// Find keeps its answers between calls: every change that can alter what it answers must make a
// kept answer (found or not found) go stale, and the active-in-hierarchy flag must follow every
// switch and reparenting.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace coretest;

namespace {

/// Two roots "A" and "B"; A holds "Lamp" and "Other", B holds an inactive "Lamp".
struct World {
    // Members are initialised in the order declared, so A is created before B and comes first
    // among the roots. Find("Lamp") depends on that order when both lamps are active.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* lamp = GameObject::Create("Lamp");
    GameObject* other = GameObject::Create("Other");
    GameObject* hiddenLamp = GameObject::Create("Lamp");
    // Filled in by the cases that create an object, so that their expected answer can name it.
    GameObject* made = nullptr;
    World() {
        // Lamp goes under A before Other does, so it is the earlier sibling. The "rename to" and
        // "sibling order" cases need this.
        lamp->transform()->SetParent(a->transform());
        other->transform()->SetParent(a->transform());
        hiddenLamp->transform()->SetParent(b->transform());
        // An inactive object is passed over by Find, so at first "Lamp" means the one under A.
        hiddenLamp->SetActive(false);
    }
};

struct StaleCase {
    const char* change;
    // A bare name, or a path from a root such as "A/Lamp".
    const char* asked;
    // Makes the change. It may call Find itself, so that the answer just before the last step is
    // the one kept.
    std::function<void(World&)> act;
    /// The answer after the change; null for none.
    std::function<GameObject*(World&)> expected;
};

class FindCacheTest : public CoreTest {};

TEST_F(FindCacheTest, EveryChangeThatAltersTheAnswerMakesTheKeptOneStale) {
    const StaleCase cases[] = {
        {"create", "Torch", [](World& w) { w.made = GameObject::Create("Torch"); },
         [](World& w) { return w.made; }},
        {"create a child", "A/Torch",
         [](World& w) {
             // Created as a root first, so "A/Torch" has no answer until the reparenting below;
             // that step has to drop the kept miss.
             w.made = GameObject::Create("Torch");
             w.made->transform()->SetParent(w.a->transform());
         },
         [](World& w) { return w.made; }},
        {"destroy request", "Lamp", [](World& w) { Destroy(w.lamp); }, [](World&) { return nullptr; }},
        {"destroy at once", "Lamp", [](World& w) { DestroyImmediate(w.lamp); }, [](World&) { return nullptr; }},
        {"rename away", "Lamp", [](World& w) { w.lamp->SetName("Bulb"); }, [](World&) { return nullptr; }},
        {"rename to", "Other", [](World& w) { w.lamp->SetName("Other"); }, [](World& w) { return w.lamp; }},
        {"switch off", "Lamp", [](World& w) { w.lamp->SetActive(false); }, [](World&) { return nullptr; }},
        {"switch off a parent", "Lamp", [](World& w) { w.a->SetActive(false); }, [](World&) { return nullptr; }},
        {"switch on", "Lamp",
         [](World& w) {
             w.lamp->SetActive(false);
             // No Lamp is active now, so a miss is kept, and switching the hidden lamp on must
             // make that miss stale.
             GameObject::Find("Lamp");
             w.hiddenLamp->SetActive(true);
         },
         [](World& w) { return w.hiddenLamp; }},
        {"reparent under an inactive object", "Lamp",
         [](World& w) {
             w.b->SetActive(false);
             // Its own switch is on, but B is off, so this lamp stays hidden and the one under A
             // is still the answer.
             w.hiddenLamp->SetActive(true);
             GameObject::Find("Lamp");
             w.lamp->transform()->SetParent(w.b->transform());
         },
         [](World&) { return nullptr; }},
        {"reparent changes the path", "A/Lamp", [](World& w) { w.lamp->transform()->SetParent(nullptr); },
         [](World&) { return nullptr; }},
        {"sibling order", "Lamp",
         [](World& w) {
             w.other->SetName("Lamp");
             // Two children of A are now called Lamp, and the earlier one is kept as the answer.
             // Only the new sibling order changes it.
             GameObject::Find("Lamp");
             w.other->transform()->SetAsFirstSibling();
         },
         [](World& w) { return w.other; }},
        {"root order", "Lamp",
         [](World& w) {
             w.b->SetActive(true);
             w.hiddenLamp->SetActive(true);
             // Both lamps are active and A comes before B, so A's lamp is kept. Moving B to the
             // front makes B's lamp the first.
             GameObject::Find("Lamp");
             w.b->transform()->SetAsFirstSibling();
         },
         [](World& w) { return w.hiddenLamp; }},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case gets a new engine, so objects left from the case before cannot answer. It must
        // come before World, whose members create their objects at once.
        MakeEngine({});
        World world;
        // Asked before the change so an answer is kept; asked twice so the kept one serves.
        GameObject::Find(c.asked);
        GameObject::Find(c.asked);
        c.act(world);
        // The expected answer is worked out after the change, because made is null until then.
        // Cases that destroy the lamp expect null and do not touch its pointer.
        EXPECT_EQ(GameObject::Find(c.asked), c.expected(world));
    }
}

TEST_F(FindCacheTest, CreateIsFoundAfterAMissWasKept) {
    EXPECT_EQ(GameObject::Find("Directional Light"), nullptr);
    // Asked again so that the miss is answered once more before the object exists.
    EXPECT_EQ(GameObject::Find("Directional Light"), nullptr);
    GameObject* light = GameObject::Create("Directional Light");
    EXPECT_EQ(GameObject::Find("Directional Light"), light);
}

TEST_F(FindCacheTest, AnEngineMadeAfterwardsIsAskedAfresh) {
    GameObject* first = GameObject::Create("Lamp");
    EXPECT_EQ(GameObject::Find("Lamp"), first);
    // The kept answer points to an object of the engine before this one, so it must not be given
    // out again.
    MakeEngine({});
    EXPECT_EQ(GameObject::Find("Lamp"), nullptr);
}

TEST_F(FindCacheTest, SceneLoadAndUnloadMakeKeptAnswersStale) {
    DataEngine();
    SceneManager::LoadScene("Start");
    // The load is given a frame to take effect before anything is looked up.
    Frames(1);
    GameObject* root = GameObject::Find("Root");
    // Without this, finding no Root at the end would prove nothing about the unload.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GameObject::Find("Root"), root);
    SceneManager::LoadScene(1); // replaces "Start"
    Frames(1);
    EXPECT_EQ(GameObject::Find("Root"), nullptr) << "the unloaded scene's object is gone";
}

TEST_F(FindCacheTest, ActiveInHierarchyFollowsSwitchesAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());

    // The switches of mid and leaf are still on; leaf is inactive only because of the root two
    // levels up.
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "still under the switched-off middle";
    // Leaf's own switch was never turned off, so leaving the inactive middle is enough to make it
    // active.
    leaf->transform()->SetParent(elsewhere->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    elsewhere->SetActive(false);
    // Switched off while its parent is off already, so the flag does not change at this moment.
    // The switch must still be remembered for when the parent comes back on.
    leaf->SetActive(false);
    elsewhere->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its own switch holds";
    leaf->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // Leaf is not under mid at this point, so moving it back must take up the state mid has now,
    // not the one it had when leaf left.
    mid->SetActive(true);
    leaf->transform()->SetParent(mid->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
}

} // namespace
