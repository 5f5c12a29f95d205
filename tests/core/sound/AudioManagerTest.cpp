// Sound effects and narration: the positional one-shot (cull, parent, pitch, echo, self-destruction),
// the source smoothing, the animation-clip sounds, the random one-shots, the looping areas and the
// region ambience.

#include "core/sound/AmbianceSFXController.h"
#include "core/sound/AnimatorSFX_Behaviour.h"
#include "core/sound/AutoDestroy.h"
#include "core/sound/GetGameplayFXVolume.h"
#include "core/sound/LoopingAudioArea.h"
#include "core/sound/PlayRandomAudioComponent.h"
#include "tests/core/sound/SoundFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace brisal::test {
namespace {

// Drives the audio manager and the sound components frame by frame, then reads the resulting
// sources back. Most tests change an option or make a request, let time pass with Frames or
// Seconds, and check volumes, pitches, parents and lifetimes against numbers worked out beside
// them. Positional sounds without a parent of their own hang under the 2D source, so its child
// count serves as the measure of what is playing. The animation tests build on the same fixture
// and add a controller whose clips are shared between birds. One frame runs before each test body.
class AudioManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Frames(1);
    }
    // Requests carry the fixed volume 0.5, so a sound's own volume is half the effects option. The
    // result is null when the request is dropped. Otherwise the pointer is good only while the
    // sound lives, because the sound destroys itself after its clip.
    engine::AudioSource* PlayAt(const engine::Vector3& position, bool alwaysPlay = false, bool echo = false,
                                bool pitchShift = false, engine::Transform* parent = nullptr) {
        return audio_->OnPlaySFX(
            clip_, 0.5f, position,
            {.echo = echo, .alwaysPlay = alwaysPlay, .pitchShift = pitchShift, .parent = parent});
    }
    /// Positional sounds alive under the 2D source.
    int LiveSounds() const { return sfx_->transform()->childCount(); }

    // One second long, which makes a sound's expected life simply 1 / pitch, or 2 / pitch with
    // echo.
    std::shared_ptr<engine::AudioClip> clip_ = engine::AudioClip::Create("Splash", 1.0);
};

TEST_F(AudioManagerTest, PositionalSoundsBeyondTheAudibleRangeAreDropped) {
    struct Case {
        const char* name;
        // Added to kMaxDistance to give the sound's z. The values 9.5 and 10.5 bracket the margin
        // that is still allowed past the maximum distance.
        float beyondMaxDistance;
        bool alwaysPlay;
        bool hub;
        bool played;
    };
    const Case cases[] = {
        {"9.5 beyond the maximum distance is heard", 9.5f, false, true, true},
        {"10.5 beyond is dropped", 10.5f, false, true, false},
        {"10.5 beyond with always-play", 10.5f, true, true, true},
        {"10.5 beyond without a characters hub", 10.5f, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no hub claimed; otherwise the last case would still find the hub
        // of the case before it and be culled.
        CharactersManager::Instance.Reset();
        if (c.hub)
            CharactersManager::Instance.Claim(hub_);
        // Cleared so that the check below sees the distance measured by this request and not one
        // left by an earlier case.
        audio_->distance = 0;
        // No frame runs inside the loop, so the sounds of earlier cases are still alive. The count
        // is therefore compared with this starting value and not with 0 or 1.
        const int before = LiveSounds();
        engine::AudioSource* sound = PlayAt({0, 0, kMaxDistance + c.beyondMaxDistance}, c.alwaysPlay);
        EXPECT_EQ(sound != nullptr, c.played);
        EXPECT_EQ(LiveSounds(), before + (c.played ? 1 : 0)) << "a dropped sound creates no object";
        if (c.hub && !c.alwaysPlay) {
            EXPECT_NEAR(audio_->distance, kMaxDistance + c.beyondMaxDistance, 1e-4f);
        }
    }
    // The last case leaves the singleton empty, so the fixture's hub is claimed again before the
    // test ends.
    CharactersManager::Instance.Claim(hub_);
}

TEST_F(AudioManagerTest, PositionalSoundIsACopyOfTheTemplateAtItsPlace) {
    // An option other than 1 shows that both factors are applied: 0.8 × 0.5 gives 0.4, where the
    // request alone would give 0.5.
    audio_->soundFXVolume = 0.8f;
    engine::AudioSource* sound = PlayAt({3, 0, 4});
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject()->name(), "AudioSFX Splash");
    EXPECT_EQ(sound->clip, clip_);
    EXPECT_FLOAT_EQ(sound->volume, 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(sound->spatialBlend, 1.0f) << "the template's settings are copied";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->pitch, 1.0f);
    EXPECT_EQ(sound->transform()->parent(), sfx_->transform());
    EXPECT_EQ(sound->transform()->position(), engine::Vector3(3, 0, 4));
    // The copy has to carry an echo filter even when no echo is asked for; it is merely switched
    // off. Without the component this line would dereference null.
    EXPECT_FALSE(sound->GetComponent<engine::AudioEchoFilter>()->enabled());
    EXPECT_FALSE(sfx3d_->isPlaying()) << "the template itself never plays";

    // The parent stands away from the requested position on purpose. A sound left at world (0, 0,
    // 0) would sit at -10 relative to the door and end at (2, 0, 0) after the move; ending at (12,
    // 0, 0) shows that it sits on the door itself.
    engine::GameObject* door = engine::GameObject::Create("Door");
    door->transform()->SetPosition({10, 0, 0});
    engine::AudioSource* follower = PlayAt({0, 0, 0}, false, false, false, door->transform());
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->transform()->parent(), door->transform());
    door->transform()->SetPosition({12, 0, 0});
    EXPECT_EQ(follower->transform()->position(), engine::Vector3(12, 0, 0)) << "it follows its parent";

    // A level load clears the sounds without a parent of their own only.
    audio_->OnClearAllSFX();
    // The children are counted after a frame, which gives the cleared objects time to leave the
    // hierarchy.
    Frames(1);
    EXPECT_EQ(LiveSounds(), 0);
    // The door's sound is held by the door and not by the 2D source, so clearing passes it by.
    EXPECT_EQ(door->transform()->childCount(), 1);
}

TEST_F(AudioManagerTest, SoundsDestroyThemselvesAfterTheirClipAtTheirPitch) {
    struct Case {
        const char* name;
        bool echo;
        bool pitchShift;
    };
    const Case cases[] = {
        {"plain", false, false},
        {"pitch-shifted", false, true},
        {"pitch-shifted with echo", true, true},
    };
    // A fixed seed makes everything drawn from the shared generator repeat in each run, so a
    // failure can be reproduced.
    engine::Random::InitState(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference turns false once the sound is destroyed. A raw pointer would dangle at the
        // last check of the loop.
        engine::Ref<engine::AudioSource> sound(PlayAt({1, 0, 0}, false, c.echo, c.pitchShift));
        ASSERT_TRUE(sound);
        // Read while the sound is alive, since the expected life depends on it and the source is
        // gone by the end.
        const float pitch = sound->pitch;
        if (c.pitchShift) {
            EXPECT_GE(pitch, 0.85f);
            EXPECT_LE(pitch, 1.15f);
            EXPECT_NE(pitch, 1.0f);
        }
        EXPECT_EQ(sound->GetComponent<engine::AudioEchoFilter>()->enabled(), c.echo);
        EXPECT_NE(sound->GetComponent<AutoDestroy>(), nullptr);
        // A slower pitch stretches the clip: at 0.85 the one-second clip lasts about 1.18 s, at
        // 1.15 about 0.87 s. Echo doubles the time so that the tail can ring out, giving about
        // 2.35 s at 0.85.
        const float life = (c.echo ? 2.0f : 1.0f) * clip_->length() / pitch;
        // The two waits stop 0.05 s before and 0.05 s after the expected end, which is three
        // frames on either side at 60 frames a second.
        Seconds(life - 0.05f);
        EXPECT_TRUE(sound) << "alive before clip length / pitch";
        Seconds(0.1f);
        EXPECT_FALSE(sound) << "gone after clip length / pitch (" << life << " s)";
    }
}

TEST_F(AudioManagerTest, WithoutATemplateNothingPlays) {
    // The scene loader reports the unset field; a play request then does nothing, quietly.
    audio_->SoundSFX3DSource.Reset();
    EXPECT_EQ(PlayAt({0, 0, 0}), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "SoundSFX3DSource"), 0);
    EXPECT_EQ(audio_->OnPlaySFX(nullptr, 1, {0, 0, 0}, {.alwaysPlay = true}), nullptr);
}

TEST_F(AudioManagerTest, SourcesGlideToTheOptionVolumesOnceEnabled) {
    audio_->narrationVolume = 0.5f;
    audio_->soundFXVolume = 0.5f;
    // Five frames are about 0.08 s, well inside the one-second delay, so the halved options must
    // not have moved the sources yet.
    Frames(5);
    EXPECT_FALSE(audio_->IsEnabled) << "smoothing starts 1 s after creation";
    EXPECT_FLOAT_EQ(narration_->volume, 1.0f);
    Seconds(1);
    ASSERT_TRUE(audio_->IsEnabled);

    const float dt = 1.0f / 60.0f;
    // The gaps are measured here and not assumed to be 0.5, because smoothing may already have run
    // for a frame or so by the end of the wait.
    const float narrationGap = narration_->volume - 0.5f;
    const float effectGap = sfx_->volume - 0.5f;
    // A single step is checked against the formula: a gap of 0.5 shrinks to about 0.4917 for the
    // narration and to about 0.4833 for the 2D source.
    Frames(1);
    EXPECT_NEAR(narration_->volume - 0.5f, narrationGap * (1 - dt), 1e-5f)
        << "closes frame time x 1 of the gap";
    EXPECT_NEAR(sfx_->volume - 0.5f, effectGap * (1 - 2 * dt), 1e-5f) << "the 2D source closes twice that";

    // A narration starts at a random pitch in [0.93, 0.97] and glides to 0.95.
    audio_->OnStartNarration(engine::AudioClip::Create("Voice", 30));
    // Checked before any frame runs, so this is the drawn pitch and not one already gliding. The
    // small slack covers float rounding at the ends of the range.
    EXPECT_GE(narration_->pitch, 0.93f - 1e-5f);
    EXPECT_LE(narration_->pitch, 0.97f + 1e-5f);
    EXPECT_EQ(audio_->currentAudioClip->name(), "Voice");
    // The furthest start is 0.02 away from 0.95 and has to come within 0.001. The 30 s clip is
    // still playing by then.
    Seconds(10);
    EXPECT_NEAR(narration_->pitch, 0.95f, 1e-3f);
}

TEST_F(AudioManagerTest, GameplayFXVolumeIsTakenOnceAtTheFirstFrame) {
    audio_->soundFXVolume = 0.3f;
    engine::GameObject* machine = engine::GameObject::Create("Machine");
    auto* source = machine->AddComponent<engine::AudioSource>();
    machine->AddComponent<GetGameplayFXVolume>();
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    // The source copied 0.3 at its first frame and must ignore this change, unlike a looping area,
    // which keeps following the option.
    audio_->soundFXVolume = 0.9f;
    Frames(1);
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
}

// ---- animation-clip sounds ----

class AnimatorSFXTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        std::string error;
        // Peck already holds an event at 0.75 s that calls another function, which lets a test
        // mark that same time. Idle has none and shows whether a mark touches the wrong clip.
        controller_ = engine::AnimatorController::FromJson(
            nlohmann::json::parse(R"({"clips": [{"name": "Peck", "length": 1, "loop": true,
                                                 "events": [{"time": 0.75, "function": "Blink"}]},
                                                {"name": "Idle", "length": 1, "loop": true}],
                                      "layers": [{"name": "Base Layer",
                                                  "states": [{"name": "Peck", "clip": "Peck"},
                                                             {"name": "Idle", "clip": "Idle"}]}]})"),
            "test controller", error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // controller.
        ASSERT_TRUE(controller_) << error;
    }
    /// A bird whose animator (on a child) plays the shared controller.
    engine::GameObject* Bird(const std::string& name) {
        engine::GameObject* bird = engine::GameObject::Create(name);
        // The animator sits one level below the bird, so a behaviour on the bird has to search its
        // children, and the event receiver has to end up on the child.
        engine::GameObject* body = Child(bird, name + "Body");
        body->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller_);
        return bird;
    }
    // The mark takes effect in the next frame, not here. Until then a test may still change its
    // fields, for example to take the sound away.
    AnimatorSFX_Behaviour* Mark(engine::GameObject* bird, float time, const std::string& animation = "Peck") {
        auto* mark = bird->AddComponent<AnimatorSFX_Behaviour>();
        mark->ThisAudio = peck_;
        mark->AnimationName = animation;
        mark->TriggerTime = time;
        return mark;
    }
    // Peck is listed first in the controller's JSON, so it is clip 0. The reference shows the clip
    // that all birds share.
    const engine::AnimationClip& PeckClip() const { return *controller_->animationClips()[0]; }

    std::shared_ptr<engine::AnimatorController> controller_;
    std::shared_ptr<engine::AudioClip> peck_ = engine::AudioClip::Create("PeckSound", 1.5);
};

TEST_F(AnimatorSFXTest, MarksTheNamedClipOnceAndThePeckPlaysAtTheBird) {
    engine::GameObject* bird = Bird("Bird");
    bird->transform()->SetPosition({2, 0, 0});
    Mark(bird, 0.25f);
    Mark(bird, 0.25f); // a second behaviour with the same clip and time adds nothing
    Mark(bird, 0.75f); // an event already stands there (whatever it calls): nothing is added
    Mark(bird, 0.5f, "Missing");
    Frames(1);

    // Four marks add one event: 0.25 once, nothing for its repeat, nothing at the occupied 0.75
    // and nothing for the unknown clip name. With the event from the JSON that makes two.
    ASSERT_EQ(PeckClip().events().size(), 2u);
    // The events are in time order, so the one added at 0.25 stands before the older one at 0.75.
    EXPECT_EQ(PeckClip().events()[0].time, 0.25f);
    EXPECT_EQ(PeckClip().events()[0].functionName, engine::Name("OnPlaySFX"));
    EXPECT_EQ(PeckClip().events()[0].stringParameter, "PeckSound");
    EXPECT_TRUE(controller_->animationClips()[1]->events().empty());

    auto* receiver = bird->transform()->GetChild(0)->gameObject()->GetComponent<AnimatorSFX_Event>();
    ASSERT_NE(receiver, nullptr) << "the receiver sits on the animator's object";
    // Several marks name the same sound, yet the receiver keeps it once.
    EXPECT_EQ(receiver->ThisAudio.size(), 1u);

    // With the frame already run this reaches about 0.32 s: past the event at 0.25 and short of
    // the one at 0.75, so exactly one peck has sounded.
    Seconds(0.3f);
    ASSERT_EQ(LiveSounds(), 1);
    engine::AudioSource* sound =
        sfx_->transform()->GetChild(0)->gameObject()->GetComponent<engine::AudioSource>();
    EXPECT_EQ(sound->clip, peck_);
    EXPECT_GE(sound->volume, 0.2f);
    EXPECT_LE(sound->volume, 0.5f);
    EXPECT_NE(sound->pitch, 1.0f);
    EXPECT_EQ(sound->transform()->position(), engine::Vector3(2, 0, 0));
}

TEST_F(AnimatorSFXTest, AnimatorsOfTheSharedClipWithoutAReceiverDropTheEventQuietly) {
    engine::GameObject* marked = Bird("Marked");
    Mark(marked, 0.25f);
    engine::GameObject* plain = Bird("Plain"); // same clip, no AnimatorSFX on it
    Frames(1);
    ASSERT_EQ(PeckClip().events().size(), 2u);
    // Only messages from playing the events should count, not those from building the birds.
    log_.Clear();
    // Long enough for the looping one-second clip to pass 0.25 twice, at 0.25 and 1.25 s, and 0.75
    // twice as well, so both events reach an animator without a receiver more than once.
    Seconds(2.2f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(plain->transform()->GetChild(0)->gameObject()->GetComponent<AnimatorSFX_Event>(), nullptr);
    // The peck from 1.25 s plays a 1.5 s clip, so it is still alive at this point.
    EXPECT_GE(LiveSounds(), 1) << "the marked bird still plays its peck";
}

// The first animator of the object and its children is taken among the active ones: a disabled
// rig that comes first in the hierarchy is passed over.
TEST_F(AnimatorSFXTest, AnInactiveChildsAnimatorIsPassedOver) {
    engine::GameObject* bird = engine::GameObject::Create("Bird");
    engine::GameObject* spare = Child(bird, "SpareBody");
    spare->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller_);
    // Deactivated before the first frame, because that is when the behaviour looks for its
    // animator.
    spare->SetActive(false);
    engine::GameObject* body = Child(bird, "Body");
    auto* animator = body->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller_);
    AnimatorSFX_Behaviour* mark = Mark(bird, 0.25f);
    Frames(1);
    EXPECT_EQ(mark->thisAnimator.Get(), animator);
    EXPECT_NE(body->GetComponent<AnimatorSFX_Event>(), nullptr);
    EXPECT_EQ(spare->GetComponent<AnimatorSFX_Event>(), nullptr);
}

TEST_F(AnimatorSFXTest, NothingIsAddedWithoutAnAnimatorClipOrName) {
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    Mark(rock, 0.25f);
    engine::GameObject* bird = Bird("Bird");
    // The sound is removed after Mark returns and before the first frame, so the behaviour wakes
    // without one.
    Mark(bird, 0.25f)->ThisAudio.reset();
    engine::GameObject* other = Bird("Other");
    Mark(other, 0.25f, "");
    Frames(1);
    // The only event left is the one from the JSON: no animator, no sound and an empty name each
    // stop the mark.
    EXPECT_EQ(PeckClip().events().size(), 1u);
    EXPECT_EQ(bird->transform()->GetChild(0)->gameObject()->GetComponent<AnimatorSFX_Event>(), nullptr);
    EXPECT_EQ(other->transform()->GetChild(0)->gameObject()->GetComponent<AnimatorSFX_Event>(), nullptr);
}

// ---- ambient components ----

// Each turn draws its next wait (4 to 14 s) and then a slot from 0 to 5 from the seeded random: a
// slot below the number of samples plays that sample, the others stay silent, and samples after the
// sixth never play.
TEST_F(AudioManagerTest, RandomOneShotsFillOnlyTheTurnsOfTheirSamples) {
    music_->SetEnabled(false); // its base switches would draw from the same generator
    hub_->SetEnabled(false);   // and so would the hub's idle narration
    // Three samples leave slots 3 to 5 silent. Seven fill all six slots and add one that no draw
    // can reach.
    for (int samples : {3, 7}) {
        SCOPED_TRACE(std::to_string(samples) + " samples");
        // Its draws come from its own generator, seeded from its object's name, and leave the shared
        // one as it was.
        engine::Random mirror(engine::Random::SeedFrom("Tree"));
        // Compared again after the twenty minutes. A single draw from the shared generator by
        // anything in the scene would change it, which is why the music and the hub are switched
        // off.
        const engine::Random::State shared = engine::Random::Global().GetState();
        engine::GameObject* tree = engine::GameObject::Create("Tree");
        tree->transform()->SetPosition({1, 0, 1});
        auto* random = tree->AddComponent<PlayRandomAudioComponent>();
        for (int i = 0; i < samples; ++i)
            random->AudioSamples.push_back(engine::AudioClip::Create("Chirp" + std::to_string(i), 0.1));
        Seconds(1.9f);
        EXPECT_EQ(random->randomChangeFreq, 2.0f) << "the first turn comes after 2 s";

        std::array<int, PlayRandomAudioComponent::kSlots> turnsPerSlot{};
        int turns = 0;
        // Twenty minutes at 60 frames a second. Waits of 4 to 14 s average 9 s, so about 133 turns
        // are expected, comfortably above the 100 asked for below.
        for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
            // The chirps last 0.1 s and turns are at least 4 s apart, so no earlier chirp ends in
            // the frame of a turn and the comparison with one more sound is exact.
            const int before = LiveSounds();
            Frames(1);
            // The timer reads zero only in the frame in which a turn was taken; other frames have
            // nothing to compare.
            if (random->currentUpdateFreq != 0.0f)
                continue;
            ++turns;
            // The mirror has to draw in the component's order, wait first and slot second, and on
            // silent turns too. One draw skipped or swapped would put all later turns out of step.
            const float wait = static_cast<float>(mirror.Range(4, 15));
            const int slot = mirror.Range(0, PlayRandomAudioComponent::kSlots);
            ASSERT_EQ(random->randomChangeFreq, wait) << "turn " << turns;
            ++turnsPerSlot[static_cast<size_t>(slot)];
            if (slot >= samples) {
                ASSERT_EQ(LiveSounds(), before) << "slot " << slot << " has no sample";
                continue;
            }
            ASSERT_EQ(LiveSounds(), before + 1) << "slot " << slot;
            // A new sound is appended as the last child of the 2D source.
            engine::Transform* newest = sfx_->transform()->GetChild(sfx_->transform()->childCount() - 1);
            EXPECT_EQ(newest->gameObject()->GetComponent<engine::AudioSource>()->clip,
                      random->AudioSamples[static_cast<size_t>(slot)]);
            EXPECT_EQ(newest->position(), engine::Vector3(1, 0, 1));
        }
        ASSERT_GT(turns, 100);
        EXPECT_EQ(engine::Random::Global().GetState(), shared);
        for (int count : turnsPerSlot)
            EXPECT_GT(count, 0) << "every slot from 0 to 5 comes up";
        // Removed at once so that the first tree's turns do not mix with those of the second,
        // which has the same name and therefore the same seed.
        engine::DestroyImmediate(tree);
    }
}

TEST_F(AudioManagerTest, LoopingAreaSoundsBetweenEnterAndExitAndFollowsTheOption) {
    engine::GameObject* area = engine::GameObject::Create("Waterfall");
    // Kept inactive while the components are added and wired, so that they wake with their fields
    // already set.
    area->SetActive(false);
    area->transform()->SetLocalScale({2, 2, 2});
    auto* sphere = area->AddComponent<engine::SphereCollider>();
    auto* source = area->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("Water", 8);
    source->loop = true;
    source->maxDistance = 30;
    auto* loop = area->AddComponent<LoopingAudioArea>();
    loop->ThisAudioSource = source;
    loop->ThisVolume = 0.5f;
    area->SetActive(true);
    EXPECT_FALSE(source->enabled());
    EXPECT_EQ(area->layer(), 2);
    Frames(1);
    // The radius is in local units: 30 divided by the scale of 2 gives 15, which reaches 30 in the
    // world.
    EXPECT_FLOAT_EQ(sphere->radius(), 15.0f) << "maximum distance over the object's scale";
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FALSE(source->isPlaying());

    // The message is sent by hand, so the test needs no moving body or physics step.
    area->SendMessage("TriggerEnter", engine::Value(area));
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(source->isPlaying());
    audio_->soundFXVolume = 0.4f;
    // Just over the second within which the area must pick up the option: 0.4 × its own 0.5 gives
    // 0.2.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(source->volume, 0.2f) << "the option reaches the area within a second";
    area->SendMessage("TriggerExit", engine::Value(area));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->enabled());
}

TEST_F(AudioManagerTest, AmbienceLoadsForTheRegionAndFallsSilentInTheEscapeRoom) {
    AddClip("Ambiance/Meadows", 30);
    engine::GameObject* ambience = engine::GameObject::Create("Ambience");
    auto* source = ambience->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    auto* controller = ambience->AddComponent<AmbianceSFXController>();
    controller->ThisSource = source;
    camera_->transform()->SetPosition({5, 1, 5});
    // The clip is loaded over several frames, so it is not expected after the first.
    Frames(4);
    ASSERT_TRUE(controller->isLoaded);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "Meadows");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(ambience->transform()->position(), engine::Vector3(5, 1, 5)) << "kept at the camera";
    EXPECT_GT(source->volume, 0.9f) << "starts near full volume";
    Seconds(3.5f);
    EXPECT_LT(source->volume, 0.1f) << "sinks over the first 4 s";
    // Leaves the opening fade behind. The multiplier then lies between 0.25 and 0.75, with 0.001
    // of slack in the checks.
    Seconds(30);
    EXPECT_GT(controller->randomVolumeMultiplier, 0.249f);
    EXPECT_LT(controller->randomVolumeMultiplier, 0.751f);

    hub_->InEscapeRoom = true;
    // Entering the room silences the source within one frame, with no glide. Leaving it starts
    // from zero, so one frame later the volume is above zero but still tiny.
    Frames(1);
    EXPECT_EQ(source->volume, 0.0f);
    hub_->InEscapeRoom = false;
    Frames(1);
    EXPECT_GT(source->volume, 0.0f);
    EXPECT_LT(source->volume, 0.02f) << "returns smoothly";
}

TEST_F(AudioManagerTest, RegionWithoutAmbiencePlaysNothingAndLogsNothing) {
    game_->CurrentProgressionState = ProgressionState::Credits; // no ambience in the demo data
    engine::GameObject* ambience = engine::GameObject::Create("Ambience");
    auto* source = ambience->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    ambience->AddComponent<AmbianceSFXController>()->ThisSource = source;
    // Cleared before the first frame, when the controller looks for its clip, so a message about
    // the absent clip would be counted.
    log_.Clear();
    Frames(4);
    EXPECT_FALSE(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
