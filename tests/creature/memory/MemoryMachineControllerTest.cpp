// The regions' memory machine: the upload ends on the first frame past the narration, the memory is
// granted once across reloads, a collected machine pulses from its first frame, and a machine
// without a narration lets the player go at once.

#include "tests/creature/memory/MemoryFixture.h"
#include "tests/support/LogLines.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace brisal::test {
namespace {

using MemoryMachineTest = MemoryTest;

TEST_F(MemoryMachineTest, TheUploadEndsOnTheFirstFramePastTheNarrationWithTheArmsTypingUntilThen) {
    // A narration exactly 60 frames long, summed the way the machine sums its frames.
    float length = 0.0f;
    for (int i = 0; i < 60; ++i)
        length += engine::Time::deltaTime();
    MemoryMachineController* machine = BuildMachine(length);
    machine->MaxTypeDelay = 0.0f; // a stroke every frame
    Frames(1);
    EXPECT_EQ(Lines("[MemoryMachineController] MemoryMachine Idle"), 1);

    machine->OnActivateMemoryMachine();
    EXPECT_EQ(Lines("[MemoryMachineController] MemoryMachine Active"), 1);
    Frames(60);
    EXPECT_EQ(machine->currentUploadTime, length);
    EXPECT_TRUE(machine->machineActive) << "equal to the narration is not past it";
    EXPECT_FALSE(machine->isComplete);
    for (engine::Animator* arm : machine->Arms) {
        EXPECT_TRUE(arm->GetBool("Type")) << arm->name() << " typed";
        EXPECT_FALSE(arm->GetBool("Done"));
    }
    EXPECT_TRUE(machine->Light1->enabled());
    EXPECT_GT(machine->thisSource->volume, 0.4f) << "the running sound fades in";

    Frames(1);
    EXPECT_FALSE(machine->machineActive);
    EXPECT_TRUE(machine->isComplete);
    EXPECT_EQ(Lines("[MemoryMachineController] MemoryMachine Completed"), 1);
    for (engine::Animator* arm : machine->Arms)
        EXPECT_TRUE(arm->GetBool("Done")) << arm->name();
    EXPECT_FALSE(machine->ThisCollider->enabled()) << "out of Rovuza's reach";
}

TEST_F(MemoryMachineTest, TheMemoryIsGrantedOnceAcrossReloadsAndACollectedMachinePulsesFromItsFirstFrame) {
    MemoryMachineController* machine = BuildMachine(3.0);
    Frames(1);
    const std::string key = UniqueID::GetUniqueString(machine);
    ui_->OnToggleMemoryMachine(machine);
    Seconds(2.1f);
    EXPECT_TRUE(machine->machineActive);
    Seconds(3.1f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[UIManager] Exit MemoryMachine"), 1);
    EXPECT_EQ(ui_->CurrentMemoryMachine.Get(), nullptr);
    EXPECT_TRUE(Serializer::OnLoadBool(key));
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundMeadows"), 1);

    // The region loads again: the machine starts collected, with no reward and no leave.
    engine::DestroyImmediate(machine->gameObject());
    machine = BuildMachine(3.0);
    ASSERT_EQ(UniqueID::GetUniqueString(machine), key);
    Frames(1);
    EXPECT_EQ(Lines("[MemoryMachineController] MemoryMachine AlreadyCompleted"), 1);
    EXPECT_TRUE(machine->isComplete);
    EXPECT_FALSE(machine->ThisCollider->enabled());
    for (engine::Animator* arm : machine->Arms)
        EXPECT_TRUE(arm->GetBool("Done")) << arm->name();
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundMeadows"), 1);
    EXPECT_EQ(feedback_->memoriesFoundMeadows, 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[UIManager] Exit MemoryMachine"), 1);

    // The glow and the lamp follow the 6 s ping-pong of the game time: up, then white and bright.
    const auto glow = machine->LightReward1->GetComponent<engine::Renderer>()->material();
    const engine::Name emission("_EmissionColor");
    const float pulse = engine::Mathf::PingPong(engine::Time::time(), 3.0f);
    EXPECT_NEAR(machine->Light1->intensity, 4.0f * pulse, 1e-4f);
    EXPECT_NEAR(glow->GetColor(emission).r, std::min(pulse, 1.0f), 1e-4f);
    Seconds(2.0f);
    EXPECT_GT(machine->Light1->intensity, 4.0f);
    EXPECT_EQ(glow->GetColor(emission), engine::Color::White);
    for (engine::Animator* arm : machine->Arms)
        EXPECT_FALSE(arm->enabled()) << "the arms rest a second after the first frame";
}

TEST_F(MemoryMachineTest, WithoutANarrationOrArmsTheMachineEndsAtTheNextFrameAndSaysSoOnce) {
    struct Case {
        const char* what;
        bool asset;
    };
    for (const Case c : {Case{"no asset", false}, Case{"no clip", true}}) {
        SCOPED_TRACE(c.what);
        MemoryMachineController* machine = BuildMachine(3.0);
        machine->AudioObject = c.asset ? std::make_shared<AudioFileObjectClass>() : nullptr;
        machine->Arms.clear();
        machine->MaxTypeDelay = 0.0f;
        Frames(1);
        const int before = Errors(log_, {"MemoryMachine", "AudioObject"});
        machine->OnActivateMemoryMachine();
        Frames(1);
        EXPECT_TRUE(machine->isComplete);
        EXPECT_FALSE(machine->machineActive);
        Frames(5);
        EXPECT_EQ(Errors(log_, {"MemoryMachine", "AudioObject"}) - before, 1);
        Serializer::OnSave(UniqueID::GetUniqueString(machine), false); // the next case starts afresh
        engine::DestroyImmediate(machine->gameObject());
    }
}

} // namespace
} // namespace brisal::test
