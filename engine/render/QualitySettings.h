#pragma once
// Quality levels and the current quality values, kept per engine. Switching the level copies the
// level's preset into the current values; each value can then be changed on its own.

#include "engine/core/Enum.h"

#include <string>
#include <vector>

namespace engine {

ENGINE_ENUM(ShadowQuality, Disable, HardOnly, All)
ENGINE_ENUM(ShadowResolution, Low, Medium, High, VeryHigh)

/// The values a quality level sets.
struct QualityLevel {
    std::string name;
    /// Halvings of every texture when drawn (0 = full size, 1 = half, 2 = quarter).
    int masterTextureLimit = 0;
    /// Vertical blanks to wait per frame (0 = no vertical sync).
    int vSyncCount = 1;
    /// Level-of-detail distance factor.
    float lodBias = 1.0f;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 150.0f;
    /// Multisampling (0, 2, 4 or 8).
    int antiAliasing = 0;
    int pixelLightCount = 4;
};

/// The quality state one engine keeps.
struct QualityState {
    std::vector<QualityLevel> levels;
    int level = 0;
    QualityLevel current;
    int maxQueuedFrames = 2;
    int targetFrameRate = -1;
    QualityState();
};

class QualitySettings {
public:
    /// Names of the levels, lowest first.
    static std::vector<std::string> names();
    /// Index of the current level.
    static int GetQualityLevel();
    /// Switches to a level and takes its values; an index out of range logs an error and is
    /// clamped to the levels there are.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    /// Replaces the level table (a data file or a test); the current level is clamped to it.
    static void SetLevels(std::vector<QualityLevel> levels);

    /// Halvings of every texture when drawn.
    static int masterTextureLimit();
    /// Clamped to 0..3 halvings.
    static void SetMasterTextureLimit(int value);
    /// Vertical blanks waited per frame.
    static int vSyncCount();
    /// 0..4; other values log an error and change nothing.
    static void SetVSyncCount(int value);
    /// Level-of-detail distance factor.
    static float lodBias();
    static void SetLodBias(float value);
    /// Which shadows are drawn, at what resolution and how far.
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality value);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution value);
    static float shadowDistance();
    static void SetShadowDistance(float value);
    /// Multisampling samples.
    static int antiAliasing();
    /// 0, 2, 4 or 8; other values log an error and change nothing.
    static void SetAntiAliasing(int value);
    /// Lights drawn per pixel.
    static int pixelLightCount();
    static void SetPixelLightCount(int value);
    /// Frames the renderer may queue ahead of the display.
    static int maxQueuedFrames();
    static void SetMaxQueuedFrames(int value);
    /// The frame rate the game asks for; -1 means the platform's own.
    static int targetFrameRate();
    static void SetTargetFrameRate(int value);
};

} // namespace engine
