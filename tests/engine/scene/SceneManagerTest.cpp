// Scene loading on the core test data: single and additive loads over frames, held activation,
// unloading, the persistent scene and the build list.

#include "engine/scene/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Steps SceneManager through frames and checks the loaded scenes, the progress of operations and
// the journal of lifecycle handlers. Loading and unloading calls only make a request, and the
// effect shows after Frames or RunUntil has run. TakeJournal hands over the lines recorded so far
// and empties the journal, so a test calls it just before the step it measures. The persistent
// scene stands outside the list that SceneNames reads.
class SceneManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        DataEngine();
        CoreRecorder::recordTicks = false;
    }
    // For checks where a line must be present or absent but its place among the other lines
    // doesn't matter.
    static bool Has(const std::vector<std::string>& journal, const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
    // Names come in the order the scenes were added, which the additive tests rely on.
    static std::vector<std::string> SceneNames() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i)
            out.push_back(SceneManager::GetSceneAt(i)->name());
        return out;
    }
};

TEST_F(SceneManagerTest, TheBuildList) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 6);
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/Level.json");
    // With six entries the valid indices are 0 to 5, so 6 is the first one past the end. Out of
    // range on either side gives an empty path.
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(6), "");
    EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(-1), "");
    BuildList& build = Eng().Scenes().Build();
    EXPECT_EQ(build.NameAt(2), "Extra");
    EXPECT_EQ(build.IndexOf("Extra"), 2);
    // A scene can be looked up by its short name or by its path, and both give the same index. An
    // unknown one gives -1.
    EXPECT_EQ(build.IndexOf("scenes/Extra.json"), 2);
    EXPECT_EQ(build.IndexOf("Nothing"), -1);
}

TEST_F(SceneManagerTest, AMissingOrMalformedBuildListIsOneError) {
    LogCapture log;
    BuildList list;
    EXPECT_FALSE(list.Load("/nonexistent/brisal"));
    // A failed load leaves the list with no entries, and the single error names the full path of
    // the file it wanted.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/brisal/build.json"), 1);
}

TEST_F(SceneManagerTest, LoadSceneReplacesAtTheEndOfTheFrame) {
    SceneManager::LoadScene("Start");
    // Nothing of the new scene exists inside the call itself. The replacement waits for the frame
    // below.
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    Frames(1);
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->name(), "Start");
    EXPECT_EQ(scene->buildIndex(), 0);
    EXPECT_THAT(SceneNames(), ElementsAre("Start"));
    ASSERT_NE(GameObject::Find("Root/Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Root")->scene(), scene);
    // Parents come before children, and each object gets Awake and OnEnable together before the
    // next object's Awake. Start is missing here because it belongs to the following frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("Root:Awake", "Root:OnEnable", "Child:Awake", "Child:OnEnable"))
        << "the inactive object sleeps";
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("Root:Start", "Child:Start"));
    EXPECT_EQ(log_.Count(LogLevel::Info, "[SceneManager] Loaded scene \"Start\" (single)"), 1);

    // An integer picks the scene by build index, and entry 1 is "scenes/Level.json".
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_THAT(SceneNames(), ElementsAre("Level"));
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1)->name(), "Level");
    // The lookup covers loaded scenes only: "Start" is still in the build list at index 0 but is
    // no longer found.
    EXPECT_EQ(SceneManager::GetSceneByName("Start"), nullptr);
}

TEST_F(SceneManagerTest, UnknownSceneIsOneError) {
    SceneManager::LoadScene("Atlantis");
    // An index outside the build list gives no operation at all, so a caller has to test the
    // result before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Atlantis'"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'42'"), 1);
}

TEST_F(SceneManagerTest, AdditiveLoadHeldBackStopsAtNinetyPercent) {
    SceneManager::LoadScene("Start");
    // The second frame lets the Start handlers of the first scene run, so that their lines are
    // gone before the journal is expected to stay empty.
    Frames(2);
    TakeJournal();
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Has to be set before the next frame runs, or the load could activate before it is held.
    op->SetAllowSceneActivation(false);
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress(), last) << "progress never goes back";
        last = op->progress();
    }
    // A held load stops at 0.9 and keeps the last tenth for activation, so isDone stays false
    // however many frames pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    op->SetAllowSceneActivation(true);
    // One frame is enough now, because everything but the activation was finished while the load
    // was held.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr) << "additive keeps the others";
    EXPECT_THAT(SceneNames(), ElementsAre("Start", "Level"));
    // An additive load doesn't take over as the active scene, so new objects still go to "Start".
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    EXPECT_THAT(TakeJournal(), ElementsAre("LevelRoot:Awake", "LevelRoot:OnEnable"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("LevelRoot:Start"));
}

TEST_F(SceneManagerTest, ALoadQueuedBehindAHeldOneWaits) {
    auto held = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    held->SetAllowSceneActivation(false);
    auto next = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    std::vector<std::string> done;
    held->OnCompleted([&] { done.push_back("Level"); });
    next->OnCompleted([&] { done.push_back("Extra"); });
    Frames(10);
    EXPECT_FALSE(held->isDone());
    EXPECT_FALSE(next->isDone());
    // Only the ceiling is checked, so the second load may prepare as far as 0.9 while it waits,
    // but it must not activate.
    EXPECT_LE(next->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("ExtraRoot"), nullptr);
    EXPECT_TRUE(Eng().Scenes().IsLoading());

    held->SetAllowSceneActivation(true);
    // "Extra" was never held itself, only blocked. Releasing "Level" therefore lets both complete
    // within this one frame, in the order of the requests.
    Frames(1);
    EXPECT_THAT(done, ElementsAre("Level", "Extra")) << "scenes arrive in the order asked for";
    EXPECT_THAT(SceneNames(), ElementsAre("Level", "Extra"));
    EXPECT_FALSE(Eng().Scenes().IsLoading());
}

TEST_F(SceneManagerTest, LoadsSpreadOverFrames) {
    auto op = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Single);
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed check instead of an endless
    // loop.
    while (!op->isDone() && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    // An asynchronous load may not complete within its first frame, unlike LoadScene, which the
    // other tests finish with a single one.
    EXPECT_GE(frames, 2);
    EXPECT_EQ(op->scene, SceneManager::GetActiveScene());
}

TEST_F(SceneManagerTest, SingleLoadUnloadsTheOthersButKeepsThePersistentScene) {
    SceneManager::LoadScene("Start");
    Frames(1);
    SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Eng().RunUntil([] { return GameObject::Find("ExtraRoot") != nullptr; }, 10);
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<CoreRecorder>();
    DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is destroyed, so it can be checked after the load, where a
    // raw pointer could dangle.
    Ref<GameObject> kept(keeper);
    GameObject* child = GameObject::Find("Root/Child");
    // The child isn't a root, so the call only warns and leaves it in "Start". That is why
    // Child:OnDestroy is expected below.
    DontDestroyOnLoad(child);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "root"), 1) << "only roots can be kept";
    TakeJournal();

    SceneManager::LoadScene("Level");
    Frames(1);
    auto journal = TakeJournal();
    for (const char* gone : {"Root:OnDestroy", "Child:OnDestroy", "ExtraRoot:OnDestroy"})
        EXPECT_TRUE(Has(journal, gone)) << gone;
    EXPECT_FALSE(Has(journal, "Sleeper:OnDestroy")) << "never awake, never destroyed by handler";
    EXPECT_FALSE(Has(journal, "Keeper:OnDestroy"));
    EXPECT_THAT(SceneNames(), ElementsAre("Level"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->scene(), Eng().Scenes().PersistentScene());
    // Objects in the persistent scene are still found by name, although that scene isn't among the
    // listed ones.
    EXPECT_EQ(GameObject::Find("Keeper"), kept.Get());
    // The two recorders are the one on "Keeper" and the one on "LevelRoot".
    EXPECT_EQ(FindObjectsOfType<CoreRecorder>().size(), 2u);

    SceneManager::LoadScene("Start");
    Frames(1);
    EXPECT_TRUE(kept) << "and across the next load too";
}

TEST_F(SceneManagerTest, ObjectsMadeInOnDestroyGoWithTheirScene) {
    SceneManager::LoadScene("Level");
    Frames(1);
    std::vector<Ref<GameObject>> spawned;
    // The hook creates an object while its scene is being torn down. Unloading must therefore also
    // catch objects that were added after it began destroying.
    CoreRecorder::hook = [&](CoreRecorder& r, std::string_view event) {
        if (event == "OnDestroy" && r.gameObject()->name() == "LevelRoot")
            spawned.emplace_back(GameObject::Create("Debris"));
    };
    SceneManager::LoadScene("Extra");
    Frames(1);
    // Proves that the hook ran exactly once; otherwise the next line would read an empty list.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(spawned[0]) << "made in the scene being unloaded, it must not outlive it";
    Frames(1);
    EXPECT_EQ(Eng().ObjectCount(), 1u);
}

TEST_F(SceneManagerTest, UnloadSceneAsync) {
    SceneManager::LoadScene("Start");
    Frames(1);
    auto extra = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Eng().RunUntil([&] { return extra->isDone(); }, 10);
    // Gives the new scene's Start handlers a frame to run, so that TakeJournal drops their lines
    // and only those of the unload remain.
    Frames(1);
    TakeJournal();

    auto op = SceneManager::UnloadSceneAsync("Extra");
    ASSERT_NE(op, nullptr);
    // The scene stays loaded until the frame runs, so the operation can't be done yet.
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(TakeJournal(), ElementsAre("ExtraRoot:OnDisable", "ExtraRoot:OnDestroy"));
    EXPECT_THAT(SceneNames(), ElementsAre("Start"));
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Unloaded scene \"Extra\""), 1);

    // Unloading a scene that isn't loaded, or the persistent scene, gives a null operation and one
    // warning each, hence the count of 2.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Extra"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(Eng().Scenes().PersistentScene()), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2);
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneMovesActivityOn) {
    SceneManager::LoadScene("Start");
    Frames(1);
    auto extra = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Eng().RunUntil([&] { return extra->isDone(); }, 10);
    // Only possible now that the load is done, because before that GetSceneByName would have no
    // scene to return.
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra")));
    EXPECT_EQ(GameObject::Create("Made")->scene()->name(), "Extra") << "new objects go to the active scene";
    SceneManager::UnloadSceneAsync("Extra");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    // "Made" was created while "Extra" was active, so it belonged to that scene and went with it.
    EXPECT_EQ(GameObject::Find("Made"), nullptr);
}

TEST_F(SceneManagerTest, UnloadsOfAGoneSceneAreHarmless) {
    // Asked twice in one frame, and then replaced by a single load in the same frame.
    SceneManager::LoadScene("Start");
    Frames(1);
    auto first = SceneManager::UnloadSceneAsync("Start");
    // "Start" is still loaded at this point, so the second request is accepted as well and gets an
    // operation of its own.
    auto second = SceneManager::UnloadSceneAsync("Start");
    SceneManager::LoadScene("Level");
    Frames(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both operations must complete even though their scene can be gone before they are handled,
    // or a routine waiting for one would never resume.
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_THAT(SceneNames(), ElementsAre("Level"));
}

// The operation is taken by value, so the coroutine's own copy of the shared pointer keeps it
// alive while suspended. `seen` is a plain pointer and has to outlive the routine. The lookup
// after the wait shows that the scene's objects already exist when the routine resumes.
Routine AwaitLoad(std::shared_ptr<SceneLoadOperation> op, std::vector<std::string>* seen) {
    co_await WaitFor(op);
    seen->push_back(GameObject::Find("ExtraRoot") ? "found" : "missing");
}

TEST_F(SceneManagerTest, ARoutineCanWaitForALoad) {
    auto* host = GameObject::Create("Host")->AddComponent<CoreIdle>();
    // The host carries the routine, so it is moved out of the active scene first. Otherwise a load
    // that replaces the scene would destroy it before the wait ended.
    DontDestroyOnLoad(host->gameObject());
    std::vector<std::string> seen;
    host->StartCoroutine(AwaitLoad(SceneManager::LoadSceneAsync("Extra"), &seen));
    Eng().RunUntil([&] { return !seen.empty(); }, 10);
    EXPECT_THAT(seen, ElementsAre("found"));
}

} // namespace
