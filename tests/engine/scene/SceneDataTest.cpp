// Scene data: fields read through reflection, and every kind of bad data reported once with its
// file, object path, component and field while the rest of the scene loads.

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"
#include "tests/support/LogLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace coretest;
using brisal::test::Errors;
using ::testing::ElementsAre;

namespace {

// Loads scenes from the test data through SceneManager and compares the objects, component fields
// and log lines that result with what the data should give. SetUp starts the engine on that data
// by DataEngine after the base set-up, and turns tick recording off. Load then asks for a scene
// and runs the frame in which it arrives, so each GameObject::Find has to come after it. The tests
// also compare whole error totals, so one extra error anywhere in a load fails them.
class SceneLoaderTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        DataEngine();
        CoreRecorder::recordTicks = false;
    }
    // LoadScene only queues the request, and the frame after it does the work. On return the new
    // objects have had Awake but not Start, which needs one more frame.
    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        Frames(1);
    }
};

TEST_F(SceneLoaderTest, FieldsOfEveryKindAreRead) {
    Load("Errors");
    GameObject* good = GameObject::Find("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->tag(), "Player");
    EXPECT_EQ(good->layer(), 3);
    EXPECT_FLOAT_EQ(good->transform()->position().y, 2);
    // The tolerance is far wider than that of EXPECT_FLOAT_EQ, which accepts 4 units in the last
    // place, about 0.00003 near 90.
    EXPECT_NEAR(good->transform()->eulerAngles().y, 90, 1e-3);
    auto* f = good->GetComponent<CoreFields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Count, 3);
    EXPECT_EQ(f->Label, "ok");
    EXPECT_EQ(f->Mode, CoreMode::C);
    EXPECT_TRUE(f->Flag);
    EXPECT_FLOAT_EQ(f->Speed, 2);
    EXPECT_FLOAT_EQ(f->Offset.z, 3);
    EXPECT_FLOAT_EQ(f->Tint.r, 1);
    // An alpha byte of 128 becomes 128 / 255, about 0.50196. The tolerance of 1e-6 is tight enough
    // to tell that from a plain 0.5.
    EXPECT_NEAR(f->Tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->Target.Get(), GameObject::Find("Good/Kid"));
    // Partner refers to a component, so the expected value is the CoreFields on "After" and not
    // the object itself, unlike Target above.
    EXPECT_EQ(f->Partner.Get(), GameObject::Find("After")->GetComponent<CoreFields>());
    EXPECT_THAT(f->Items, ElementsAre(4, 5));
    // This must be an ASSERT, since reading Slots[0] of an empty list would be undefined
    // behaviour.
    ASSERT_EQ(f->Slots.size(), 1u);
    EXPECT_EQ(f->Slots[0].label, "first");
    EXPECT_EQ(f->Slots[0].target.Get(), GameObject::Find("After"));
    ASSERT_NE(f->Note, nullptr);
    // The closing newline is part of the expected text, so the file's content has to arrive
    // untrimmed.
    EXPECT_EQ(f->Note->text(), "Hello from a text file.\n");
}

TEST_F(SceneLoaderTest, EachProblemIsOneErrorAndTheRestLoads) {
    Load("Errors");
    struct Expected {
        const char* object;
        const char* component;
        const char* field;
        const char* what;
    };
    // Two rows share "Bad/Fields", so a component with one bad field must go on to report the next
    // one as well.
    const Expected expected[] = {
        {"Bad/Unknown", "NoSuchComponent", "", "unknown component type"},
        {"Bad/Fields", "CoreFields", "'Bogus'", "unknown field"},
        {"Bad/Fields", "CoreFields", "'Count'", "expected int, got string"},
        {"Bad/Dangling", "CoreFields", "'Target'", "missing object 'Nowhere/Else'"},
        {"Bad/NoPrefab", "", "'prefab'", "'Prefabs/Missing'"},
        {"Bad/BadEnum", "CoreFields", "'Mode'", "unknown enum value 'Z'"},
        {"Bad/BadVector", "CoreFields", "'Offset'", "Vector3"},
        {"Bad/BadSlot", "CoreFields", "'Slots[0].label'", "expected string, got int"},
    };
    for (const Expected& e : expected) {
        std::string object = std::string("object '") + e.object + "'";
        // A problem of the object itself, as with the missing prefab, has no component. Its row
        // then adds no component label to the search.
        std::string component = *e.component ? std::string("component '") + e.component + "'" : "";
        EXPECT_EQ(Errors(log_, {"Errors.json", object, component, e.field, e.what}), 1)
            << e.object << " " << e.component << " " << e.field;
    }
    // The loop can't notice errors outside the table. With eight rows the total must be exactly 8,
    // so a new fault in the scene data needs a row here too.
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(expected))) << "nothing else";

    EXPECT_NE(GameObject::Find("Bad/Unknown")->GetComponent<CoreIdle>(), nullptr)
        << "the next component of the object still loads";
    auto* fields = GameObject::Find("Bad/Fields")->GetComponent<CoreFields>();
    EXPECT_EQ(fields->Label, "still read");
    EXPECT_EQ(fields->Count, 1) << "a field of the wrong type keeps its default";
    EXPECT_EQ(GameObject::Find("Bad/Dangling")->GetComponent<CoreFields>()->Target, nullptr);
    // A missing prefab leaves no object at all, while a wrong value inside a slot, checked next,
    // costs only that value and keeps its object.
    EXPECT_EQ(GameObject::Find("Bad/NoPrefab"), nullptr);
    EXPECT_NE(GameObject::Find("Bad/BadSlot"), nullptr);
    ASSERT_NE(GameObject::Find("After"), nullptr);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "After:Awake"), 1);
    Frames(1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "After:Start"), 1);
}

TEST_F(SceneLoaderTest, MalformedJsonIsOneErrorAndTheGameGoesOn) {
    auto op = SceneManager::LoadSceneAsync("Malformed", LoadSceneMode::Single);
    // The operation has to finish although parsing fails, or anything waiting for it would hang.
    // The limit of 10 ends the wait if it doesn't.
    Eng().RunUntil([&] { return op->isDone(); }, 10);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Errors(log_, {"Malformed.json", "malformed JSON", "line 3"}), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    // The failed load still takes the active place, as an empty scene with the requested name.
    // Loading "Level" afterwards shows that the failure doesn't block later requests.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Malformed");
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    Load("Level");
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
}

TEST_F(SceneLoaderTest, PlacedPrefabsTakeOverrides) {
    Load("Placed");
    GameObject* a = GameObject::Find("Crate A");
    GameObject* b = GameObject::Find("Crate B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->transform()->position().x, 5);
    EXPECT_EQ(a->GetComponent<CoreFields>()->Count, 2);
    // Checking Count alone would not be enough: a second CoreFields beside the prefab's could go
    // unnoticed, so the number of components is checked first.
    EXPECT_EQ(b->GetComponents<CoreFields>().size(), 1u) << "an override changes the prefab's component";
    EXPECT_EQ(b->GetComponent<CoreFields>()->Count, 9);
    EXPECT_EQ(b->GetComponent<CoreFields>()->Label, "crate") << "fields not overridden keep the prefab's";
    // References inside a prefab point into its own instance.
    EXPECT_EQ(a->GetComponent<CoreFields>()->Target.Get(), a->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(b->GetComponent<CoreFields>()->Target.Get(), b->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

} // namespace
