/*
 * Holds seven plain settings structs and an asset that owns one of each by value. The member
 * initialisers are the defaults: loading starts from a default-constructed profile and writes the
 * record's values over them. Each struct lists its own fields in a static Reflect, defined in
 * PostProcessing.cpp, so the loader there can fill a whole struct without naming its fields.
 */
#pragma once
// The post-processing effects as parameter records: each effect has an `enabled` switch and its
// values. A profile is an asset ("PostProcessProfile") that volumes share; nothing is drawn.

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

namespace engine {

// Declared only: Reflect takes the builder by reference, so users of this header need not pull in
// Reflection.h.
template <class S>
class StructBuilder;

ENGINE_ENUM(AmbientOcclusionMode, ScalableAmbientObscurance, MultiScaleVolumetricObscurance)
ENGINE_ENUM(AmbientOcclusionQuality, Lowest, Low, Medium, High, Ultra)
ENGINE_ENUM(KernelSize, Small, Medium, Large, VeryLarge)
ENGINE_ENUM(GradingMode, LowDefinitionRange, HighDefinitionRange, External)

struct BloomSettings {
    bool enabled = false;
    // Zero by default, so a record that sets only `enabled` still has an intensity of 0.
    float intensity = 0.0f;
    float threshold = 1.0f;
    float softKnee = 0.5f;
    float diffusion = 7.0f;
    Color color = Color::White;
    /// The cheaper, lower quality variant.
    bool fastMode = false;
    // A field added above must be named in Reflect too, or it keeps its default whatever the data
    // says.
    static void Reflect(StructBuilder<BloomSettings>& s);
};

struct AmbientOcclusionSettings {
    bool enabled = false;
    AmbientOcclusionMode mode = AmbientOcclusionMode::MultiScaleVolumetricObscurance;
    float intensity = 0.0f;
    AmbientOcclusionQuality quality = AmbientOcclusionQuality::Medium;
    float radius = 0.25f;
    static void Reflect(StructBuilder<AmbientOcclusionSettings>& s);
};

// There is no intensity here or in MotionBlurSettings, and the numeric defaults are not zero, so
// `enabled` is the only switch.
struct DepthOfFieldSettings {
    bool enabled = false;
    float focusDistance = 10.0f;
    float aperture = 5.6f;
    float focalLength = 50.0f;
    KernelSize kernelSize = KernelSize::Medium;
    static void Reflect(StructBuilder<DepthOfFieldSettings>& s);
};

struct MotionBlurSettings {
    bool enabled = false;
    float shutterAngle = 270.0f;
    int sampleCount = 10;
    static void Reflect(StructBuilder<MotionBlurSettings>& s);
};

struct VignetteSettings {
    bool enabled = false;
    Color color = Color::Black;
    Vector2 center{0.5f, 0.5f};
    float intensity = 0.0f;
    float smoothness = 0.2f;
    float roundness = 1.0f;
    bool rounded = false;
    static void Reflect(StructBuilder<VignetteSettings>& s);
};

struct ColorGradingSettings {
    bool enabled = false;
    GradingMode gradingMode = GradingMode::HighDefinitionRange;
    float postExposure = 0.0f;
    float temperature = 0.0f;
    float tint = 0.0f;
    Color colorFilter = Color::White;
    float hueShift = 0.0f;
    float saturation = 0.0f;
    float contrast = 0.0f;
    float brightness = 0.0f;
    static void Reflect(StructBuilder<ColorGradingSettings>& s);
};

struct ChromaticAberrationSettings {
    bool enabled = false;
    float intensity = 0.0f;
    bool fastMode = false;
    static void Reflect(StructBuilder<ChromaticAberrationSettings>& s);
};

class PostProcessProfile : public Asset {
public:
    // The same string the loader is registered under in RegisterPostProcessAssets; change both
    // together.
    const char* Kind() const override { return "PostProcessProfile"; }

    /// The effects, each with its `enabled` switch.
    BloomSettings bloom;
    AmbientOcclusionSettings ambientOcclusion;
    DepthOfFieldSettings depthOfField;
    MotionBlurSettings motionBlur;
    VignetteSettings vignette;
    ColorGradingSettings colorGrading;
    ChromaticAberrationSettings chromaticAberration;
};

} // namespace engine
