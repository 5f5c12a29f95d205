// Routines: every awaitable resumes at its point of the frame; stopping; dying with the host.

#include "engine/core/Routine.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The prefix tells a routine's lines from the "object:Event" lines and "|" markers in the same
// journal.
void Note(const std::string& text) {
    Journal().push_back("r:" + text);
}
// The fixture runs one frame before each test, so a routine's first stretch is stamped "@1" and
// what resumes in the next frame "@2".
std::string At() {
    return "@" + std::to_string(Time::frameCount());
}

// Started in frame 1, it passes the fixed step of frame 2, then NextFrame takes it to frame 3. The
// end-of-frame wait is over in that same frame 3.
Routine Phases() {
    co_await WaitForFixedUpdate();
    Note(std::string("fixed") + (Time::inFixedTimeStep() ? " in step" : ""));
    co_await NextFrame();
    Note("next");
    co_await WaitForEndOfFrame();
    Note("eof");
}

// The time goes out through a pointer because the body finishes long after the call has returned,
// so the caller's variable must outlive the wait.
Routine ScaledWait(float seconds, double* resumedAt) {
    co_await WaitForSeconds(seconds);
    *resumedAt = Time::timeAsDouble();
}

Routine RealtimeWait(float seconds, int* resumedFrame) {
    co_await WaitForSecondsRealtime(seconds);
    *resumedFrame = Time::frameCount();
}

// Takes a pointer so that the condition sees changes the test makes after the start.
Routine Until(const bool* flag) {
    Note("until begins" + At());
    co_await WaitUntil([flag] { return *flag; });
    Note("until ends" + At());
}

Routine While(const bool* flag) {
    co_await WaitWhile([flag] { return *flag; });
    Note("while ends" + At());
}

Routine Inner() {
    Note("inner begins" + At());
    co_await NextFrame();
    co_await NextFrame();
    Note("inner ends" + At());
}

// Awaiting a Routine directly runs it at once, so "inner begins" carries the same frame as "outer
// begins"; the outer one goes on in the frame the inner one ends.
Routine Outer() {
    Note("outer begins" + At());
    co_await Inner();
    Note("outer ends" + At());
}

// Counts before it waits: the start alone gives 1 and each resumption adds 1, so after n frames
// the count is n + 1. It has no end of its own and runs until it is stopped or its host goes.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

// The tag is taken by value because the coroutine keeps its own copy across the wait; a reference
// to a temporary would dangle after the first suspension.
Routine AwaitHandle(Coroutine other, std::string tag) {
    co_await other;
    Note(tag + " resumed" + At());
}

Routine Seconds(float seconds, std::string tag) {
    co_await WaitForSeconds(seconds);
    Note(tag + " ends" + At());
}

// Started in frame 1 with 2 frames, it ends in frame 3. With 0 it would end at once without
// waiting.
Routine CountFrames(int frames, std::string tag) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    Note(tag + " ends" + At());
}

// Unlike Outer, this starts the child as a coroutine of its own on the host and waits for its
// handle.
Routine AwaitStarted(Behaviour* host) {
    co_await host->StartCoroutine(CountFrames(2, "child"));
    Note("parent resumed" + At());
}

Routine AwaitOperation(std::shared_ptr<AsyncOperation> op) {
    co_await WaitFor(op);
    Note("operation done" + At());
}

// Waits that hold something (a condition's state, a routine, an operation) between simple ones:
// each is let go once it ends, and the simple wait after it is the one asked for.
Routine MixedWaits(std::function<bool()> condition, std::shared_ptr<AsyncOperation> op, Coroutine other) {
    // Moved so that the wait is the sole holder of the condition. A copy would leave the parameter
    // holding the captured state until the routine ends, and the use_count checks would fail.
    co_await WaitUntil(std::move(condition));
    Note("condition met" + At());
    co_await NextFrame();
    Note("next" + At());
    co_await other;
    Note("other ended" + At());
    co_await WaitForSeconds(0.0f);
    Note("seconds" + At());
    // Moved for the same reason: the wait's hold is the routine's last, so the operation is let go
    // as soon as the wait ends.
    co_await WaitFor(std::move(op));
    Note("operation" + At());
    co_await NextFrame();
    Note("last" + At());
}

// Waits a frame first, so the exception leaves the body during a later pass and not inside
// StartCoroutine.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Routine SecondsThenNote(float seconds, std::string tag) {
    co_await WaitForSeconds(seconds);
    Note(tag + At());
}

Routine RealSecondsThenNote(float seconds, std::string tag) {
    co_await WaitForSecondsRealtime(seconds);
    Note(tag + At());
}

Routine FrameThenNote(std::string tag) {
    co_await NextFrame();
    Note(tag + At());
}

Routine UntilThenNote(const bool* flag, std::string tag) {
    co_await WaitUntil([flag] { return *flag; });
    Note(tag + At());
}

Routine FrameThenAwait(Coroutine other, std::string tag) {
    co_await NextFrame();
    co_await other;
    Note(tag + " resumed" + At());
}

/// Destroys `victim`'s object when it resumes a frame later.
Routine FrameThenDestroy(GameObject* victim) {
    co_await NextFrame();
    Destroy(victim);
    Note("destroyed" + At());
}

/// An operation a test completes by hand.
class ManualOperation : public AsyncOperation {
public:
    void Done() { Complete(); }
};

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        host = GameObject::Create("H")->AddComponent<CoreRecorder>();
        Frames(1); // the host has started
        // Drops the lines of the host's own start-up and first frame, so each test begins with an
        // empty journal.
        TakeJournal();
    }
    CoreRecorder* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
    CoreRecorder::recordTicks = false;
    host->StartCoroutine(Outer());
    EXPECT_THAT(TakeJournal(), ElementsAre("r:outer begins@1", "r:inner begins@1"));
}

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
    host->StartCoroutine(Phases());
    Mark("frame2");
    Frames(1);
    Mark("frame3");
    Frames(1);
    // Shows the three points against the host's own calls: the fixed wait ends after FixedUpdate,
    // NextFrame between Update and LateUpdate, and the end-of-frame wait after LateUpdate.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("|frame2", "H:FixedUpdate", "r:fixed in step", "H:Update", "H:LateUpdate",
                            "|frame3", "H:FixedUpdate", "H:Update", "r:next", "H:LateUpdate", "r:eof"));
}

TEST_F(RoutineTest, RoutinesDueInOnePassResumeInTheOrderTheyWereStarted) {
    // Whatever each waits for, and however soon its time comes, a pass resumes them as started.
    CoreRecorder::recordTicks = false;
    bool flag = false;
    // "a" waits 0.01 s and so comes due after "e" (0.001 s) and "f" (0 s), yet it is expected
    // first. Resuming by due time would fail here.
    host->StartCoroutine(SecondsThenNote(0.01f, "a"));
    host->StartCoroutine(FrameThenNote("b"));
    host->StartCoroutine(UntilThenNote(&flag, "c"));
    host->StartCoroutine(RealSecondsThenNote(0.001f, "d"));
    host->StartCoroutine(SecondsThenNote(0.001f, "e"));
    host->StartCoroutine(SecondsThenNote(0.0f, "f"));
    // Set after "c" has started, because a condition that is true from the outset does not wait
    // and "c" would not take part in the pass.
    flag = true;
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:a@2", "r:b@2", "r:c@2", "r:d@2", "r:e@2", "r:f@2"));
}

TEST_F(RoutineTest, TimedWaitsEachEndInTheirOwnFrameWhenOthersAreStopped) {
    // Stopping routines out of the middle of the time queue leaves the others' times in order.
    CoreRecorder::recordTicks = false;
    // Unsorted, so the order of starting and the order of coming due differ.
    const float seconds[] = {0.09f, 0.02f, 0.05f, 0.2f, 0.01f, 0.07f, 0.03f, 0.12f, 0.04f, 0.08f};
    const double start = Time::timeAsDouble();
    std::vector<Coroutine> handles;
    for (size_t i = 0; i < std::size(seconds); ++i)
        handles.push_back(host->StartCoroutine(SecondsThenNote(seconds[i], std::to_string(i))));
    // Takes out the earliest wait of all (0.01 s) and two from further back (0.09 s and 0.12 s).
    for (size_t i : {0u, 4u, 7u})
        host->StopCoroutine(handles[i]);
    std::vector<std::string> expected;
    std::vector<std::string> got;
    // The longest wait, 0.2 s, has to end within these frames, or the count of running routines at
    // the bottom is not 0.
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        // A wait belongs to the frame whose time is the first to reach start + seconds: now is at
        // or past it, and now minus the frame's delta was still before it. With frames of 1/60 s,
        // 0.02 s and 0.03 s both fall in the second one (0.0167 to 0.0333); looping by index then
        // lists 1 before 6, the order they were started in.
        for (size_t i = 0; i < std::size(seconds); ++i)
            if (i != 0 && i != 4 && i != 7 && Time::timeAsDouble() >= start + seconds[i] &&
                Time::timeAsDouble() - Time::deltaTime() < start + seconds[i])
                expected.push_back("r:" + std::to_string(i) + At());
        for (auto& line : TakeJournal())
            got.push_back(line);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AHostDestroyedByAnEarlierRoutineOfThePassIsNotResumedInIt) {
    CoreRecorder::recordTicks = false;
    auto* victim = GameObject::Create("Victim")->AddComponent<CoreIdle>();
    int before = 0, after = 0;
    victim->StartCoroutine(Forever(&before)); // started before the destroyer: resumed first
    host->StartCoroutine(FrameThenDestroy(victim->gameObject()));
    Coroutine late = victim->StartCoroutine(Forever(&after));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:destroyed@2"));
    // One from the start and one from this pass, which reaches it ahead of the destroyer.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1) << "the pass reaches it after its host was marked";
    EXPECT_FALSE(late.IsRunning());
    Frames(1);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitersOfAHandleResumeInTheOrderTheyWereStarted) {
    // The later-started waiter begins waiting first; the earlier one still resumes first.
    CoreRecorder::recordTicks = false;
    Coroutine awaited = host->StartCoroutine(CountFrames(2, "awaited"));
    host->StartCoroutine(FrameThenAwait(awaited, "first"));
    host->StartCoroutine(AwaitHandle(awaited, "second"));
    // In frame 2 "first" joins "second", which has waited on the handle since frame 1. The awaited
    // routine ends in frame 3 and both resume within that frame.
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:awaited ends@3", "r:first resumed@3", "r:second resumed@3"));
}

TEST_F(RoutineTest, RoutinesOfAHostFreedOutsideTheStoreEnd) {
    // An object built on the stack goes without the life cycle's destroy calls.
    int ticks = 0;
    Coroutine c;
    {
        GameObject local("Local");
        c = local.AddComponent<CoreIdle>()->StartCoroutine(Forever(&ticks));
        EXPECT_TRUE(c.IsRunning());
    }
    Frames(2);
    // The single tick is from the start: the host is gone before a frame runs, and the frames
    // after it must not touch the routine.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
    double at = -1;
    double start = Time::timeAsDouble();
    host->StartCoroutine(ScaledWait(0.1f, &at));
    // 0.07 s falls short of the 0.1 s asked for; the next 0.06 s bring the total to 0.13 s, past
    // it.
    Eng().RunSeconds(0.07);
    EXPECT_LT(at, 0);
    Eng().RunSeconds(0.06);
    // A wait ends in a frame, so it may be late by up to one frame but not early; 1e-6 allows for
    // rounding, as 0.1f is not exactly 0.1.
    EXPECT_GE(at - start, 0.1 - 1e-6);
    EXPECT_LE(at - start, 0.1 + 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, WaitForSecondsPausesAtTimeScaleZeroAndStretchesWithIt) {
    double at = -1;
    Time::SetTimeScale(0);
    host->StartCoroutine(ScaledWait(0.1f, &at));
    Eng().RunSeconds(2);
    EXPECT_LT(at, 0);
    Time::SetTimeScale(0.5f);
    double unscaledStart = Time::unscaledTime();
    // The limit keeps a wait that fails to end from hanging the test.
    ASSERT_TRUE(Eng().RunUntil([&] { return at >= 0; }, 100));
    // At half speed, 0.1 s of scaled time takes 0.2 s of unscaled time. The two seconds spent at
    // scale zero have added nothing to the wait.
    EXPECT_NEAR(Time::unscaledTime() - unscaledStart, 0.2, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, WaitForSecondsZeroStillWaitsAFrame) {
    double at = -1;
    host->StartCoroutine(ScaledWait(0, &at));
    EXPECT_LT(at, 0);
    Frames(1);
    EXPECT_GE(at, 0);
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTimeScale) {
    int frame = -1;
    Time::SetTimeScale(0);
    host->StartCoroutine(RealtimeWait(0.1f, &frame));
    Eng().RunSeconds(0.07);
    EXPECT_EQ(frame, -1);
    Eng().RunSeconds(0.06);
    EXPECT_GT(frame, 0);

    frame = -1;
    host->StartCoroutine(RealtimeWait(1.0f, &frame));
    // Two seconds of real time fall into a single frame, so the one-second wait is over in the
    // very next frame.
    Eng().AddRealTime(2); // one slow frame
    Frames(1);
    EXPECT_EQ(frame, Time::frameCount());
}

TEST_F(RoutineTest, WaitUntilAndWaitWhile) {
    // With ticks off, the journal holds the routines' lines alone while frames go by.
    CoreRecorder::recordTicks = false;
    bool flag = true;
    host->StartCoroutine(Until(&flag));
    EXPECT_THAT(TakeJournal(), ElementsAre("r:until begins@1", "r:until ends@1"))
        << "a true condition does not wait";

    flag = false;
    // With the flag false, Until has to wait, while the While started next finds its condition
    // already false and passes straight through.
    host->StartCoroutine(Until(&flag));
    host->StartCoroutine(While(&flag));
    EXPECT_THAT(TakeJournal(), ElementsAre("r:until begins@1", "r:while ends@1"));
    flag = true;
    // The flag is now true, so the waiting Until ends in frame 2 and this While holds through
    // frames 2 to 4. Clearing the flag lets it go in frame 5.
    host->StartCoroutine(While(&flag));
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:until ends@2"));
    flag = false;
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:while ends@5"));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsCaller) {
    CoreRecorder::recordTicks = false;
    host->StartCoroutine(Outer());
    // The two waits of the inner routine take frames 2 and 3. The third frame shows that nothing
    // more happens once both have ended.
    Frames(3);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("r:outer begins@1", "r:inner begins@1", "r:inner ends@3", "r:outer ends@3"));
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingACoroutineHandle) {
    CoreRecorder::recordTicks = false;
    Coroutine first = host->StartCoroutine(CountFrames(3, "first"));
    host->StartCoroutine(AwaitHandle(first, "waiter"));
    EXPECT_TRUE(first.IsRunning());
    Frames(3);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_THAT(TakeJournal(), ElementsAre("r:first ends@4", "r:waiter resumed@4"));

    host->StartCoroutine(AwaitHandle(first, "late"));
    EXPECT_THAT(TakeJournal(), ElementsAre("r:late resumed@4")) << "an ended routine does not hold anyone";

    // Begins in frame 4, so the child's two frames end in frame 6 and the parent follows in the
    // same frame.
    host->StartCoroutine(AwaitStarted(host));
    Frames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:child ends@6", "r:parent resumed@6"));
}

TEST_F(RoutineTest, AwaitingAStoppedRoutineResumes) {
    CoreRecorder::recordTicks = false;
    Coroutine first = host->StartCoroutine(Seconds(10, "first"));
    host->StartCoroutine(AwaitHandle(first, "waiter"));
    // The waiter must not be left hanging on a routine that will not finish. Its line is stamped
    // "@2", so it resumes in the next frame and not inside the StopCoroutine call.
    host->StopCoroutine(first);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:waiter resumed@2"));
}

TEST_F(RoutineTest, WaitForAnAsyncOperation) {
    CoreRecorder::recordTicks = false;
    auto op = std::make_shared<ManualOperation>();
    host->StartCoroutine(AwaitOperation(op));
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // Completing between frames resumes nobody on the spot. Frames 2 and 3 have passed, so the
    // waiter goes on in frame 4.
    op->Done();
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:operation done@4"));

    host->StartCoroutine(AwaitOperation(op));
    EXPECT_THAT(TakeJournal(), ElementsAre("r:operation done@4")) << "a done operation does not wait";
}

TEST_F(RoutineTest, AWaitThatHeldSomethingLetsItGoAndTheSimpleWaitAfterItHolds) {
    CoreRecorder::recordTicks = false;
    // The use count serves as the probe: 2 is this variable plus the copy captured by the
    // condition, and 1 means the wait has dropped its copy.
    auto flag = std::make_shared<bool>(false);
    auto op = std::make_shared<ManualOperation>();
    Coroutine other = host->StartCoroutine(CountFrames(3, "other"));
    host->StartCoroutine(MixedWaits([flag] { return *flag; }, op, other));
    Frames(1);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(flag.use_count(), 2) << "the condition holds its state while it waits";
    *flag = true;
    Frames(1);
    EXPECT_EQ(flag.use_count(), 1) << "a met condition lets its state go";
    EXPECT_THAT(TakeJournal(), ElementsAre("r:condition met@3"));
    // "other" was started first and counts three frames, so in frame 4 it ends before the mixed
    // routine's turn. Awaiting its handle then finds it over and does not wait.
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:other ends@4", "r:next@4", "r:other ended@4"))
        << "the handle's wait follows the frame's wait at once";
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:seconds@5"));
    // The one still running is the mixed routine, now held by the operation.
    EXPECT_EQ(Eng().Routines().RunningCount(), 1u);
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "the operation is not done";
    EXPECT_EQ(Eng().Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, AnOperationsWaitLetsItGoOnceDoneAndTheFramesWaitAfterItHolds) {
    CoreRecorder::recordTicks = false;
    auto op = std::make_shared<ManualOperation>();
    // The condition is true from the outset and the empty handle stands for no running routine, so
    // neither waits. "next" and "other ended" therefore share frame 2.
    host->StartCoroutine(MixedWaits([] { return true; }, op, Coroutine()));
    EXPECT_THAT(TakeJournal(), ElementsAre("r:condition met@1"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:next@2", "r:other ended@2"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:seconds@3"));
    // One holder is the test's own pointer, the other the wait.
    EXPECT_EQ(op.use_count(), 2) << "the wait holds the operation";
    op->Done();
    Frames(1);
    EXPECT_EQ(op.use_count(), 1) << "a done operation is let go";
    EXPECT_THAT(TakeJournal(), ElementsAre("r:operation@4"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("r:last@5"));
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndStopAll) {
    int a = 0, b = 0, other = 0;
    auto* otherHost = GameObject::Create("Other")->AddComponent<CoreIdle>();
    Coroutine ca = host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    otherHost->StartCoroutine(Forever(&other));
    // By the end "a" has its start and two frames (3), "b" its start and four (5), and "other" its
    // start and six (7).
    Frames(2);
    host->StopCoroutine(ca);
    EXPECT_FALSE(ca.IsRunning());
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(other, 7) << "another host's routines go on";
}

TEST_F(RoutineTest, DiesWithItsHostObject) {
    int ticks = 0;
    Coroutine c = host->StartCoroutine(Forever(&ticks));
    Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(ticks, 1) << "not resumed even in the frame the destroy was asked in";
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(Eng().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsObjectGoesInactiveButNotWhenDisabled) {
    int ticks = 0;
    host->StartCoroutine(Forever(&ticks));
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticks, 3) << "a disabled behaviour keeps its routines";
    // Off and on again with no frame between: going inactive ends the routine by itself, and
    // becoming active does not bring it back.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, RunsOnAnotherComponentAndDiesWithThatHost) {
    // "Caller" starts a routine hosted on "Host": it lives and dies with the host only.
    auto* caller = GameObject::Create("Caller")->AddComponent<CoreIdle>();
    auto* other = GameObject::Create("Host")->AddComponent<CoreIdle>();
    int ticks = 0;
    other->StartCoroutine(Forever(&ticks));
    Destroy(caller->gameObject());
    Frames(2);
    // The start and two frames: destroying the caller's object took nothing from the routine, as
    // "Host" is the one it belongs to.
    EXPECT_EQ(ticks, 3);
    GameObject::Find("Host")->SetActive(false);
    Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    int ticks = 0;
    host->gameObject()->SetActive(false);
    Coroutine c = host->StartCoroutine(Forever(&ticks));
    EXPECT_FALSE(c.IsRunning());
    // 0 and not 1: the body is not even begun, although a routine otherwise runs at once up to its
    // first wait.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'H' is inactive"), 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    int ticks = 0;
    Coroutine bad = host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(&ticks));
    Frames(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(log_.Count(LogLevel::Error, "boom"), 1);
    // The start and two frames: the throw in frame 2 did not keep the routine started after it
    // from resuming in the same pass.
    EXPECT_EQ(ticks, 3);
}

} // namespace
