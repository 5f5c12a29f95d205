// Delayed calls by name: Invoke, InvokeRepeating, CancelInvoke, IsInvoking.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace coretest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives delayed and repeating calls by name through one receiver component, which adds the name
// of each call it gets to `got`. A test requests calls, runs the engine for a number of seconds or
// frames, then compares `got` with what should have come due. SetUp builds the base fixture first,
// because the "Caller" object needs its engine. Pending calls are checked from two sides:
// IsInvoking asks the component, while PendingCount asks the engine's queue and still works once
// the component is gone.
class InvokeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        r = GameObject::Create("Caller")->AddComponent<CoreReceiver>();
    }
    long Count(const char* what) const { return std::count(r->got.begin(), r->got.end(), what); }
    CoreReceiver* r = nullptr;
};

TEST_F(InvokeTest, FiresOnceTheDelayHasPassed) {
    // The first run stops at 0.2 s, short of the 0.25 s delay, and the second carries on to 0.3 s,
    // so the call falls inside it.
    r->Invoke("Ping", 0.25f);
    Eng().RunSeconds(0.2);
    EXPECT_THAT(r->got, IsEmpty());
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Eng().RunSeconds(0.1);
    EXPECT_THAT(r->got, ElementsAre("Ping"));
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // A further second shows that the fired entry left the queue: a one-shot call still held there
    // would raise the count to 2.
    Eng().RunSeconds(1);
    EXPECT_EQ(Count("Ping"), 1);
}

TEST_F(InvokeTest, DueCallsRunInDueOrderAndSameNameCallsAllFire) {
    // All due within the first frame (1/60 s).
    r->Invoke("Alpha", 0.012f);
    // Requested as Alpha 12 ms, Beta 4 ms, Ping 8 ms twice, and expected by due time: 4, 8, 8, 12.
    // The second Ping is an entry of its own and does not replace the first.
    r->Invoke("Beta", 0.004f);
    r->Invoke("Ping", 0.008f);
    r->Invoke("Ping", 0.008f);
    Frames(1);
    EXPECT_THAT(r->got, ElementsAre("Beta", "Ping", "Ping", "Alpha"));
}

TEST_F(InvokeTest, CancelByNameLeavesTheOthers) {
    r->Invoke("Ping", 0.1f);
    r->Invoke("Ping", 0.2f);
    r->Invoke("Alpha", 0.1f);
    // One cancel removes both Ping entries, due at 0.1 and 0.2 s, and leaves Alpha although it
    // shares the 0.1 s due time.
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Alpha"));
    EXPECT_TRUE(r->IsInvoking());
    Eng().RunSeconds(0.5);
    EXPECT_THAT(r->got, ElementsAre("Alpha"));
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(InvokeTest, CancelAllStopsEveryPendingCall) {
    r->Invoke("Ping", 0.1f);
    r->InvokeRepeating("Alpha", 0.1f, 0.1f);
    // Without a name the cancel takes one-shot and repeating calls alike.
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    Eng().RunSeconds(0.5);
    EXPECT_THAT(r->got, IsEmpty());
}

// The calls still pending after others fired, were cancelled by name or were cancelled twice.
TEST_F(InvokeTest, CancelAllReachesWhatIsLeftAfterOtherCallsEnded) {
    r->Invoke("Ping", 0.01f);
    r->Invoke("Beta", 0.3f);
    r->Invoke("Beta", 0.3f);
    r->InvokeRepeating("Alpha", 0.02f, 0.02f);
    r->CancelInvoke("Beta");
    // The second cancel finds no Beta left and must leave the remaining entries as they were.
    r->CancelInvoke("Beta");
    Eng().RunSeconds(0.05);
    EXPECT_EQ(Count("Ping"), 1);
    EXPECT_GE(Count("Alpha"), 1);
    // Ping has fired and both Betas were cancelled, so the repeating Alpha is what this cancel
    // still has to reach.
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    r->got.clear();
    Eng().RunSeconds(0.5);
    EXPECT_THAT(r->got, IsEmpty());
    // A call asked for after the cancel is pending again and goes with its object.
    r->Invoke("Ping", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // Ping is due in 0.1 s and the run lasts 0.2 s, so a call that outlived its object would have
    // come due here.
    Destroy(r->gameObject());
    Eng().RunSeconds(0.2);
    EXPECT_EQ(Eng().Invokes().PendingCount(), 0u);
}

TEST_F(InvokeTest, RepeatsEveryPeriodUntilCancelled) {
    r->InvokeRepeating("Ping", 0.1f, 0.2f);
    Eng().RunSeconds(0.95); // at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(Count("Ping"), 5);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->Invoke("CancelPing", 0.1f); // at 1.05 s, before the call due at 1.1 s
    Eng().RunSeconds(1);
    // The repeat would have come at 1.1, 1.3, 1.5, 1.7 and 1.9 s within this run; the count stays
    // at 5 because the cancel ran at 1.05 s.
    EXPECT_EQ(Count("Ping"), 5);
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(InvokeTest, ACallCancelsAnotherDueAtTheSameTime) {
    // The order of these two requests matters: with equal due times the earlier request runs
    // first, so the cancel removes Ping while Ping is already due.
    r->InvokeRepeating("CancelPing", 0.05f, 0.05f);
    r->InvokeRepeating("Ping", 0.05f, 0.05f);
    Eng().RunSeconds(0.5);
    EXPECT_EQ(Count("Ping"), 0) << "the cancel is due first and was requested first";
    // Ten calls fit into 0.5 s at 0.05 s each; the last is due right at the end, so nine are
    // enough.
    EXPECT_GE(Count("CancelPing"), 9);
}

TEST_F(InvokeTest, PausedAtTimeScaleZero) {
    r->Invoke("Ping", 0.1f);
    r->InvokeRepeating("Alpha", 0.05f, 0.05f);
    // The delays count scaled time, so the 2 s run below brings neither call closer.
    Time::SetTimeScale(0);
    Eng().RunSeconds(2);
    EXPECT_THAT(r->got, IsEmpty());
    Time::SetTimeScale(1);
    // Counted from the resume, 0.11 s covers Ping at 0.1 and Alpha at 0.05 and 0.1, but not
    // Alpha's third call at 0.15.
    Eng().RunSeconds(0.11);
    EXPECT_EQ(Count("Ping"), 1);
    EXPECT_EQ(Count("Alpha"), 2);
}

TEST_F(InvokeTest, HalfTimeScaleDoublesTheWait) {
    Time::SetTimeScale(0.5f);
    r->Invoke("Ping", 0.1f);
    // At half scale 0.18 s of running is 0.09 s of game time, short of 0.1; the next 0.04 s brings
    // it to 0.11.
    Eng().RunSeconds(0.18);
    EXPECT_THAT(r->got, IsEmpty());
    Eng().RunSeconds(0.04);
    EXPECT_THAT(r->got, ElementsAre("Ping"));
}

TEST_F(InvokeTest, DroppedWhenTheObjectIsDestroyed) {
    // `r` points at a freed component after the run, so the check goes through a Ref taken
    // beforehand.
    Ref<CoreReceiver> ref(r);
    r->Invoke("Ping", 0.1f);
    r->InvokeRepeating("Alpha", 0.0f, 0.05f);
    Destroy(r->gameObject());
    Eng().RunSeconds(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Eng().Invokes().PendingCount(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(InvokeTest, DroppedWhenOnlyTheComponentIsDestroyed) {
    // Both receivers sit on one object and wait for the same name, so a queue that dropped calls
    // by object or by name would lose the second one too.
    auto* other = r->gameObject()->AddComponent<CoreReceiver>();
    r->Invoke("Ping", 0.1f);
    other->Invoke("Ping", 0.1f);
    Destroy(r);
    Eng().RunSeconds(0.2);
    EXPECT_THAT(other->got, ElementsAre("Ping"));
    EXPECT_EQ(Eng().Invokes().PendingCount(), 0u);
}

TEST_F(InvokeTest, StillFiresOnADisabledComponent) {
    r->Invoke("Ping", 0.05f);
    // Disabling holds back per-frame calls but not a pending Invoke.
    r->SetEnabled(false);
    Eng().RunSeconds(0.1);
    EXPECT_THAT(r->got, ElementsAre("Ping"));
}

TEST_F(InvokeTest, AnUnknownMethodIsReportedAtTheCallAndNotQueued) {
    r->Invoke("NoSuchMethod", 5.0f);
    r->InvokeRepeating("NoSuchRepeat", 5.0f, 1.0f);
    // No frame has run yet, so the error must come from the request itself and not from the due
    // time 5 s later.
    EXPECT_EQ(log_.Count(LogLevel::Error, "CoreReceiver.NoSuchMethod couldn't be called. (object 'Caller')"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "CoreReceiver.NoSuchRepeat couldn't be called. (object 'Caller')"), 1);
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_EQ(Eng().Invokes().PendingCount(), 0u);
    // Seven seconds pass both due times; the error count staying at 2 shows that nothing was tried
    // again.
    Eng().RunSeconds(7);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(InvokeTest, AMethodWithAParameterCannotBeInvoked) {
    // The name exists on the receiver but the method wants an argument, so the request ends in one
    // error and no call.
    r->Invoke("TakeInt", 0.0f);
    Frames(1);
    EXPECT_THAT(r->got, IsEmpty());
    EXPECT_EQ(log_.Count(LogLevel::Error, "TakeInt"), 1);
}

} // namespace
