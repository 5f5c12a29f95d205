// The train's side of a magnet visit: the first use ever is saved under its own key and narrated
// once, also across a reload.

#include "puzzles/train/Puzzle_TrainMovement.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace brisal::test {
namespace {

class Puzzle_TrainMovementTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sound manager with the narration's source, as the persistent root carries them.
        engine::GameObject* audio = engine::GameObject::Create("Audio");
        auto* voice = audio->AddComponent<engine::AudioSource>();
        voice->playOnAwake = false;
        audio->AddComponent<AudioManager>()->NarrationSource = voice;
    }
    Puzzle_TrainMovement* Train() {
        auto* train = engine::GameObject::Create("Train")->AddComponent<Puzzle_TrainMovement>();
        train->FirstTimeNarration = std::make_shared<AudioFileObjectClass>();
        train->FirstTimeNarration->AudioClip = engine::AudioClip::Create("FirstTime", 2.0);
        Frames(1);
        return train;
    }
    int Narrated() const {
        return log_.Count(engine::LogLevel::Info, "[AudioManager] OnStartNarration FirstTime");
    }
};

TEST_F(Puzzle_TrainMovementTest, TheFirstUseEverIsSavedAndNarratedOnce) {
    Puzzle_TrainMovement* train = Train();
    EXPECT_FALSE(train->firstNarrationDone);
    train->OnActivateMagnetMachine();
    EXPECT_TRUE(train->firstNarrationDone);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(train)));
    EXPECT_EQ(Narrated(), 1);
    EXPECT_EQ(AudioManager::Instance->currentAudioClip, train->FirstTimeNarration->AudioClip);
    train->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), 1);

    engine::DestroyImmediate(train->gameObject());
    Puzzle_TrainMovement* reloaded = Train();
    EXPECT_TRUE(reloaded->firstNarrationDone);
    reloaded->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
