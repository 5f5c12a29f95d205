#pragma once
// The game page of the options: subtitles, language, speaker layout, camera sensitivity and
// inversion. One on the persistent root, reached through Instance; the menu's buttons call the
// setters with a step (usually -1 or +1).

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Text;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GameOptions : public engine::Behaviour {
    ENGINE_COMPONENT(GameOptions, engine::Behaviour)
public:
    /// Marker key: the page has saved its values before.
    static constexpr const char* kMarkerKey = "gameOptions";
    /// Lowest and highest camera sensitivity.
    static constexpr int kMinSensitivity = 1;
    static constexpr int kMaxSensitivity = 10;

    /// The first page created; null when there is none.
    static engine::SingletonRef<GameOptions> Instance;

    /// 1 shows subtitles (index into subtitlesTypes).
    int currentSubtitles = 1;
    /// Text IDs of the subtitle choices.
    std::vector<std::string> subtitlesTypes;
    /// Shows the subtitle choice.
    engine::Ref<engine::Text> SubtitlesText;
    /// The language's index in every localised table and narration asset.
    int CurrentLanguage = 0;
    /// The languages' names, shown as they are.
    std::vector<std::string> LanguageTypes;
    /// Shows the language's name.
    engine::Ref<engine::Text> LanguageText;
    /// Speaker layout: 0 one channel, 1 stereo, 2 7.1 surround, 3 matrix surround.
    int currentSpeakers = 1;
    /// Text IDs of the speaker layouts.
    std::vector<std::string> SpeakerTypes;
    /// Shows the speaker layout.
    engine::Ref<engine::Text> SpeakerText;
    /// Horizontal camera sensitivity, 1..10.
    int currentSensitivityX = 5;
    /// Vertical camera sensitivity, 1..10.
    int currentSensitivityY = 5;
    /// Shows the horizontal sensitivity.
    engine::Ref<engine::Text> SensitivityTextX;
    /// Shows the vertical sensitivity.
    engine::Ref<engine::Text> SensitivityTextY;
    /// Non-zero inverts the camera's vertical axis.
    int currentReverseY = 0;
    /// Text IDs of the inversion choices.
    std::vector<std::string> reverseYTypes;
    /// Shows the inversion choice.
    engine::Ref<engine::Text> ReverseYText;
    /// The marker was found at start.
    bool hasSavedOptions = false;

    static void Reflect(engine::TypeBuilder<GameOptions>& t);

    /// Steps the subtitle choice.
    void OnSetSubtitles(int _value);
    /// Steps the language and refreshes every localised widget under the root.
    void OnSetLanguage(int _value);
    /// Steps the speaker layout and resets the audio output with it.
    void OnSetSpeakers(int _value);
    /// Steps the horizontal camera sensitivity.
    void OnSetSensitivityX(int _value);
    /// Steps the vertical camera sensitivity.
    void OnSetSensitivityY(int _value);
    /// Steps the vertical inversion choice.
    void OnSetReversedY(int _value);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ApplySensitivity() const;
};

} // namespace brisal
