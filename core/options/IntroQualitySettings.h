#pragma once
// The older first-run quality set-up: picks the display and the largest screen mode once and keeps
// its choices in the engine's preference store (not in the save stores).

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class IntroQualitySettings : public engine::Behaviour {
    ENGINE_COMPONENT(IntroQualitySettings, engine::Behaviour)
public:
    /// The preference that holds the chosen display's index.
    static constexpr const char* kDisplayIndexKey = "SelectMonitor";
    /// The scene loaded when the intro is skipped.
    static constexpr const char* kSkipScene = "Loading";

    /// Stored "GeneralQuality": the engine's quality level.
    int GeneralQualityGFX = 0;
    /// Stored "TreeQuality".
    int TreeQualityGFX = 0;
    /// Stored "BloomFX".
    int BloomGFX = 0;
    /// Stored "DoFFX".
    int DoFGFX = 0;
    /// Stored "VignetteFX".
    int VignetteGFX = 0;
    /// Stored "MotionBlur".
    int MotionBlurGFX = 0;
    /// Stored "SESSAO".
    int SESSAOGFX = 0;
    /// Stored "AntiAliasing".
    int AntiAliasingGFX = 0;
    /// Stored "SunShafts".
    int SunShaftsGFX = 0;
    /// Tree detail, from "TreeQuality".
    int TreeQuality = 0;
    /// Index of the chosen screen mode.
    int ResolutionSetting = 0;
    /// The screen's modes, read at the first frame.
    std::vector<engine::Resolution> SupportedResolutions;
    /// The modes as text ("1920x1080@60").
    std::vector<std::string> SupportedResolutionsString;
    /// Names of the general quality choices; set in the scene.
    std::vector<std::string> GeneralQualityOptions;
    /// Tree level-of-detail distances per tree quality; set in the scene.
    std::vector<float> TreeLODQuality;
    /// Stored "ReveduvTextureQuality".
    static inline int ReveduvMaxTextureQuality = 0;

    static void Reflect(engine::TypeBuilder<IntroQualitySettings>& t);

    /// Stores the display index, or 0 when there are not that many displays.
    static void SetMonitorIndex(int newMonitorIndex);
    /// The index of the last display that reports a width above 0.
    static int GetBiggestMonitor();

protected:
    void Start() override;

private:
    void ChooseDisplay();
    void FirstRun();
    void ReadStored();
};

} // namespace brisal
