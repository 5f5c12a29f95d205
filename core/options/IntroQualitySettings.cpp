/*
 * Keeps the first-run quality choices in the preference store and applies them at each start.
 * Start fills the list of screen modes, settles the display, lets FirstRun write the initial
 * values when "FirstTime" is still 0, and then has ReadStored copy the stored values into the
 * fields and apply the quality level and screen mode. FirstRun and ReadStored pass values only
 * through the store, so FirstRun has to come first.
 */
#include "core/options/IntroQualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

namespace brisal {

ENGINE_REGISTER_COMPONENT(IntroQualitySettings)

using engine::Preferences;

void IntroQualitySettings::Reflect(engine::TypeBuilder<IntroQualitySettings>& t) {
    ENGINE_FIELD(GeneralQualityOptions);
    ENGINE_FIELD(TreeLODQuality);
}

void IntroQualitySettings::SetMonitorIndex(int newMonitorIndex) {
    const int displays = static_cast<int>(engine::Screen::displays().size());
    // Valid indices run from 0 to displays - 1: with two displays, 1 is stored as it is, while 2
    // or -1 becomes 0.
    Preferences::SetInt(kDisplayIndexKey,
                        newMonitorIndex >= 0 && newMonitorIndex < displays ? newMonitorIndex : 0);
}

int IntroQualitySettings::GetBiggestMonitor() {
    const auto& displays = engine::Screen::displays();
    int index = 0;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i)
        if (displays[static_cast<size_t>(i)].systemWidth > 0)
            index = i;
    return index;
}

void IntroQualitySettings::Start() {
    // Filled before anything else, because FirstRun and ReadStored both index this list.
    SupportedResolutions = engine::Screen::resolutions();
    SupportedResolutionsString.clear();
    for (const engine::Resolution& mode : SupportedResolutions)
        SupportedResolutionsString.push_back(
            fmt::format("{}x{}@{}", mode.width, mode.height, mode.refreshRate));

    ChooseDisplay();
    if (Preferences::GetInt("FirstTime") == 0)
        FirstRun();
    ReadStored();

    // Read before it is set to 1 below, so a start that finds another value stays in the intro and
    // the next one goes on to the skip scene.
    if (Preferences::GetInt("SkipIntro") == 1) {
        if (engine::Engine::Current().Scenes().Build().IndexOf(kSkipScene) >= 0)
            engine::SceneManager::LoadScene(kSkipScene);
        else
            LogError("the scene \"{}\" is not in the build; the intro is not skipped", kSkipScene);
    }
    Preferences::SetInt("SkipIntro", 1);
    // Comes after the last write, so one call covers the display, first-run and corrected
    // resolution values too.
    Preferences::Save();
}

void IntroQualitySettings::ChooseDisplay() {
    if (Preferences::GetInt("GetPrimaryDisplay") != 0) {
        // The stored index goes through the range check again, so a display that has since been
        // disconnected falls back to 0.
        SetMonitorIndex(Preferences::GetInt(kDisplayIndexKey));
        return;
    }
    Preferences::SetInt("GetPrimaryDisplay", 1);
    SetMonitorIndex(GetBiggestMonitor());
}

void IntroQualitySettings::FirstRun() {
    if (SupportedResolutions.empty()) {
        engine::Log::Warning(
            "[IntroQualitySettings] the screen offers no modes; the screen mode is left as it is");
    } else {
        const int last = static_cast<int>(SupportedResolutions.size()) - 1;
        const engine::Resolution& mode = SupportedResolutions.back();
        engine::Screen::SetResolution(mode.width, mode.height, true);
        // Stores the index, not the size, so ReadStored picks the same mode: with 12 modes this is
        // 11.
        Preferences::SetInt("ResolutionSetting", last);
    }
    // Set even when the screen offered no modes, so the defaults below are written once and don't
    // overwrite later choices.
    Preferences::SetInt("FirstTime", 1);
    Preferences::SetInt("BloomFX", 1);
    Preferences::SetInt("DoFFX", 1);
    Preferences::SetInt("VignetteFX", 1);
    Preferences::SetInt("MotionBlur", 1);
    Preferences::SetInt("SESSAO", 1);
    Preferences::SetInt("AntiAliasing", 1);
    Preferences::SetInt("SunShafts", 1);
    Preferences::SetInt("GeneralQuality", 5);
    Preferences::SetInt("TreeQuality", 4);
    Preferences::SetInt("ReveduvTextureQuality", 11);
}

void IntroQualitySettings::ReadStored() {
    GeneralQualityGFX = Preferences::GetInt("GeneralQuality");
    TreeQualityGFX = Preferences::GetInt("TreeQuality");
    BloomGFX = Preferences::GetInt("BloomFX");
    DoFGFX = Preferences::GetInt("DoFFX");
    VignetteGFX = Preferences::GetInt("VignetteFX");
    MotionBlurGFX = Preferences::GetInt("MotionBlur");
    SESSAOGFX = Preferences::GetInt("SESSAO");
    AntiAliasingGFX = Preferences::GetInt("AntiAliasing");
    SunShaftsGFX = Preferences::GetInt("SunShafts");
    ResolutionSetting = Preferences::GetInt("ResolutionSetting");
    ReveduvMaxTextureQuality = Preferences::GetInt("ReveduvTextureQuality");

    engine::QualitySettings::SetQualityLevel(GeneralQualityGFX);
    TreeQuality = TreeQualityGFX;

    if (SupportedResolutions.empty())
        return;
    const int last = static_cast<int>(SupportedResolutions.size()) - 1;
    // The list may be shorter than when the index was stored: with 10 modes, 14 becomes 9 and -3
    // becomes 0. The corrected index is written back.
    if (ResolutionSetting > last || ResolutionSetting < 0) {
        ResolutionSetting = ResolutionSetting < 0 ? 0 : last;
        Preferences::SetInt("ResolutionSetting", ResolutionSetting);
    }
    const engine::Resolution& mode = SupportedResolutions[static_cast<size_t>(ResolutionSetting)];
    engine::Screen::SetResolution(mode.width, mode.height, true);
}

} // namespace brisal
