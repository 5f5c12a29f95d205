/*
 * Keeps the player's subtitle, language, speaker, sensitivity and inversion choices and puts them
 * into effect. Start fills the fields from the save or from built-in values, then runs the setters
 * with a step of 0, so loading and a button press share one path. A setter steps its field, shows
 * the result, saves it and, where something else depends on it, passes it on: language to the
 * localised widgets, speakers to the audio output, sensitivity to the hub. The fields must be
 * filled before the first setter runs, because the setters step from them and save them.
 */
#include "core/options/GameOptions.h"

#include "core/fronts/HubFront.h"
#include "core/options/OptionPage.h"
#include "core/options/TextLocalisation.h"
#include "core/save/Serializer.h"
#include "core/sound/MusicManager.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Format.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GameOptions)

engine::SingletonRef<GameOptions> GameOptions::Instance;

void GameOptions::Reflect(engine::TypeBuilder<GameOptions>& t) {
    ENGINE_FIELD(subtitlesTypes).Required();
    ENGINE_FIELD(SubtitlesText).Required();
    ENGINE_FIELD(LanguageTypes).Required();
    ENGINE_FIELD(LanguageText).Required();
    ENGINE_FIELD(SpeakerTypes).Required();
    ENGINE_FIELD(SpeakerText).Required();
    ENGINE_FIELD(SensitivityTextX).Required();
    ENGINE_FIELD(SensitivityTextY).Required();
    ENGINE_FIELD(reverseYTypes).Required();
    ENGINE_FIELD(ReverseYText).Required();
    ENGINE_HANDLER(OnSetSubtitles);
    ENGINE_HANDLER(OnSetLanguage);
    ENGINE_HANDLER(OnSetSpeakers);
    ENGINE_HANDLER(OnSetSensitivityX);
    ENGINE_HANDLER(OnSetSensitivityY);
    ENGINE_HANDLER(OnSetReversedY);
}

void GameOptions::Awake() {
    Instance.Claim(this);
}

void GameOptions::OnDestroy() {
    Instance.Release(this);
}

void GameOptions::Start() {
    // The marker tells a first run from a later one. Without it the loads are skipped, so the
    // start values come from the else branch and not from keys that were never written.
    hasSavedOptions = SerializerSystem::OnLoadBool(kMarkerKey);
    if (hasSavedOptions) {
        currentSubtitles = SerializerSystem::OnLoadInt("currentSubtitles");
        CurrentLanguage = SerializerSystem::OnLoadInt("CurrentLanguage");
        currentSpeakers = SerializerSystem::OnLoadInt("currentSpeakers");
        currentSensitivityX = SerializerSystem::OnLoadInt("currentSensitivityX");
        currentSensitivityY = SerializerSystem::OnLoadInt("currentSensitivityY");
        currentReverseY = SerializerSystem::OnLoadInt("currentReverseY");
    } else {
        // Only the marker is written here; the setters called below save the six values in the
        // same call, so the next start finds both.
        SerializerSystem::OnSave(kMarkerKey, true);
        currentSubtitles = 1;
        CurrentLanguage = 0;
        currentSpeakers = 1;
        currentSensitivityX = 5;
        currentSensitivityY = 5;
        currentReverseY = 0;
    }
    // A step of 0 shows, saves and applies what was just filled in. All six fields are already
    // set, which matters for sensitivity: the X setter sends Y along with it.
    OnSetSubtitles(0);
    OnSetLanguage(0);
    OnSetSpeakers(0);
    OnSetSensitivityX(0);
    OnSetSensitivityY(0);
    OnSetReversedY(0);
}

void GameOptions::OnSetSubtitles(int _value) {
    currentSubtitles = OptionPage::StepChoice(currentSubtitles, _value, subtitlesTypes.size());
    OptionPage::ShowChoice(SubtitlesText, subtitlesTypes, currentSubtitles);
    SerializerSystem::OnSave("currentSubtitles", currentSubtitles);
}

void GameOptions::OnSetLanguage(int _value) {
    CurrentLanguage = OptionPage::StepChoice(CurrentLanguage, _value, LanguageTypes.size());
    // An empty language list fails this test and leaves the text alone, while the index is still
    // saved and the widgets still refreshed. The names go to Show directly because they are not
    // text IDs.
    if (CurrentLanguage < static_cast<int>(LanguageTypes.size()))
        OptionPage::Show(LanguageText, LanguageTypes[static_cast<size_t>(CurrentLanguage)]);
    SerializerSystem::OnSave("CurrentLanguage", CurrentLanguage);
    // Widgets of the region scene refresh when they are next enabled.
    for (TextLocalisation* text : transform()->root()->GetComponentsInChildren<TextLocalisation>(true))
        text->OnUpdateText();
}

void GameOptions::OnSetSpeakers(int _value) {
    currentSpeakers = OptionPage::StepChoice(currentSpeakers, _value, SpeakerTypes.size());
    OptionPage::ShowChoice(SpeakerText, SpeakerTypes, currentSpeakers);
    SerializerSystem::OnSave("currentSpeakers", currentSpeakers);

    // Starting from the current configuration keeps its other settings; only speakerMode is
    // replaced. Choice 2, for example, asks for 7.1 surround.
    engine::AudioConfiguration config = engine::AudioSettings::GetConfiguration();
    switch (currentSpeakers) {
    case 0:
        config.speakerMode = engine::AudioSpeakerMode::Mono;
        break;
    case 1:
        config.speakerMode = engine::AudioSpeakerMode::Stereo;
        break;
    case 2:
        config.speakerMode = engine::AudioSpeakerMode::Mode7point1;
        break;
    case 3:
        config.speakerMode = engine::AudioSpeakerMode::Prologic;
        break;
    default:
        break; // an unknown layout keeps the current one
    }
    engine::AudioSettings::Reset(config);
    // The reset stops every source; switching the music off and on starts it again.
    if (MusicManager* music = MusicManager::Instance.Get())
        for (const auto& source : music->AllMusicSources)
            if (source) {
                source->SetEnabled(false);
                source->SetEnabled(true);
            }
}

void GameOptions::OnSetSensitivityX(int _value) {
    currentSensitivityX = OptionPage::Step(currentSensitivityX, _value, kMinSensitivity, kMaxSensitivity);
    OptionPage::Show(SensitivityTextX, engine::FormatInt(currentSensitivityX));
    SerializerSystem::OnSave("currentSensitivityX", currentSensitivityX);
    ApplySensitivity();
}

void GameOptions::OnSetSensitivityY(int _value) {
    currentSensitivityY = OptionPage::Step(currentSensitivityY, _value, kMinSensitivity, kMaxSensitivity);
    OptionPage::Show(SensitivityTextY, engine::FormatInt(currentSensitivityY));
    SerializerSystem::OnSave("currentSensitivityY", currentSensitivityY);
    ApplySensitivity();
}

void GameOptions::OnSetReversedY(int _value) {
    currentReverseY = OptionPage::StepChoice(currentReverseY, _value, reverseYTypes.size());
    OptionPage::ShowChoice(ReverseYText, reverseYTypes, currentReverseY);
    SerializerSystem::OnSave("currentReverseY", currentReverseY);
}

// Sends both axes although a setter changes one, so the hub gets a matching pair: stepping X from
// 5 to 6 with Y at 5 sends 6 and 5.
void GameOptions::ApplySensitivity() const {
    Hub().UpdateCameraSensitivity(currentSensitivityX, currentSensitivityY);
}

} // namespace brisal
