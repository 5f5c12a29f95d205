// Life-cycle calls in order, destroy semantics and the singleton pattern.

#include "engine/core/LifeCycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks when components wake, start, tick and are destroyed, and what is left after the engine
// ends. Recorders write "name:Event" lines to a shared journal, Mark puts "|label" lines between
// them, and TakeJournal returns the lines and empties the journal, so a test can drop what came
// before the part it checks. A table of scenarios is compared with whole journals first; separate
// tests then cover tick lists, destruction, singletons and shutdown. CoreRecorder::hook lets a
// test act from inside an event. WithRecorder sets parent and active state before adding the
// recorder, since adding it to an active object wakes it at once.
GameObject* WithRecorder(const char* name, bool active = true, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent)
        g->transform()->SetParent(parent, false);
    g->SetActive(active);
    g->AddComponent<CoreRecorder>();
    return g;
}

// The default frame step is 1/60 s against fixed steps of 0.02 s: frame 1 has no fixed step, frames
// 2 to 6 have one each.
struct LifeCycleCase {
    // Also becomes the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Engine&)> run;
    // The whole journal, marks included: an extra line fails the case just as a missing one does.
    std::vector<std::string> expected;
};

const LifeCycleCase kLifeCycleCases[] = {
    {"CreatedActive",
     [](Engine& e) {
         // Awake and OnEnable run inside AddComponent, before the first mark, while Start waits
         // for the frame. In frame 2 the fixed step comes before Update.
         WithRecorder("A");
         Mark("frame1");
         e.RunFrames(1);
         Mark("frame2");
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "|frame1", "A:Start", "A:Update", "A:LateUpdate", "|frame2", "A:FixedUpdate",
      "A:Update", "A:LateUpdate"}},
    {"CreatedInactiveThenActivated",
     [](Engine& e) {
         // The activation comes before frame 2, which has a fixed step, yet no FixedUpdate is
         // expected: the recorder has not had its Start when that step runs.
         GameObject* g = WithRecorder("A", false);
         e.RunFrames(1);
         Mark("activate");
         g->SetActive(true);
         Mark("frame");
         e.RunFrames(1);
     },
     {"|activate", "A:Awake", "A:OnEnable", "|frame", "A:Start", "A:Update", "A:LateUpdate"}},
    {"ActivatingAParentWakesItsChildrenDepthFirst",
     [](Engine&) {
         // G is a child of C and D a sibling of C, so depth first gives P, C, G, D. Each object
         // gets both Awake and OnEnable before the next one is touched.
         GameObject* p = WithRecorder("P", false);
         GameObject* c = WithRecorder("C", true, p->transform());
         WithRecorder("G", true, c->transform());
         WithRecorder("D", true, p->transform());
         Mark("activate");
         p->SetActive(true);
     },
     {"|activate", "P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable", "G:Awake", "G:OnEnable", "D:Awake",
      "D:OnEnable"}},
    {"ComponentStartingDisabledThenEnabled",
     [](Engine& e) {
         // The object starts inactive so that the recorder can be switched off before it wakes.
         // Activation then still gives it Awake, but OnEnable and Start wait until it is enabled.
         GameObject* g = WithRecorder("A", false);
         g->GetComponent<CoreRecorder>()->SetEnabled(false);
         g->SetActive(true);
         Mark("frame");
         e.RunFrames(1);
         Mark("enable");
         g->GetComponent<CoreRecorder>()->SetEnabled(true);
         Mark("frame");
         e.RunFrames(1);
     },
     {"A:Awake", "|frame", "|enable", "A:OnEnable", "|frame", "A:Start", "A:Update", "A:LateUpdate"}},
    {"DisabledBeforeItsFirstFrameStartsWhenEnabled",
     [](Engine& e) {
         GameObject* g = WithRecorder("A");
         // Awake has already run when the recorder is switched off, so enabling it later brings
         // OnEnable again but no second Awake. Start was never given and comes with the frame
         // after that.
         g->GetComponent<CoreRecorder>()->SetEnabled(false);
         e.RunFrames(1);
         Mark("enable");
         g->GetComponent<CoreRecorder>()->SetEnabled(true);
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "A:OnDisable", "|enable", "A:OnEnable", "A:Start", "A:Update",
      "A:LateUpdate"}},
    {"SetActiveFalseThenTrue",
     [](Engine& e) {
         GameObject* g = WithRecorder("A");
         e.RunFrames(1);
         Mark("off");
         // Switching the object off silences frame 2 completely. Back on, it gets OnEnable but
         // neither Awake nor Start again, and since it has started before, frame 3 gives it
         // FixedUpdate straight away.
         g->SetActive(false);
         e.RunFrames(1);
         Mark("on");
         g->SetActive(true);
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "|off", "A:OnDisable", "|on",
      "A:OnEnable", "A:FixedUpdate", "A:Update", "A:LateUpdate"}},
    {"DestroyTakesEffectAtTheEndOfTheFrame",
     [](Engine& e) {
         GameObject* g = WithRecorder("A");
         e.RunFrames(1);
         Mark("destroy");
         // The object lives until the end of the next frame but no longer ticks in it: frame 2
         // would otherwise add FixedUpdate, Update and LateUpdate before OnDisable.
         Destroy(g);
         Mark("frame");
         e.RunFrames(1);
         Mark("after");
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate", "|destroy", "|frame", "A:OnDisable",
      "A:OnDestroy", "|after"}},
    {"DestroyDuringAwakePreventsStartAndUpdate",
     [](Engine& e) {
         // Destroy only marks the object here, yet that is enough to hold back OnEnable. As the
         // recorder was never enabled, its end is OnDestroy without OnDisable.
         CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
             if (event == "Awake")
                 Destroy(r.gameObject());
         };
         WithRecorder("A");
         Mark("frames");
         e.RunFrames(3);
     },
     {"A:Awake", "|frames", "A:OnDestroy"}},
    {"AnObjectNeverActiveGetsNoCallsWhenDestroyed",
     [](Engine& e) {
         // OnDestroy is paired with Awake: a recorder that never woke leaves the journal empty.
         Destroy(WithRecorder("A", false));
         e.RunFrames(2);
     },
     {}},
    {"ParentAndChildrenAreDestroyedTogether",
     [](Engine& e) {
         GameObject* p = WithRecorder("P");
         WithRecorder("C", true, p->transform());
         // Keeps the per-frame lines out of the journal; Start is still recorded.
         CoreRecorder::recordTicks = false;
         e.RunFrames(1);
         Mark("destroy");
         // The parent goes first, and each recorder gets OnDisable and OnDestroy as a pair before
         // the next one's turn.
         Destroy(p);
         e.RunFrames(1);
     },
     {"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable", "P:Start", "C:Start", "|destroy", "P:OnDisable",
      "P:OnDestroy", "C:OnDisable", "C:OnDestroy"}},
    {"AComponentAddedToALiveObjectWakesAtOnce",
     [](Engine& e) {
         GameObject* g = GameObject::Create("A");
         e.RunFrames(1);
         Mark("add");
         g->AddComponent<CoreRecorder>();
         Mark("frame");
         e.RunFrames(1);
     },
     {"|add", "A:Awake", "A:OnEnable", "|frame", "A:Start", "A:Update", "A:LateUpdate"}},
    {"DestroyInAnEarlierUpdateStopsALaterOneThatFrame",
     [](Engine& e) {
         WithRecorder("A");
         GameObject* b = WithRecorder("B");
         e.RunFrames(1);
         // Set after the first frame so that B starts and ticks normally once. The hook keeps `b`
         // as a plain pointer, and B is freed when the next frame ends, so only one frame may run
         // with it.
         CoreRecorder::hook = [b](CoreRecorder& r, std::string_view event) {
             if (event == "Update" && r.name() == "A")
                 Destroy(b);
         };
         Mark("frame");
         // B still gets FixedUpdate, which runs before any Update. A's Update then dooms it, so
         // B's Update and LateUpdate of the same frame are skipped.
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "A:Start", "B:Start", "A:Update", "B:Update",
      "A:LateUpdate", "B:LateUpdate", "|frame", "A:FixedUpdate", "B:FixedUpdate", "A:Update", "A:LateUpdate",
      "B:OnDisable", "B:OnDestroy"}},
    {"ReenabledBeforeItsStartItTicksOnlyAfterStart",
     [](Engine& e) {
         GameObject* g = WithRecorder("A");
         auto* r = g->GetComponent<CoreRecorder>();
         // Leaving and rejoining before the first frame must not queue the recorder twice: one
         // Start and one Update are expected.
         r->SetEnabled(false);
         r->SetEnabled(true);
         e.RunFrames(1);
     },
     {"A:Awake", "A:OnEnable", "A:OnDisable", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}},
};

class LifeCycleOrder : public CoreTest, public ::testing::WithParamInterface<LifeCycleCase> {};

TEST_P(LifeCycleOrder, CallsComeInOrder) {
    // The table gives each run a fixed frame count, so the fixed steps fall in the same frames
    // every time.
    GetParam().run(Eng());
    EXPECT_EQ(TakeJournal(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LifeCycleOrder, ::testing::ValuesIn(kLifeCycleCases),
                         [](const ::testing::TestParamInfo<LifeCycleCase>& p) { return p.param.name; });

class LifeCycleTest : public CoreTest {};

TEST_F(LifeCycleTest, OnlyClassesWithUpdateAreVisitedPerFrame) {
    for (int i = 0; i < 5; ++i)
        GameObject::Create("idle")->AddComponent<CoreIdle>();
    GameObject::Create("ticking")->AddComponent<CoreRecorder>();
    // No frame has run yet, so a component is listed from the moment it is enabled, before its
    // Start. The five idle ones add nothing, as their class has none of these handlers.
    EXPECT_EQ(Eng().Life().TickCount(LifeCycle::UpdateTick), 1u);
    EXPECT_EQ(Eng().Life().TickCount(LifeCycle::LateUpdateTick), 1u);
    EXPECT_EQ(Eng().Life().TickCount(LifeCycle::FixedUpdateTick), 1u);
}

TEST_F(LifeCycleTest, EveryEnabledComponentTicksOnceAFrameInOrderWhateverTheListsLength) {
    // Lengths about the few entries at the end of a pass that are ticked apart from the rest.
    for (int count : {1, 7, 8, 9, 10, 20}) {
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i)
            objects.push_back(WithRecorder(("R" + std::to_string(i)).c_str()));
        // One entry in the middle is switched off, so the list has a gap to cope with: R10 of 20,
        // or for a count of 1 the sole entry, which leaves no Update to expect.
        objects[size_t(count / 2)]->GetComponent<CoreRecorder>()->SetEnabled(false);
        // The first frame gives the Starts and is dropped; the second is the one measured.
        Eng().RunFrames(1);
        TakeJournal();
        Eng().RunFrames(1);
        std::vector<std::string> updates, expected;
        // The colon in the suffix keeps LateUpdate and FixedUpdate lines out.
        for (const std::string& line : TakeJournal())
            if (line.ends_with(":Update"))
                updates.push_back(line);
        for (int i = 0; i < count; ++i)
            if (i != count / 2)
                expected.push_back("R" + std::to_string(i) + ":Update");
        // Comparing whole lists catches a skipped component, one ticked twice and one out of
        // creation order.
        EXPECT_EQ(updates, expected) << count << " components";
        // The objects must go before the next count, or their recorders would tick along with the
        // new ones.
        for (GameObject* g : objects)
            DestroyImmediate(g);
    }
}

TEST_F(LifeCycleTest, WatchedHandlersCountOnlyEnabledComponents) {
    LifeCycle& life = Eng().Life();
    GameObject* early = GameObject::Create("early");
    auto* first = early->AddComponent<CoreReceiver>();
    life.WatchHandler("Ping"); // after the first receiver woke: it counts as well
    // Watching a name again must not count the receiver a second time; the result stays 1.
    life.WatchHandler("Ping");
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 1u);
    EXPECT_EQ(life.EnabledWithHandler("Pong"), 0u) << "a name nobody watches";

    GameObject* late = GameObject::Create("late");
    late->AddComponent<CoreReceiver>();
    late->AddComponent<CoreIdle>(); // no Ping handler
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 2u);

    // From here on the count goes 2, 1, 1, 0, 1, 0: the first receiver is switched off for good,
    // so what remains follows the late object alone as it is deactivated, activated and destroyed.
    first->SetEnabled(false);
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 1u);
    first->SetEnabled(false);
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 1u) << "switching off twice counts once";
    late->SetActive(false);
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 0u);
    late->SetActive(true);
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 1u);
    Destroy(late);
    Frames(1);
    EXPECT_EQ(life.EnabledWithHandler("Ping"), 0u);
}

TEST_F(LifeCycleTest, AComponentAddedDuringAwakeIsEnabledOnce) {
    // Activation walks the object's components while one of them adds another.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        // The size check ends the chain: the added recorder's own Awake already sees two
        // components. Without it each Awake would add another recorder without end.
        if (event == "Awake" && r.gameObject()->GetComponents<CoreRecorder>().size() == 1)
            r.gameObject()->AddComponent<CoreRecorder>();
    };
    GameObject* g = GameObject::Create("A");
    g->SetActive(false);
    g->AddComponent<CoreRecorder>();
    g->SetActive(true);
    // Both recorders write under the name A, so the journal gives events and not which recorder
    // had them. A third OnEnable would mean that the activation walk enabled the added one again.
    EXPECT_THAT(TakeJournal(), ElementsAre("A:Awake", "A:Awake", "A:OnEnable", "A:OnEnable"));
}

TEST_F(LifeCycleTest, DeactivatedDuringAwakeTheRestWakesOnActivation) {
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        // Only the first recorder on the object switches it off, in the middle of the walk that is
        // activating it.
        if (event == "Awake" && r.gameObject()->GetComponents<CoreRecorder>().front() == &r)
            r.gameObject()->SetActive(false);
    };
    GameObject* g = GameObject::Create("A");
    g->SetActive(false);
    g->AddComponent<CoreRecorder>();
    g->AddComponent<CoreRecorder>();
    g->SetActive(true);
    // The first recorder gets no OnEnable after its Awake, and the second does not wake at all.
    EXPECT_THAT(TakeJournal(), ElementsAre("A:Awake"));
    CoreRecorder::hook = nullptr;
    g->SetActive(true);
    // The first recorder is already awake and only needs OnEnable; the second now gets the Awake
    // it missed, then its OnEnable.
    EXPECT_THAT(TakeJournal(), ElementsAre("A:OnEnable", "A:Awake", "A:OnEnable"));
}

// What `brisal --report-types` writes: each type once, as it is made (a derived class as itself),
// by whichever way its first component wakes; a component on an inactive object has not woken.
TEST_F(LifeCycleTest, EachTypeIsNotedOnceWhenItsFirstComponentWakes) {
    // Reads the engine's list afresh at each call and keeps the names that start with "Core", so
    // other types that wake do not have to be listed.
    auto noted = [this] {
        std::vector<std::string> names;
        for (const TypeInfo* type : Eng().Life().WokeTypes())
            if (type->Name().starts_with("Core"))
                names.push_back(type->Name());
        return names;
    };
    GameObject* sleeping = WithRecorder("sleeping", false);
    GameObject::Create("b")->AddComponent<CoreIdle>();
    GameObject::Create("c")->AddComponent<CoreDerivedReceiver>();
    GameObject::Create("d")->AddComponent<CoreIdle>();
    // CoreRecorder is missing although its object was made first: the list follows the order of
    // waking. The second CoreIdle adds no entry.
    EXPECT_THAT(noted(), ElementsAre("CoreIdle", "CoreDerivedReceiver"));
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<CoreReceiver>()->SetEnabled(false);
    // Waking this object before `off` puts CoreRecorder ahead of CoreReceiver in the final list.
    // CoreReceiver gets its own entry although a class derived from it was noted earlier.
    sleeping->SetActive(true);
    off->SetActive(true); // it wakes switched off
    Frames(2);
    EXPECT_THAT(noted(), ElementsAre("CoreIdle", "CoreDerivedReceiver", "CoreRecorder", "CoreReceiver"));
}

// --- destroy semantics ---------------------------------------------------------------------------

TEST_F(LifeCycleTest, RefReadsNullOnceTheFrameEnds) {
    GameObject* g = GameObject::Create("A");
    auto* r = g->AddComponent<CoreRecorder>();
    Ref<GameObject> object(g);
    Ref<CoreRecorder> component(r);
    Destroy(g);
    // Destroy takes effect in two stages. The request shows at once in IsDestroyRequested and
    // Find, while Refs go on resolving until the frame ends and the object is freed.
    EXPECT_TRUE(object);
    EXPECT_TRUE(component);
    EXPECT_TRUE(g->IsDestroyRequested());
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "a doomed object is no longer found";
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(Eng().ObjectCount(), 0u);
}

TEST_F(LifeCycleTest, ARefStaysNullWhenANewObjectTakesTheFreedSlot) {
    Ref<GameObject> old(GameObject::Create("Old"));
    DestroyImmediate(old.Get());
    std::vector<GameObject*> fresh;
    // Several objects are made so that one of them is likely to land in the freed slot; the old
    // Ref must not resolve to it.
    for (int i = 0; i < 8; ++i)
        fresh.push_back(GameObject::Create("New"));
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
    for (GameObject* g : fresh)
        EXPECT_EQ(Ref<GameObject>(g).Get(), g);
}

TEST_F(LifeCycleTest, RefsStayNullWhenFreedSlotsPassBetweenThreads) {
    // Each thread keeps a few freed slots at hand; one that ends hands its own back.
    std::vector<Ref<Object>> gone;
    // The Refs are taken while the objects live. `made` is emptied when the thread function ends,
    // so every Ref in `gone` is stale by the time of the join.
    std::thread worker([&gone] {
        std::vector<std::unique_ptr<Object>> made;
        for (int i = 0; i < 200; ++i)
            made.push_back(std::make_unique<Object>());
        for (auto& object : made)
            gone.emplace_back(object.get());
    });
    worker.join();
    std::vector<std::unique_ptr<Object>> fresh;
    // Twice as many objects as the worker freed, so that this thread uses slots handed back by the
    // worker as well as others.
    for (int i = 0; i < 400; ++i)
        fresh.push_back(std::make_unique<Object>());
    for (auto& ref : gone)
        EXPECT_FALSE(ref);
    // A set of handle addresses: two live objects sharing a slot would collapse into one entry and
    // make it smaller than 400.
    std::set<const ObjectHandle*> slots;
    for (auto& object : fresh) {
        EXPECT_EQ(Ref<Object>(object.get()).Get(), object.get());
        slots.insert(object->Handle());
    }
    EXPECT_EQ(slots.size(), fresh.size()) << "no slot serves two objects";
}

TEST_F(LifeCycleTest, DestroyWithDelayWaitsScaledTime) {
    Ref<GameObject> g(GameObject::Create("A"));
    Destroy(g.Get(), 0.5f);
    // 0.45 s is just short of the 0.5 s delay. The second spent at time scale 0 adds nothing, and
    // the last 0.1 s brings the scaled time to 0.55.
    Eng().RunSeconds(0.45);
    EXPECT_TRUE(g);
    Time::SetTimeScale(0);
    Eng().RunSeconds(1);
    EXPECT_TRUE(g) << "paused time holds the destroy back";
    Time::SetTimeScale(1);
    Eng().RunSeconds(0.1);
    EXPECT_FALSE(g);
}

TEST_F(LifeCycleTest, DestroyImmediateActsAtOnce) {
    GameObject* g = WithRecorder("A");
    Ref<GameObject> ref(g);
    // Drops the Awake and OnEnable lines, so the next read holds the destruction alone.
    TakeJournal();
    DestroyImmediate(g);
    EXPECT_FALSE(ref);
    EXPECT_THAT(TakeJournal(), ElementsAre("A:OnDisable", "A:OnDestroy"));
    // A frame afterwards shows that nothing was left queued to end the object a second time.
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifeCycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* g = WithRecorder("A");
    g->AddComponent<CoreReceiver>();
    Ref<CoreRecorder> recorder(g->GetComponent<CoreRecorder>());
    Frames(1);
    TakeJournal();
    Destroy(recorder.Get());
    EXPECT_EQ(g->GetComponent<CoreRecorder>(), nullptr) << "a doomed component is not found";
    Frames(1);
    // The doomed recorder gets no ticks in its last frame, though this second frame has a fixed
    // step.
    EXPECT_THAT(TakeJournal(), ElementsAre("A:OnDisable", "A:OnDestroy"));
    EXPECT_FALSE(recorder);
    ASSERT_NE(GameObject::Find("A"), nullptr);
    EXPECT_NE(g->GetComponent<CoreReceiver>(), nullptr);
    EXPECT_EQ(g->Components().size(), 2u); // transform and receiver
}

TEST_F(LifeCycleTest, TheTransformCannotBeDestroyed) {
    GameObject* g = GameObject::Create("A");
    // The request is refused with one error, and the object it belongs to stays as it was.
    Destroy(g->transform());
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "transform"), 1);
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(LifeCycleTest, ChildrenGoWithTheirParent) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    GameObject* g = GameObject::Create("G");
    g->transform()->SetParent(c->transform());
    Ref<GameObject> grandchild(g);
    GameObject::Create("Other");
    EXPECT_EQ(Eng().ObjectCount(), 4u);
    Destroy(p);
    // No frame has run since the request: the doom reaches a grandchild at once, not just the
    // object named.
    EXPECT_EQ(GameObject::Find("G"), nullptr);
    Frames(1);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(Eng().ObjectCount(), 1u);
    // Only Other is left, and the destroyed parent must be gone from the scene's list of roots
    // too.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
}

TEST_F(LifeCycleTest, ADoomedChildIsNotFoundByName) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    Destroy(c);
    // Both forms of lookup have to skip a doomed object: the plain name, and the path through a
    // parent that is still alive.
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(GameObject::Find("P/C"), nullptr);
}

TEST_F(LifeCycleTest, OnDestroySeesTheWholeTreeStillInPlace) {
    // Every OnDestroy of one destroyed tree runs before any of it goes away.
    GameObject* p = WithRecorder("P");
    GameObject* c = WithRecorder("C", true, p->transform());
    Ref<CoreRecorder> parentRecorder(p->GetComponent<CoreRecorder>());
    Ref<CoreRecorder> childRecorder(c->GetComponent<CoreRecorder>());
    std::vector<std::string> seen;
    // Records what each OnDestroy can still reach. The two Refs show whether either recorder has
    // been freed, and the transform and scene show whether the tree has been taken apart.
    CoreRecorder::hook = [&](CoreRecorder& r, std::string_view event) {
        if (event != "OnDestroy")
            return;
        seen.push_back(r.gameObject()->name() + " sees parent " + (parentRecorder ? "yes" : "no") +
                       ", child " + (childRecorder ? "yes" : "no") + ", transform parent " +
                       (r.transform()->parent() ? r.transform()->parent()->gameObject()->name() : "none") +
                       ", scene " + (r.gameObject()->scene() ? "yes" : "no"));
    };
    Destroy(p);
    Frames(1);
    // C's line is the telling one: P's OnDestroy has already run, yet P's recorder still resolves
    // and C still hangs under P. P itself has no parent because it is a root.
    EXPECT_THAT(seen, ElementsAre("P sees parent yes, child yes, transform parent none, scene yes",
                                  "C sees parent yes, child yes, transform parent P, scene yes"));
    EXPECT_FALSE(parentRecorder);
    EXPECT_FALSE(childRecorder);
}

TEST_F(LifeCycleTest, OnDestroyMayDestroyMore) {
    GameObject* a = WithRecorder("A");
    GameObject* b = WithRecorder("B");
    GameObject* c = WithRecorder("C", true, a->transform());
    Ref<GameObject> refs[] = {Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>(c)};
    Frames(1);
    // The handler runs inside the flush at the end of the frame, so these requests reach a
    // destruction already under way.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        if (event != "OnDestroy" || r.gameObject()->name() != "A")
            return;
        DestroyImmediate(r.gameObject());                                    // itself again
        DestroyImmediate(r.transform()->GetChild(0)->gameObject());          // its child, at once
        Destroy(GameObject::Find("B"));                                      // another, deferred
        DestroyImmediate(r.gameObject()->GetComponent<engine::Transform>()); // refused quietly
    };
    Destroy(a);
    // One frame has to be enough: B is only requested during the flush, and its Ref must read null
    // straight afterwards.
    Frames(1);
    for (auto& ref : refs)
        EXPECT_FALSE(ref);
    EXPECT_EQ(Eng().ObjectCount(), 0u);
}

TEST_F(LifeCycleTest, DestroyImmediateDuringAwakeStopsTheActivation) {
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        if (event == "Awake" && r.gameObject()->name() == "C")
            DestroyImmediate(r.transform()->parent()->gameObject());
    };
    GameObject* p = WithRecorder("P", false);
    WithRecorder("C", true, p->transform());
    WithRecorder("D", true, p->transform());
    // P is freed while this call is still activating its tree, so `p` may not be used after it.
    // The walk has to stop there: D never wakes.
    p->SetActive(true);
    EXPECT_EQ(Eng().ObjectCount(), 0u);
    // P was enabled and gets OnDisable before OnDestroy. C was interrupted in Awake and gets
    // OnDestroy alone, and D leaves no line.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("P:Awake", "P:OnEnable", "C:Awake", "P:OnDisable", "P:OnDestroy", "C:OnDestroy"));
}

TEST_F(LifeCycleTest, ComponentDestroyingItselfImmediatelyInOnDestroy) {
    GameObject* g = WithRecorder("A");
    // The recorder asks for its own end while that end is in progress; the request must neither
    // call the handler again nor free the component twice.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        if (event == "OnDestroy")
            DestroyImmediate(&r);
    };
    Destroy(g->GetComponent<CoreRecorder>());
    Frames(1);
    EXPECT_EQ(g->GetComponent<CoreRecorder>(), nullptr);
    // What remains is the transform.
    EXPECT_EQ(g->Components().size(), 1u);
}

// --- singletons and engine shutdown -----------------------------------------------------------

TEST_F(LifeCycleTest, SingletonIsClaimedOnceAndReleasedOnDestroy) {
    GameObject* first = GameObject::Create("First");
    auto* one = first->AddComponent<CoreSingleton>();
    // The second copy finds the instance taken and must leave it pointing at the first.
    GameObject::Create("Second")->AddComponent<CoreSingleton>();
    EXPECT_EQ(CoreSingleton::Instance, one);
    Destroy(GameObject::Find("Second"));
    Frames(1);
    EXPECT_EQ(CoreSingleton::Instance, one) << "another copy going away leaves the instance";
    // Only the holder's own end clears the instance.
    Destroy(first);
    Frames(1);
    EXPECT_EQ(CoreSingleton::Instance, nullptr);
}

TEST_F(LifeCycleTest, EngineShutdownCallsOnDestroySoSingletonsDoNotLeak) {
    // The instance is static and outlives an engine, so a pointer left over from the first run
    // would keep the second run's component from claiming it.
    for (int run = 0; run < 2; ++run) {
        MakeEngine({});
        GameObject* scene = GameObject::Create("InScene");
        auto* single = scene->AddComponent<CoreSingleton>();
        GameObject* kept = WithRecorder("Kept");
        // Surviving scene loads does not exempt an object from shutdown; its OnDestroy is expected
        // as well.
        DontDestroyOnLoad(kept);
        GameObject* doomed = WithRecorder("Doomed");
        Frames(1);
        Destroy(doomed); // requested, not yet flushed
        ASSERT_EQ(CoreSingleton::Instance, single) << "run " << run;
        TakeJournal();
        // Ends the engine with one destroy still pending. After this the object pointers above are
        // dangling, so the checks use the journal and the static instance.
        engine_.reset();
        EXPECT_EQ(CoreSingleton::Instance, nullptr) << "run " << run;
        auto journal = TakeJournal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Kept:OnDestroy"), 1);
        // Exactly one: the pending request must not be lost, nor add a second call to the one from
        // the shutdown.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "Doomed:OnDestroy"), 1);
    }
}

} // namespace

// A program that stops ends its engine with the process: every OnDestroy still runs, in the order
// an unload runs them (the game saves in them), the ones of a root a handler makes meanwhile too,
// but nothing is taken out of the services (no OnDisable) nor freed: what a Ref points at is still
// there after the engine is gone, kept reachable so that a leak check finds nothing lost.
TEST_F(LifeCycleTest, AnEngineEndingWithTheProcessRunsEveryOnDestroyAndFreesNothing) {
    GameObject* parent = WithRecorder("Parent");
    WithRecorder("Child", true, parent->transform());
    DontDestroyOnLoad(WithRecorder("Kept"));
    GameObject* doomed = WithRecorder("Doomed");
    WithRecorder("Asleep", false); // never woke: no OnDestroy
    auto* single = GameObject::Create("Single")->AddComponent<CoreSingleton>();
    Frames(1);
    Destroy(doomed); // requested, not yet flushed
    // Makes a new root while the handlers are running, to check that an object born during the
    // ending gets its OnDestroy too.
    CoreRecorder::hook = [](CoreRecorder& r, std::string_view event) {
        if (event == "OnDestroy" && r.gameObject()->name() == "Parent")
            WithRecorder("MadeWhileEnding");
    };
    const Ref<GameObject> refs[] = {Ref<GameObject>(parent), Ref<GameObject>(doomed)};
    const Ref<CoreSingleton> singleRef(single);
    TakeJournal();
    // Has to come before the reset: it chooses the ending that keeps the objects, where a plain
    // reset would free them.
    Eng().EndWithTheProcess();
    engine_.reset();
    // Scene roots come first, each with its children, and the object made meanwhile joins at their
    // end. Kept comes last although it was created before Doomed. The singleton writes no line;
    // its OnDestroy shows in the cleared instance below.
    EXPECT_THAT(TakeJournal(), ElementsAre("Parent:OnDestroy", "MadeWhileEnding:Awake", "MadeWhileEnding:OnEnable",
                                           "Child:OnDestroy", "Doomed:OnDestroy", "MadeWhileEnding:OnDestroy",
                                           "Kept:OnDestroy"));
    EXPECT_EQ(CoreSingleton::Instance, nullptr);
    for (const auto& ref : refs) {
        ASSERT_TRUE(ref);
        // Parent was never passed to Destroy, so the ending itself must have marked it. Reading
        // the flag through the Ref also needs the object's memory to be intact.
        EXPECT_TRUE(ref->IsDestroyRequested());
    }
    ASSERT_TRUE(singleRef);
    EXPECT_EQ(singleRef->gameObject()->name(), "Single");
}
