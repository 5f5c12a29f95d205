// Sources, the listener and the headless mixer: playback time, ends, one-shots, volumes as heard,
// and the device reset.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEchoFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Playback is tested without a sound device: a test sets up sources, starts them, advances whole
// frames of 1/60 second and reads the result from the source or the mixer. The mixer gives two
// views, the voices now heard and the volume a source would have at the listener. The fixture
// supplies one listener, left at the origin unless a test moves it, and the engine's own mixer.
// Since time moves only through Frames, positions and ends can be worked out exactly from the
// frame count.
class AudioTest : public brisal::test::EngineTest {
protected:
    // The base set-up goes first because it provides the engine from which the listener's object
    // and the mixer come.
    void SetUp() override {
        EngineTest::SetUp();
        listener_ = GameObject::Create("Listener")->AddComponent<AudioListener>();
        mixer_ = Eng().GetModule<AudioMixer>();
        ASSERT_NE(mixer_, nullptr);
    }

    /// A source on a new object at `position`, with `clip` set but not playing.
    AudioSource* Source(std::shared_ptr<AudioClip> clip, Vector3 position = {0, 0, 0}) {
        GameObject* g = GameObject::Create("Speaker");
        g->transform()->SetPosition(position);
        auto* s = g->AddComponent<AudioSource>();
        // Enabling a source with playOnAwake set starts its clip, so this is cleared to leave the
        // start to the test. The clip is set last, after the component was already added without
        // one.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    std::shared_ptr<AudioClip> oneSecond_ = AudioClip::Create("Beep", 1.0);
    AudioListener* listener_ = nullptr;
    AudioMixer* mixer_ = nullptr;
};

} // namespace

TEST_F(AudioTest, PlaybackEndsWithTheClip) {
    AudioSource* s = Source(oneSecond_);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // One frame short of the end: 59 of the 60 frames that make up the second.
    Frames(59);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 59.0 / 60.0, 1e-4);
    ASSERT_EQ(mixer_->Voices().size(), 1u);
    EXPECT_EQ(mixer_->Voices()[0].clip, "Beep");
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // A clip that runs out goes back to the start, so the time reads 0 and not 1.
    EXPECT_EQ(s->time(), 0);
    EXPECT_TRUE(mixer_->Voices().empty());
}

TEST_F(AudioTest, PitchIsTheRateAndTimeIsUnscaled) {
    struct Case {
        float pitch;
        float timeScale;
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    // Position is frames times pitch over 60. At pitch 2, 29 frames reach 58/60 and the 30th ends
    // the clip; at 0.5, 119 frames reach 119/120. The loop runs 1.5 s and wraps to 0.5. At pitch
    // -1 playback starts at 1 s, so 15 frames leave 0.75, and 60 bring it to the beginning, where
    // it stops.
    const Case cases[] = {
        {2.0f, 1.0f, false, 29, true, 58.0f / 60},
        {2.0f, 1.0f, false, 30, false, 0},
        {0.5f, 1.0f, false, 119, true, 119.0f / 120},
        {1.0f, 0.0f, false, 60, false, 0}, // a paused game does not hold the sound
        {1.0f, 1.0f, true, 90, true, 0.5f},
        {-1.0f, 1.0f, false, 15, true, 0.75f}, // backwards from the end
        {-1.0f, 1.0f, false, 60, false, 0},
    };
    for (const Case& c : cases) {
        // Set for each case, so the zero scale of one does not carry over to the next. Sources of
        // earlier cases stay in the scene, but the checks look only at the new one.
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = Source(oneSecond_);
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        Frames(c.frames);
        EXPECT_EQ(s->isPlaying(), c.playing) << "pitch " << c.pitch << ", " << c.frames << " frames";
        EXPECT_NEAR(s->time(), c.time, 1e-4) << "pitch " << c.pitch << ", " << c.frames << " frames";
    }
}

TEST_F(AudioTest, OneShotsMixOverThePlayingClip) {
    auto longClip = AudioClip::Create("Loop", 10.0);
    auto click = AudioClip::Create("Click", 0.5);
    AudioSource* s = Source(longClip);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(click, 0.5f);
    Frames(15);
    s->PlayOneShot(click, 1.0f); // overlaps the first
    auto voices = mixer_->Voices();
    // The source's own clip comes first and its one-shots follow in the order they were started;
    // the indexes below depend on that.
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "Loop");
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.8f);
    EXPECT_TRUE(voices[1].oneShot);
    // A one-shot's scale multiplies the source's volume: 0.5 of 0.8 is 0.4. The later click at
    // full scale gets 0.8.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
    EXPECT_NEAR(voices[1].time, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.8f);
    EXPECT_EQ(voices[2].time, 0);

    Frames(15); // the first click ends
    // After 30 frames the first click has played its 0.5 s. The second is at 0.25 s and remains
    // beside the loop.
    EXPECT_EQ(mixer_->Voices().size(), 2u);
    s->Stop(); // stops one-shots too
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(mixer_->Voices().empty());

    // A source playing nothing but a one-shot counts as playing until it ends.
    s->PlayOneShot(click);
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    log_.Clear();
    s->PlayOneShot(nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error, "PlayOneShot"), 1);
}

TEST_F(AudioTest, ListenerVolumeAndPause) {
    AudioSource* music = Source(AudioClip::Create("Music", 100.0));
    AudioSource* menu = Source(AudioClip::Create("Menu", 100.0));
    menu->ignoreListenerPause = true;
    menu->ignoreListenerVolume = true;
    music->volume = 0.5f;
    music->Play();
    menu->Play();

    AudioListener::SetVolume(0.8f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    // The source's 0.5 times the listener's 0.8 is 0.4, while the menu ignores the listener's
    // volume and keeps 1.
    EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(*music), 0.4f);
    EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(*menu), 1.0f);
    AudioListener::SetVolume(3);
    // A listener volume above 1 is cut to 1.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

    AudioListener::SetPause(true);
    Frames(30);
    EXPECT_EQ(music->time(), 0);
    EXPECT_TRUE(music->isPlaying()); // held, not stopped
    EXPECT_NEAR(menu->time(), 0.5f, 1e-4);
    // The held music still counts as playing but is missing from the voices, which list only what
    // sounds.
    ASSERT_EQ(mixer_->Voices().size(), 1u);
    EXPECT_EQ(mixer_->Voices()[0].clip, "Menu");
    AudioListener::SetPause(false);
    Frames(30);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4);

    // Without a listener nothing is heard, though playback goes on.
    listener_->SetEnabled(false);
    EXPECT_EQ(mixer_->EffectiveVolume(*music), 0);
    Frames(1);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, ThreeDimensionalSoundFallsWithDistance) {
    struct Case {
        AudioRolloffMode mode;
        float blend;
        float distance;
        float expected;
    };
    // Linear falls from 1 at the minimum distance to 0 at the maximum: at 6 it is 1 - (6 - 1) /
    // (11 - 1) = 0.5. A blend of 0.5 averages that with the flat volume of 1, giving 0.75, and a
    // blend of 0 ignores distance. Logarithmic is the minimum over the distance, 1/4 at 4, and
    // stops falling at the maximum, so 40 gives the same 1/11 as 11 would.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 0.5f, 1.0f},    {AudioRolloffMode::Linear, 1, 6, 0.5f},
        {AudioRolloffMode::Linear, 1, 11, 0.0f},      {AudioRolloffMode::Linear, 1, 50, 0.0f},
        {AudioRolloffMode::Linear, 0.5f, 6, 0.75f},   {AudioRolloffMode::Linear, 0, 50, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 4, 0.25f}, {AudioRolloffMode::Logarithmic, 1, 40, 1.0f / 11},
    };
    // Listener and sources share x = 10, so the distance is just the source's z. Measured from the
    // origin instead, the distances would come out above 10 and most cases would fail.
    listener_->transform()->SetPosition({10, 0, 0});
    for (const Case& c : cases) {
        AudioSource* s = Source(oneSecond_, {10, 0, c.distance});
        s->spatialBlend = c.blend;
        s->rolloffMode = c.mode;
        s->minDistance = 1;
        s->maxDistance = 11;
        // The source was never played; the volume is worked out from its settings and place alone.
        EXPECT_NEAR(mixer_->EffectiveVolume(*s), c.expected, 1e-5)
            << EnumName(c.mode) << " blend " << c.blend << " at " << c.distance;
    }
}

TEST_F(AudioTest, PauseDelayStopAndStartPosition) {
    AudioSource* s = Source(oneSecond_);
    s->SetTime(0.5f); // set while stopped: playback starts there
    s->Play();
    Frames(6);
    // Six frames are 0.1 s, added to the start position of 0.5.
    EXPECT_NEAR(s->time(), 0.6f, 1e-4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(30);
    EXPECT_NEAR(s->time(), 0.6f, 1e-4);
    s->UnPause();
    Frames(6);
    EXPECT_NEAR(s->time(), 0.7f, 1e-4);
    s->Play(); // playing: restarts
    EXPECT_EQ(s->time(), 0);
    s->Stop();
    EXPECT_EQ(s->time(), 0);

    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The 30 frames use up exactly the half second of delay, so the position is still 0; the next
    // 30 play half of the clip.
    Frames(30);
    EXPECT_EQ(s->time(), 0);
    EXPECT_TRUE(mixer_->Voices().empty()); // waiting, not yet heard
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4);

    // A new clip ends what played.
    s->clip = AudioClip::Create("Other", 5.0);
    // The change of clip is checked after a frame has run, with no Stop called in between.
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
    AudioSource* s = Source(oneSecond_);
    s->playOnAwake = true;
    // The component was enabled before playOnAwake was set, and setting it starts nothing. It has
    // to go off and on again to play.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    log_.Clear();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Playing on an inactive object is refused with a warning that names the object.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Speaker"), 1);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ResetStopsEverySourceAndTellsTheHandlers) {
    AudioSource* a = Source(oneSecond_);
    AudioSource* b = Source(oneSecond_);
    a->Play();
    // This source has only a one-shot running, so the reset must reach those as well as clips
    // started with Play.
    b->PlayOneShot(oneSecond_);
    int calls = 0;
    // The handler refers to a local counter, so it must not be called once the test has returned;
    // the id is what removes it.
    int id = AudioSettings::AddConfigurationChangedHandler([&](bool deviceWasChanged) {
        EXPECT_FALSE(deviceWasChanged);
        ++calls;
    });

    AudioConfiguration config = AudioSettings::GetConfiguration();
    EXPECT_EQ(config.speakerMode, AudioSpeakerMode::Stereo);
    config.speakerMode = AudioSpeakerMode::Mode7point1;
    EXPECT_TRUE(AudioSettings::Reset(config));
    EXPECT_EQ(AudioSettings::speakerMode(), AudioSpeakerMode::Mode7point1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(calls, 1);

    // Switching a source off and on again brings its music back after a reset.
    a->playOnAwake = true;
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->isPlaying());

    config.sampleRate = 0;
    EXPECT_FALSE(AudioSettings::Reset(config));
    EXPECT_EQ(log_.Count(LogLevel::Error, "AudioSettings::Reset"), 1);
    EXPECT_TRUE(a->isPlaying()); // a refused reset leaves the device alone
    // The refused settings asked for a rate of 0, and the rate in force before the call remains.
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);

    AudioSettings::RemoveConfigurationChangedHandler(id);
    config.sampleRate = 44100;
    EXPECT_TRUE(AudioSettings::Reset(config));
    // Still 1 after three resets: only the first reached the handler, as the second was refused
    // and the third came after its removal.
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioTest, PlayClipAtPointIsATemporaryThreeDimensionalSource) {
    auto boom = AudioClip::Create("Boom", 0.5);
    AudioSource* s = AudioSource::PlayClipAtPoint(boom, {3, 0, 4}, 0.7f);
    ASSERT_NE(s, nullptr);
    // The reference turns false once the object is destroyed, so it can be tested after the source
    // pointer has become useless.
    Ref<GameObject> object = s->gameObject();
    EXPECT_EQ(s->transform()->position(), Vector3(3, 0, 4));
    EXPECT_EQ(s->spatialBlend, 1);
    EXPECT_TRUE(s->isPlaying());
    // The point (3, 0, 4) is 5 units from the listener at the origin, so the volume is 0.7 / 5 =
    // 0.14.
    EXPECT_NEAR(mixer_->EffectiveVolume(*s), 0.7f / 5, 1e-5); // 5 units away, logarithmic
    Frames(29);
    EXPECT_TRUE(object);
    // The half-second clip lasts 30 frames. The object is there after 29 and gone after 31, which
    // leaves a frame for its removal.
    Frames(2);
    EXPECT_FALSE(object);

    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0}), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error, "PlayClipAtPoint"), 1);
}

TEST_F(AudioTest, EchoFilterSwitchIsReportedWithTheVoice) {
    AudioSource* s = Source(AudioClip::Create("Drip", 5.0));
    auto* echo = s->gameObject()->AddComponent<AudioEchoFilter>();
    s->Play();
    ASSERT_EQ(mixer_->VoicesOf(*s).size(), 1u);
    EXPECT_TRUE(mixer_->VoicesOf(*s)[0].echo);
    echo->SetEnabled(false);
    // No frame runs between the switch and this check, so the flag has to follow the filter at
    // once.
    EXPECT_FALSE(mixer_->VoicesOf(*s)[0].echo);
}

TEST_F(AudioTest, PlayLoadsDataAndUnloadingStopsTheVoice) {
    auto clip = std::make_shared<AudioClip>(AudioClipFormat{2.0, 44100, 2},
                                            AudioClipLoading{.preloadAudioData = false});
    clip->SetName("Lazy");
    AudioSource* s = Source(clip);
    s->Play();
    // The clip was made without its data, and Play fetches it on its own.
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    Frames(10);
    EXPECT_TRUE(s->isPlaying());
    clip->UnloadAudioData();
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Data loading in the background holds the voice at its start until it is resident.
    auto background =
        std::make_shared<AudioClip>(AudioClipFormat{2.0, 44100, 2},
                                    AudioClipLoading{.preloadAudioData = false, .loadInBackground = true});
    s->clip = background;
    s->Play();
    EXPECT_EQ(background->loadState(), AudioDataLoadState::Loading);
    Frames(1);
    // The frame that finishes the loading does not advance the voice. Counting starts with the
    // next one, so six more frames give 0.1 s.
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(background->loadState(), AudioDataLoadState::Loaded);
    Frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
}
