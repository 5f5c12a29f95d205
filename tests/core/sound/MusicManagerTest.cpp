// The layered music: the request rules between layers, the base-pair switching, the volumes of
// the audible layer, narration ducking, the region loading and the fade-out.

#include "characters/camera/CameraController.h"
#include "core/options/AudioOptions.h"
#include "core/save/SerializerAPI.h"
#include "core/sound/CinematicMusicTrigger.h"
#include "core/sound/SwitchMusic.h"
#include "tests/core/sound/SoundFixture.h"

#include "tests/support/TempFolder.h"

#include "engine/math/Random.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace brisal::test {
namespace {

// Exercises the layered music by sending requests to the music manager and watching which set of
// sources is current, which flags are raised and how loud each of the six layers becomes. A
// request changes the current set at once, while volumes follow over many frames, so tests of the
// rules check immediately and tests of loudness wait. Layer volumes and playback need a loaded
// region: such tests register its clips first and then call LoadMusic. The option tests build on
// this fixture and add the audio page with a temporary settings folder.
class MusicManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Frames(1); // Start: the base pair is current and the sources are collected
    }
    /// "pair" for the base pair, else the name of the single current layer.
    std::string CurrentSet() const {
        // The pair is tested first because it is the one set with more than one source.
        if (music_->IsBasePairCurrent())
            return "pair";
        if (music_->CurrentMusicSources.size() == 1 && music_->CurrentMusicSources[0])
            return music_->CurrentMusicSources[0]->gameObject()->name();
        // Matches no expected name, so an empty, null or mixed set shows up as a failed
        // comparison.
        return "?";
    }
    /// Loads the current region's music and runs until it plays.
    void LoadMusic() {
        music_->OnLoadNewLevelMusic();
        Frames(1); // the routine starts by waiting a frame, then clears IsLoaded
        // Gives up after 600 frames, ten seconds of game time, so a load that does not finish
        // fails the test instead of hanging it.
        for (int i = 0; i < 600 && !music_->IsLoaded; ++i)
            Frames(1);
        ASSERT_TRUE(music_->IsLoaded);
    }
};

// The requests run one after another without a frame between them. The expected set and flags
// describe the state after the last one.
struct LayerCase {
    const char* name;
    std::function<void(MusicManager&)> requests;
    const char* current;
    // interaction, awesome, mystic, action
    std::array<bool, 4> flags;
};

TEST_F(MusicManagerTest, RequestsMoveTheCurrentSetByTheLayerRules) {
    const std::vector<LayerCase> cases = {
        {"interaction from the base pair",
         [](MusicManager& m) { m.OnInteractionMusic(true); },
         "Interaction",
         {true, false, false, false}},
        {"mystic from the base pair",
         [](MusicManager& m) { m.OnMysticMusic(true); },
         "Mystic",
         {false, false, true, false}},
        {"action over awesome",
         [](MusicManager& m) {
             // Taking over clears the flag of the layer that was playing, so only action is left.
             m.OnAwesomeMusic(true, false);
             m.OnActionMusic(true, 0);
         },
         "Action",
         {false, false, false, true}},
        {"action over interaction and mystic",
         [](MusicManager& m) {
             m.OnInteractionMusic(true);
             m.OnActionMusic(true, 0);
         },
         "Action",
         {false, false, false, true}},
        {"an ability during action leaves action, awesome stays clear",
         [](MusicManager& m) {
             // Action outranks awesome. The refused request must not raise its flag either, or
             // awesome would count as playing while action is heard.
             m.OnActionMusic(true, 0);
             m.OnAwesomeMusic(true, true);
         },
         "Action",
         {false, false, false, true}},
        {"awesome takes over from interaction",
         [](MusicManager& m) {
             // Awesome is the exception to the clearing: the interaction flag stays raised
             // underneath it, since the interaction itself is still going on.
             m.OnInteractionMusic(true);
             m.OnAwesomeMusic(true, false);
         },
         "Awesome",
         {true, true, false, false}},
        {"interaction ending under awesome keeps awesome",
         [](MusicManager& m) {
             // The stop lowers the interaction flag but must not bring back the base pair, because
             // the layer being heard is awesome.
             m.OnInteractionMusic(true);
             m.OnAwesomeMusic(true, false);
             m.OnInteractionMusic(false);
         },
         "Awesome",
         {false, true, false, false}},
        {"interaction while awesome plays does nothing",
         [](MusicManager& m) {
             m.OnAwesomeMusic(true, false);
             m.OnInteractionMusic(true);
         },
         "Awesome",
         {false, true, false, false}},
        {"mystic while interaction plays does nothing",
         [](MusicManager& m) {
             m.OnInteractionMusic(true);
             m.OnMysticMusic(true);
         },
         "Interaction",
         {true, false, false, false}},
        {"interaction after awesome ended",
         [](MusicManager& m) {
             // Once awesome has been stopped its flag no longer blocks the lower layers, so the
             // same request that was refused above is accepted.
             m.OnAwesomeMusic(true, false);
             m.OnAwesomeMusic(false, false);
             m.OnInteractionMusic(true);
         },
         "Interaction",
         {true, false, false, false}},
        {"action off returns to the base pair",
         [](MusicManager& m) {
             m.OnActionMusic(true, 0);
             m.OnActionMusic(false, 0);
         },
         "pair",
         {false, false, false, false}},
        {"mystic off returns to the base pair",
         [](MusicManager& m) {
             m.OnMysticMusic(true);
             m.OnMysticMusic(false);
         },
         "pair",
         {false, false, false, false}},
        {"a stop of a layer that is not playing changes nothing",
         [](MusicManager& m) {
             // Each stop looks at its own layer's flag first. Without that, any of these three
             // would throw the interaction music back to the base pair.
             m.OnInteractionMusic(true);
             m.OnActionMusic(false, 0);
             m.OnAwesomeMusic(false, false);
             m.OnMysticMusic(false);
         },
         "Interaction",
         {true, false, false, false}},
        {"OnNormal clears the flags but keeps the set, so interaction may take over",
         [](MusicManager& m) {
             // The action layer is still the current set after OnNormal, but nothing marks it as
             // playing any more, so a request it would have blocked goes through.
             m.OnActionMusic(true, 0);
             m.OnNormal();
             m.OnInteractionMusic(true);
         },
         "Interaction",
         {true, false, false, false}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls are needed between cases: OnNormal lowers the flags but leaves the current
        // set, and the second call puts the base pair back.
        music_->OnNormal();
        music_->SetupDefaultBaseMusic();
        c.requests(*music_);
        EXPECT_EQ(CurrentSet(), c.current);
        EXPECT_EQ((std::array<bool, 4>{music_->playingInteraction, music_->playingAwesome,
                                       music_->playingMystic, music_->playingAction}),
                  c.flags);
    }
}

TEST_F(MusicManagerTest, AutoStopsRunOnTheirDelayedCalls) {
    // Two bursts 2 s apart: the first call's stop ends the layer 1 s after the second call.
    music_->OnAwesomeMusic(true, true);
    Seconds(2);
    music_->OnAwesomeMusic(true, true);
    EXPECT_EQ(CurrentSet(), "Awesome");
    // 2.9 s after the first call, then 3.1 s: either side of its stop at 3 s. The second call does
    // not push that stop back to 5 s.
    Seconds(0.9f);
    EXPECT_EQ(CurrentSet(), "Awesome");
    Seconds(0.2f);
    EXPECT_EQ(CurrentSet(), "pair");
    EXPECT_FALSE(music_->playingAwesome);

    // For action the caller gives the time. The checks fall at 1.4 and 1.6 s, around the requested
    // 1.5 s.
    music_->OnActionMusic(true, 1.5f);
    Seconds(1.4f);
    EXPECT_EQ(CurrentSet(), "Action");
    Seconds(0.2f);
    EXPECT_EQ(CurrentSet(), "pair");
}

TEST_F(MusicManagerTest, BaseSwitchesDrawChannelOffsetAndTimeFromTheSeededRandom) {
    constexpr int kSeed = 1234;
    hub_->SetEnabled(false); // its idle narration would draw from the same generator
    engine::Random::InitState(kSeed);
    // A second generator with the same seed predicts the manager's draws, as long as nothing else
    // uses the shared one.
    engine::Random mirror(kSeed);
    music_->switchTime = 0; // due at the next frame
    std::set<int> channels;
    for (int turn = 0; turn < 12; ++turn) {
        SCOPED_TRACE(turn);
        // Kept before the loop, because the switch replaces switchTime with a newly drawn value.
        const float previousTime = music_->switchTime;
        // Runs until the timer restarts: nothing is drawn before switchTimer reaches switchTime.
        int frames = 0;
        // The limit of 1800 frames is 30 s, longer than the longest possible switch time of 24 s,
        // so it ends the loop only if the timer fails to restart.
        do {
            Frames(1);
            ++frames;
        } while (music_->switchTimer != 0.0f && frames < 60 * 30);
        // The first turn is left out because its time was forced to 0 above and not drawn.
        if (turn > 0) {
            EXPECT_NEAR(frames, previousTime * 60.0f, 1.0f) << "switched after switchTime";
        }
        // These three lines follow the manager's order of drawing: offset, time, channel. The
        // integer ranges leave out their upper end, so the time is 5 to 24 s and the channel 0 or
        // 1.
        const float offset = mirror.Range(0.75f, 1.1f);
        const float time = static_cast<float>(mirror.Range(5, 25));
        const int channel = mirror.Range(0, 2);
        ASSERT_FLOAT_EQ(music_->musicOffset, offset);
        ASSERT_FLOAT_EQ(music_->switchTime, time);
        ASSERT_EQ(music_->musicChannel, channel);
        channels.insert(channel);
    }
    EXPECT_EQ(channels, (std::set<int>{0, 1})) << "both base tracks are chosen over twelve switches";
}

TEST_F(MusicManagerTest, AudibleLayerApproachesItsTargetAndTheOthersFallSilent) {
    AddRegionMusic("Meadows");
    LoadMusic();
    struct Case {
        const char* name;
        std::function<void()> request;
        // Index into layers_, which runs base, alternative, mystic, interaction, awesome, action.
        size_t audible;
        // What the layer settles at, relative to the common target. With an offset of 1 the target
        // is 0.4, so interaction reaches 0.4 while action and awesome reach 0.48.
        float factor;
    };
    const std::vector<Case> cases = {
        // "Interaction" contains "action" but not "Action": it is a normal layer at the plain target.
        {"interaction", [&] { music_->OnInteractionMusic(true); }, 3, 1.0f},
        {"action", [&] { music_->OnActionMusic(true, 0); }, 5, 1.2f},
        {"awesome", [&] { music_->OnAwesomeMusic(true, false); }, 4, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lowers the flags and takes the previous case's layer out of the current set, so the
        // request is not refused and the old layer has to fade.
        music_->OnNormal();
        music_->SetupSingleMusic(nullptr);
        c.request();
        music_->switchTime = 1e9f; // keep the offset fixed
        // The glide closes in gradually, so it gets 40 s to come within 0.002 of its end. This
        // also shows that action requested with a time of 0 does not stop by itself.
        Seconds(40);
        const float target = music_->_currentVolume;
        EXPECT_NEAR(target, music_->musicOffset * 0.4f, 1e-4f) << "music option 1 without an options page";
        for (size_t i = 0; i < layers_.size(); ++i)
            EXPECT_NEAR(layers_[i]->volume, i == c.audible ? target * c.factor : 0.0f, 2e-3f) << kLayers[i];
    }
}

TEST_F(MusicManagerTest, NarrationHalvesTheTargetForTheClipsLength) {
    AddRegionMusic("Meadows");
    LoadMusic();
    // Worked out before the narration starts, so that the half level can be compared with it a
    // frame later.
    const float full = music_->musicOffset * music_->musicVolume;
    auto voice = engine::AudioClip::Create("Voice", 2.0);
    audio_->OnStartNarration(voice);
    Frames(1);
    EXPECT_TRUE(music_->isLowVolume);
    EXPECT_NEAR(music_->_currentVolume, full * 0.5f, 1e-4f);

    // Narration B during A: the lowering now ends after B's length.
    Seconds(1.5f);
    // A would have ended the lowering at 2.0 s. B starts at about 1.5 s and lasts 1 s, so the
    // checks at about 2.4 and 2.6 s lie around its end at 2.5 s.
    audio_->OnStartNarration(engine::AudioClip::Create("Voice B", 1.0));
    Seconds(0.9f);
    EXPECT_TRUE(music_->isLowVolume);
    Seconds(0.2f);
    EXPECT_FALSE(music_->isLowVolume);
    // Computed anew and not taken from the earlier value, because a base switch may have drawn
    // another offset in the meantime.
    EXPECT_NEAR(music_->_currentVolume, music_->musicOffset * music_->musicVolume, 1e-4f);

    // A stop gives the full level back at once.
    audio_->OnStartNarration(voice);
    Frames(2);
    // The flag is checked without a frame in between, so the stop itself has to clear it.
    audio_->OnStopNarration();
    EXPECT_FALSE(music_->isLowVolume);
    EXPECT_FALSE(narration_->isPlaying());
    // Longer than the 2 s voice, so a routine left running would have had time to act.
    Seconds(3);
    EXPECT_FALSE(music_->isLowVolume) << "the stopped ducking routine must not set the flag again";
}

TEST_F(MusicManagerTest, LoadingReadsTheSixClipsOneAtATimeThenPlaysThemInStep) {
    AddRegionMusic("Meadows");
    // A value that can be recognised later: loading drops the volume to 0 and has to give back
    // this 0.4, not a default.
    music_->musicVolume = 0.4f;
    music_->OnLoadNewLevelMusic();
    Frames(1);
    EXPECT_FALSE(music_->IsLoaded);
    EXPECT_EQ(music_->musicVolume, 0.0f);
    for (int i = 0; i < 600 && !music_->IsLoaded; ++i)
        Frames(1);
    ASSERT_TRUE(music_->IsLoaded);

    std::vector<std::string> loading;
    // Cuts each loading message down to its path, leaving the order of the requests to compare.
    for (const auto& line : log_.Lines())
        if (line.text.find("[MusicManager] Loading ") != std::string::npos)
            loading.push_back(line.text.substr(line.text.find("Music/")));
    EXPECT_EQ(loading, (std::vector<std::string>{"Music/Meadows/Base", "Music/Meadows/BaseAlternative",
                                                 "Music/Meadows/Mystic", "Music/Meadows/Interaction",
                                                 "Music/Meadows/Awesome", "Music/Meadows/Action"}));
    EXPECT_EQ(music_->currentLoaded, "Meadows");
    EXPECT_FLOAT_EQ(music_->musicVolume, 0.4f);
    EXPECT_TRUE(music_->IsBasePairCurrent());
    for (size_t i = 0; i < layers_.size(); ++i) {
        SCOPED_TRACE(kLayers[i]);
        ASSERT_TRUE(layers_[i]->clip);
        EXPECT_EQ(layers_[i]->clip->name(), kLayers[i]);
        EXPECT_TRUE(layers_[i]->isPlaying());
        EXPECT_FLOAT_EQ(layers_[i]->time(), layers_[0]->time()) << "the layers run in step";
    }
}

TEST_F(MusicManagerTest, EachLoadWaitsForTheRequestBeforeTheNext) {
    // Each asynchronous request completes at the end of its frame; one at a time means at least one
    // frame per clip, so six clips take at least six frames before the fade and the start.
    AddRegionMusic("Meadows");
    music_->OnLoadNewLevelMusic();
    int frames = 0;
    while (!music_->IsLoaded && frames < 600) {
        Frames(1);
        ++frames;
    }
    // One frame of waiting at the start, six for the clips and one for the start of playback: at
    // least eight.
    EXPECT_GE(frames, 1 + 6 + 1);
}

TEST_F(MusicManagerTest, TheNewestLoadRequestWins) {
    // The main menu and the level loader can ask within a frame of each other.
    AddRegionMusic("Meadows");
    // This request is replaced before a frame has run. LoadMusic then asks again and waits for the
    // second routine.
    music_->OnLoadNewLevelMusic();
    LoadMusic();
    // A count of one shows that the first routine was stopped; had both gone on, each clip would
    // be read and the start announced twice.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[MusicManager] Loading Music/Meadows/Mystic"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[MusicManager] Meadows music playing"), 1);
    for (auto* layer : layers_)
        EXPECT_TRUE(layer->isPlaying());
}

TEST_F(MusicManagerTest, ReloadOfTheSameRegionRestartsWithoutLoadingAndANewRegionFreesTheOld) {
    AddRegionMusic("Meadows");
    AddRegionMusic("PinkHills");
    LoadMusic();
    // Holding the clip here keeps it alive after the manager lets go, so that its load state can
    // still be read at the end.
    auto meadowsBase = layers_[0]->clip;
    Seconds(3);
    const float before = layers_[0]->time();
    // Makes the restart visible: the time has to fall from above 2 s to below 0.1 s.
    ASSERT_GT(before, 2.0f);

    // Removes the messages of the first load, which would otherwise be found by the check for a
    // second reading.
    log_.Clear();
    LoadMusic();
    EXPECT_FALSE(log_.Contains("[MusicManager] Loading")) << "the loaded region is not read again";
    EXPECT_EQ(layers_[0]->clip, meadowsBase);
    EXPECT_LT(layers_[0]->time(), 0.1f) << "the six layers restart from their beginning";

    // The region to load follows from the progression state, so changing it is enough to make the
    // next load pick other clips.
    game_->CurrentProgressionState = ProgressionState::PinkHills;
    LoadMusic();
    EXPECT_EQ(music_->currentLoaded, "PinkHills");
    EXPECT_EQ(meadowsBase->loadState(), engine::AudioDataLoadState::Unloaded) << "the old clips are freed";
    EXPECT_EQ(layers_[0]->clip, engine::Assets::Load<engine::AudioClip>("Music/PinkHills/Base"));
}

TEST_F(MusicManagerTest, MissingClipsLeaveTheirSlotsEmptyWithoutALog) {
    // The demo data has no music for the credits state.
    AddClip("Music/Credits/Base", 60);
    game_->CurrentProgressionState = ProgressionState::Credits;
    LoadMusic();
    EXPECT_TRUE(layers_[0]->clip);
    for (size_t i = 1; i < layers_.size(); ++i)
        EXPECT_FALSE(layers_[i]->clip) << kLayers[i];
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(MusicManagerTest, CreditsFadeOutUnloadsAndLeavesIsLoadedSetForAWaitingLoader) {
    AddRegionMusic("Meadows");
    LoadMusic();
    // Gives the base pair time to become audible, so that the fade has something to lower.
    Seconds(10);
    ASSERT_GT(layers_[0]->volume + layers_[1]->volume, 0.0f);
    // Kept so that the clip can be asked for its state after the layers have dropped it.
    auto base = layers_[0]->clip;
    music_->OnCreditsUnloadMusic();
    Seconds(10);
    // A loader that waits for this flag would hang if the unloading left it cleared.
    EXPECT_TRUE(music_->IsLoaded);
    EXPECT_FLOAT_EQ(music_->fadeAudioSpeed, 2.0f);
    for (auto* layer : layers_) {
        EXPECT_EQ(layer->volume, 0.0f);
        EXPECT_FALSE(layer->isPlaying());
    }
    EXPECT_EQ(base->loadState(), engine::AudioDataLoadState::Unloaded);

    // The slots were emptied, so the same region reads its clips again rather than playing nothing.
    LoadMusic();
    ASSERT_TRUE(layers_[0]->clip);
    EXPECT_TRUE(layers_[0]->isPlaying());
}

TEST_F(MusicManagerTest, DarkCameraTurnsTheMusicMysticAndLightReturnsTheBasePair) {
    auto* controller = camera_->AddComponent<CameraController>();
    music_->ThisCameraManager = camera_;
    // The limit lies between these two values: -0.6 counts as dark, while -0.5 is already light
    // again.
    controller->gradingValue = -0.6f;
    Frames(1);
    EXPECT_EQ(CurrentSet(), "Mystic");
    controller->gradingValue = -0.5f;
    Frames(1);
    EXPECT_EQ(CurrentSet(), "pair");
    EXPECT_FALSE(music_->playingMystic);

    // In the dark but with interaction requested: the interaction layer stays.
    music_->OnInteractionMusic(true);
    // Far into the dark, yet refused: the camera follows the same rule as a direct request, where
    // mystic gives way to a playing interaction.
    controller->gradingValue = -1.0f;
    Frames(1);
    EXPECT_EQ(CurrentSet(), "Interaction");
}

TEST_F(MusicManagerTest, CinematicTriggerPlaysActionForItsTimeOnce) {
    engine::GameObject* volume = engine::GameObject::Create("ChaseVolume");
    auto* trigger = volume->AddComponent<CinematicMusicTrigger>();
    trigger->MusicTrigger = E_MusicTypes::Action;
    trigger->Time = 2.0f;
    Frames(1);
    volume->SendMessage("TriggerEnter", engine::Value(volume));
    EXPECT_EQ(CurrentSet(), "Action");
    Seconds(1.0f);
    // Something else ends the action music; Reduze leaves and comes back within the time.
    music_->OnActionMusic(false, 0);
    ASSERT_EQ(CurrentSet(), "pair");
    volume->SendMessage("TriggerEnter", engine::Value(volume));
    EXPECT_EQ(CurrentSet(), "Action") << "every entry asks again";
    // Now 1.9 s after the first entry, then 2.1 s. The stop at 2 s still belongs to that entry;
    // counted from the second one it would come at 3 s.
    Seconds(0.9f);
    EXPECT_EQ(CurrentSet(), "Action");
    Seconds(0.2f);
    EXPECT_EQ(CurrentSet(), "pair") << "the time runs from the first entry";
    EXPECT_EQ(volume->GetComponent<CinematicMusicTrigger>(), nullptr) << "it works once";
}

TEST_F(MusicManagerTest, CinematicTriggerOfAnotherKindOnlyRunsItsTime) {
    engine::GameObject* volume = engine::GameObject::Create("QuietVolume");
    auto* trigger = volume->AddComponent<CinematicMusicTrigger>();
    trigger->MusicTrigger = E_MusicTypes::Awesome;
    trigger->Time = 1.0f;
    Frames(1);
    volume->SendMessage("TriggerEnter", engine::Value(volume));
    // Only the action kind asks for music here. The awesome kind leaves the base pair alone but
    // still uses up its time and removes itself.
    EXPECT_EQ(CurrentSet(), "pair");
    Seconds(1.1f);
    EXPECT_EQ(volume->GetComponent<CinematicMusicTrigger>(), nullptr);
}

// A volume change speeds the layers' glide up to 5 for 2 s; a second change within that time
// cancels the first restore, so the fast glide lasts 2 s from the last change.
TEST_F(MusicManagerTest, SetVolumeGlidesFastForTwoSecondsFromTheLastChange) {
    music_->OnSetVolume();
    EXPECT_FLOAT_EQ(music_->fadeAudioSpeed, 5.0f);
    Seconds(1.5f);
    music_->OnSetVolume();
    Seconds(1.0f); // 2.5 s after the first change
    EXPECT_FLOAT_EQ(music_->fadeAudioSpeed, 5.0f) << "the first restore was cancelled";
    // The second change came at 1.5 s, so its restore is due at 3.5 s. This check falls at 3.4 s
    // and the next at 3.6 s, when the usual speed of 0.3 is back.
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(music_->fadeAudioSpeed, 5.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(music_->fadeAudioSpeed, 0.3f);
}

// The music option as the audio page sets it, with its settings store in a temporary folder.
class MusicOptionTest : public MusicManagerTest {
protected:
    void SetUp() override {
        // Set before the base fixture runs, so that anything reading or writing settings during
        // set-up already uses the temporary folder.
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        MusicManagerTest::SetUp();
        options_ = root_->AddComponent<AudioOptions>();
        Frames(1);
    }
    TempFolder temp_;
    AudioOptions* options_ = nullptr;
};

// The page's 0..50 is the player's 0..100: 0 silences every layer, the full 50 lets the base
// pair reach at most 0.4 × the largest random offset 1.1.
TEST_F(MusicOptionTest, TheMusicOptionScalesEveryLayer) {
    AddRegionMusic("Meadows");
    LoadMusic();
    struct Case {
        int option;
        float atMost;
        float atLeast;
    };
    for (const Case& c : {Case{50, 0.44f, 0.2f}, Case{0, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.option);
        // The call takes a change, not a new value: going from 50 to 0 passes -50. The subtraction
        // makes it work from whatever value the page holds.
        options_->OnSetMusicVolume(c.option - options_->musicVolume);
        ASSERT_EQ(options_->musicVolume, c.option);
        Seconds(5.0f); // the change glides in
        float loudest = 0.0f;
        // Forty seconds, longer than the longest switch time of 24 s, so at least one switch with
        // a new offset falls within the measurement.
        for (int frame = 0; frame < 60 * 40; ++frame) {
            Frames(1);
            for (engine::AudioSource* layer : layers_)
                loudest = std::max(loudest, layer->volume);
        }
        EXPECT_LE(loudest, c.atMost + 1e-5f);
        // The two volumes are added because either base track may be the chosen one at this
        // moment.
        EXPECT_GE(layers_[0]->volume + layers_[1]->volume, c.atLeast) << "the base pair is heard";
        if (c.option == 0) {
            // Exactly zero, not merely quiet: with the option at 0 no remainder of a glide may be
            // left on any layer.
            for (engine::AudioSource* layer : layers_)
                EXPECT_EQ(layer->volume, 0.0f) << layer->gameObject()->name();
        }
    }
}

TEST_F(MusicManagerTest, SwitchMusicHandsOverSlowly) {
    engine::GameObject* slides = engine::GameObject::Create("Slides");
    auto* handOver = slides->AddComponent<SwitchMusic>();
    handOver->Audio1 = Source(slides, "Old");
    handOver->Audio2 = Source(slides, "New");
    // Ten steps of 0.01 empty this source.
    handOver->Audio1->volume = 0.1f;
    handOver->Audio2->volume = 0.0f;
    Frames(1);
    handOver->SwitchAudio();
    // Every 0.1 s step takes 0.01 from the first and gives 0.001 to the second.
    Seconds(0.5f);
    // The number of steps within half a second depends on how they fall on the frames, so it is
    // recovered from the second source and used to predict the first.
    const float steps = handOver->Audio2->volume / 0.001f;
    EXPECT_GE(steps, 3.5f);
    EXPECT_NEAR(handOver->Audio1->volume, 0.1f - 0.01f * steps, 1e-4f);
    Seconds(15);
    EXPECT_EQ(handOver->Audio1->volume, 0.0f) << "silent after ten steps";
    // No real volume is negative, so the loop runs at least once.
    float last = -1;
    int frames = 0;
    // Ends when a whole second brings no change. Reaching 0.4 in steps of 0.001 takes about 400
    // steps, or 40 s, well inside the limit of 120 s.
    while (handOver->Audio2->volume != last && frames < 60 * 120) {
        last = handOver->Audio2->volume;
        Seconds(1);
        frames += 60;
    }
    // At 0.4 one more step is still taken, so the volume comes to rest at 0.401.
    EXPECT_NEAR(handOver->Audio2->volume, 0.401f, 1e-3f) << "stops after the step past 0.4";
}

} // namespace
} // namespace brisal::test
