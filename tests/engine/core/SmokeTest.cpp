// A first end-to-end pass over the object model: life cycle, messages, delayed calls, routines.

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace smoke {

// Takes one component from creation to destruction in an engine that moves only when the test
// steps frames. Probe's life-cycle callbacks and its coroutine append words to this shared list,
// while its message handlers change plain fields. The test empties the list at the start and again
// before the coroutine, so the checks after each point see only what came later.
std::vector<std::string> calls;

class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe, Behaviour)
public:
    int hits = 0;
    int value = 0;
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("value", &Probe::value);
        // The text given here is the name by which SendMessage and Invoke reach the method in the
        // test below.
        t.Handler("Hit", &Probe::Hit);
        t.Handler("SetValue", &Probe::SetValue);
    }
    void Hit() { ++hits; }
    void SetValue(int v) { value = v; }
    Routine Count() {
        calls.push_back("r0");
        co_await NextFrame();
        calls.push_back("r1");
        co_await WaitForSeconds(0.1f);
        calls.push_back("r2");
    }

protected:
    void Awake() override { calls.push_back("Awake"); }
    void OnEnable() override { calls.push_back("OnEnable"); }
    void Start() override { calls.push_back("Start"); }
    void Update() override { calls.push_back("Update"); }
    void OnDisable() override { calls.push_back("OnDisable"); }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
};
ENGINE_REGISTER_COMPONENT(Probe)

} // namespace smoke

using smoke::Probe;

class SmokeTest : public brisal::test::EngineTest {};

TEST_F(SmokeTest, LifeCycleMessagesInvokesRoutines) {
    smoke::calls.clear();
    GameObject* g = GameObject::Create("probe");
    Probe* p = g->AddComponent<Probe>();
    EXPECT_EQ(smoke::calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    Frames(1);
    EXPECT_EQ(smoke::calls.back(), "Update");
    // Hit takes no parameter, so the 5 is dropped and the call still counts.
    g->SendMessage("Hit", 5);
    g->SendMessage("SetValue", 7);
    EXPECT_EQ(p->hits, 1);
    EXPECT_EQ(p->value, 7);
    p->Invoke("Hit", 0.05f);
    // A second delayed call of the same name adds to the first: hits goes from 1 to 3.
    p->Invoke("Hit", 0.05f);
    Frames(4);
    EXPECT_EQ(p->hits, 3);
    smoke::calls.clear();
    p->StartCoroutine(p->Count());
    Frames(1);
    Frames(10);
    EXPECT_NE(std::find(smoke::calls.begin(), smoke::calls.end(), "r2"), smoke::calls.end());
    Ref<Probe> ref(p);
    Destroy(g);
    // Destroy takes effect later, so the reference holds until the next frame has run.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(smoke::calls.back(), "OnDestroy");
}
