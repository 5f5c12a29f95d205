#pragma once
// The sound side of the persistent root, built in code: the audio manager with its three sources,
// the music manager with its six layers, the subtitle manager with its text, the characters hub,
// a disabled game manager in Meadows and a main camera at the origin.

#include "characters/hub/CharactersManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioManager.h"
#include "core/flow/GameManager.h"
#include "core/sound/MusicManager.h"
#include "core/sound/SubtitleManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEchoFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace brisal::test {

class SoundTest : public EngineTest {
protected:
    /// The layer names, in the order of MusicManager::AudioNames.
    static constexpr std::array<const char*, 6> kLayers = {"Base",        "BaseAlternative", "Mystic",
                                                           "Interaction", "Awesome",         "Action"};
    /// The template's maximum distance.
    static constexpr float kMaxDistance = 50.0f;

    void SetUp() override {
        EngineTest::SetUp();
        const GameRoot made = MakeGameRoot();
        root_ = made.root;
        camera_ = made.camera;
        game_ = made.game;
        hub_ = made.hub;
        hud_ = made.hud;
        ui_ = made.ui;

        engine::GameObject* audioObject = Child(root_, "Audio");
        audio_ = audioObject->AddComponent<AudioManager>();
        sfx3d_ = Source(audioObject, "SFX3D");
        sfx3d_->spatialBlend = 1;
        sfx3d_->maxDistance = kMaxDistance;
        sfx3d_->gameObject()->AddComponent<engine::AudioEchoFilter>();
        sfx_ = Source(audioObject, "SFX");
        narration_ = Source(audioObject, "Narration");
        audio_->SoundSFX3DSource = sfx3d_;
        audio_->SoundFXSource = sfx_;
        audio_->NarrationSource = narration_;

        engine::GameObject* musicObject = Child(root_, "Music");
        music_ = musicObject->AddComponent<MusicManager>();
        for (size_t i = 0; i < kLayers.size(); ++i) {
            layers_[i] = Source(musicObject, kLayers[i]);
            layers_[i]->loop = true;
            music_->AudioNames.emplace_back(kLayers[i]);
        }
        music_->BaseMusicSource = layers_[0];
        music_->BaseAlternativeMusicSource = layers_[1];
        music_->MysticMusicSource = layers_[2];
        music_->InteractionMusicSource = layers_[3];
        music_->AwesomeMusicSource = layers_[4];
        music_->ActionMusicSource = layers_[5];

        engine::GameObject* subtitleObject = Child(root_, "Subtitles");
        subtitles_ = subtitleObject->AddComponent<SubtitleManager>();
        engine::GameObject* textObject = Child(subtitleObject, "BottomSubtitle");
        text_ = textObject->AddComponent<engine::Text>();
        textGroup_ = textObject->AddComponent<engine::CanvasGroup>();
        textGroup_->SetAlpha(0);
        subtitles_->BottomSubtitleObject = text_;
        subtitles_->TextCanvasGroup = textGroup_;
    }

    static engine::AudioSource* Source(engine::GameObject* parent, const std::string& name) {
        auto* source = Child(parent, name)->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    /// A clip of `length` seconds registered under `path` (its name is the last part of the path).
    std::shared_ptr<engine::AudioClip> AddClip(const std::string& path, double length) {
        auto clip = engine::AudioClip::Create(path.substr(path.rfind('/') + 1), length);
        Eng().Assets().Add(path, clip);
        return clip;
    }
    /// The six clips of a region.
    void AddRegionMusic(const std::string& region, double length = 120) {
        for (const char* layer : kLayers)
            AddClip("Music/" + region + "/" + layer, length);
    }
    /// Frames for `seconds` of the default 60 Hz step.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::GameObject* root_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    GameManager* game_ = nullptr;
    CharactersManager* hub_ = nullptr;
    GameUIController* hud_ = nullptr;
    UIManager* ui_ = nullptr;
    AudioManager* audio_ = nullptr;
    engine::AudioSource* sfx3d_ = nullptr;
    engine::AudioSource* sfx_ = nullptr;
    engine::AudioSource* narration_ = nullptr;
    MusicManager* music_ = nullptr;
    std::array<engine::AudioSource*, 6> layers_{};
    SubtitleManager* subtitles_ = nullptr;
    engine::Text* text_ = nullptr;
    engine::CanvasGroup* textGroup_ = nullptr;
};

} // namespace brisal::test
