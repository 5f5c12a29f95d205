/*
 * Keeps a table of quality presets and a separate working copy of the chosen one, both inside the
 * render world's quality state. Choosing a level or replacing the table with a non-empty one
 * copies a whole preset over the working copy. The getters read that copy and the setters change
 * only it, so the table keeps its presets and single changes last until the next such copy. The
 * queued frame limit and target frame rate sit outside the presets and survive a level switch.
 */
#include "engine/render/QualitySettings.h"

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

namespace engine {

namespace {
QualityState& State() {
    return RenderWorld::Get().quality;
}

// Rows fill QualityLevel by position, so their order must match the struct's field order. Rows run
// from lowest to highest, and the constructor starts on the last one.
std::vector<QualityLevel> DefaultLevels() {
    //  name         texture vSync lod  shadows                   resolution                   distance AA
    //  lights
    return {
        {"Very Low", 1, 0, 0.3f, ShadowQuality::Disable, ShadowResolution::Low, 15.0f, 0, 0},
        {"Low", 0, 0, 0.4f, ShadowQuality::Disable, ShadowResolution::Low, 20.0f, 0, 0},
        {"Medium", 0, 1, 0.7f, ShadowQuality::HardOnly, ShadowResolution::Low, 20.0f, 0, 1},
        {"High", 0, 1, 1.0f, ShadowQuality::All, ShadowResolution::Medium, 40.0f, 0, 2},
        {"Very High", 0, 1, 1.5f, ShadowQuality::All, ShadowResolution::High, 70.0f, 2, 3},
        {"Ultra", 0, 1, 2.0f, ShadowQuality::All, ShadowResolution::High, 150.0f, 2, 4},
    };
}
} // namespace

// Reading levels.size() here relies on levels being declared before level in the struct, since
// members initialise in declaration order. Six default rows give index 5, "Ultra".
QualityState::QualityState() : levels(DefaultLevels()), level(static_cast<int>(levels.size()) - 1) {
    current = levels.back();
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& l : State().levels)
        out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    QualityState& s = State();
    // SetLevels accepts an empty table, and then there is no last index to clamp to.
    if (s.levels.empty()) {
        Log::Error("QualitySettings.SetQualityLevel: there are no quality levels");
        return;
    }
    const int last = static_cast<int>(s.levels.size()) - 1;
    if (index < 0 || index > last) {
        Log::Error("QualitySettings.SetQualityLevel: level {} is out of range 0..{}; clamped", index, last);
        // With six levels, 9 becomes 5 and -1 becomes 0, so the lookup below stays inside the
        // table.
        index = Mathf::Clamp(index, 0, last);
    }
    s.level = index;
    // Copies the full preset even when the index is unchanged, which drops values set one by one.
    s.current = s.levels[static_cast<size_t>(index)];
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    QualityState& s = State();
    s.levels = std::move(levels);
    // With no preset to copy, the current values stay as they were and the getters keep answering
    // with them.
    if (s.levels.empty()) {
        s.level = 0;
        return;
    }
    // Level 5 with a new table of three becomes 2.
    s.level = Mathf::Clamp(s.level, 0, static_cast<int>(s.levels.size()) - 1);
    s.current = s.levels[static_cast<size_t>(s.level)];
}

int QualitySettings::masterTextureLimit() {
    return State().current.masterTextureLimit;
}
void QualitySettings::SetMasterTextureLimit(int value) {
    State().current.masterTextureLimit = Mathf::Clamp(value, 0, 3);
}

int QualitySettings::vSyncCount() {
    return State().current.vSyncCount;
}
void QualitySettings::SetVSyncCount(int value) {
    if (value < 0 || value > 4) {
        Log::Error("QualitySettings.vSyncCount: {} is not 0..4; unchanged", value);
        return;
    }
    State().current.vSyncCount = value;
}

float QualitySettings::lodBias() {
    return State().current.lodBias;
}
void QualitySettings::SetLodBias(float value) {
    State().current.lodBias = value;
}
ShadowQuality QualitySettings::shadows() {
    return State().current.shadows;
}
void QualitySettings::SetShadows(ShadowQuality value) {
    State().current.shadows = value;
}
ShadowResolution QualitySettings::shadowResolution() {
    return State().current.shadowResolution;
}
void QualitySettings::SetShadowResolution(ShadowResolution value) {
    State().current.shadowResolution = value;
}
float QualitySettings::shadowDistance() {
    return State().current.shadowDistance;
}
void QualitySettings::SetShadowDistance(float value) {
    // A negative distance is stored as 0, without an error.
    State().current.shadowDistance = Mathf::Max(0.0f, value);
}

int QualitySettings::antiAliasing() {
    return State().current.antiAliasing;
}
void QualitySettings::SetAntiAliasing(int value) {
    if (value != 0 && value != 2 && value != 4 && value != 8) {
        Log::Error("QualitySettings.antiAliasing: {} is not 0, 2, 4 or 8; unchanged", value);
        return;
    }
    State().current.antiAliasing = value;
}

int QualitySettings::pixelLightCount() {
    return State().current.pixelLightCount;
}
void QualitySettings::SetPixelLightCount(int value) {
    State().current.pixelLightCount = Mathf::Max(0, value);
}
int QualitySettings::maxQueuedFrames() {
    return State().maxQueuedFrames;
}
void QualitySettings::SetMaxQueuedFrames(int value) {
    // Held beside the current preset, not in it; 12 is stored as 10.
    State().maxQueuedFrames = Mathf::Clamp(value, 0, 10);
}
int QualitySettings::targetFrameRate() {
    return State().targetFrameRate;
}
void QualitySettings::SetTargetFrameRate(int value) {
    State().targetFrameRate = value;
}

} // namespace engine
