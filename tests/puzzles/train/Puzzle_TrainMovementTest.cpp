// The train's side of a magnet visit: the first use ever is saved under its own key and narrated
// once, also across a reload.

#include "puzzles/train/Puzzle_TrainMovement.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace brisal::test {
namespace {

class Puzzle_TrainMovementTest : public EngineTest {
protected:
    Puzzle_TrainMovement* Train() {
        auto* train = engine::GameObject::Create("Train")->AddComponent<Puzzle_TrainMovement>();
        train->FirstTimeNarration = std::make_shared<AudioFileObjectClass>();
        train->FirstTimeNarration->AudioClip = engine::AudioClip::Create("FirstTime", 2.0);
        Frames(1);
        return train;
    }
    int Narrated() const {
        return log_.Count(engine::LogLevel::Error, "[Puzzle_TrainMovement] no AudioManager");
    }
};

TEST_F(Puzzle_TrainMovementTest, TheFirstUseEverIsSavedAndNarratedOnce) {
    Puzzle_TrainMovement* train = Train();
    EXPECT_FALSE(train->firstNarrationDone);
    train->OnActivateMagnetMachine();
    EXPECT_TRUE(train->firstNarrationDone);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(train)));
    const int narrated = Narrated(); // without a sound manager each attempt is reported
    EXPECT_GT(narrated, 0);
    train->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), narrated);

    engine::DestroyImmediate(train->gameObject());
    Puzzle_TrainMovement* reloaded = Train();
    EXPECT_TRUE(reloaded->firstNarrationDone);
    reloaded->OnActivateMagnetMachine();
    EXPECT_EQ(Narrated(), narrated);
}

} // namespace
} // namespace brisal::test
