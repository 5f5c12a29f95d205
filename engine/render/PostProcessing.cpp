#include "engine/render/PostProcessing.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/render/AssetFieldReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PostProcessVolume)
ENGINE_REGISTER_COMPONENT(PostProcessLayer)

void BloomSettings::Reflect(StructBuilder<BloomSettings>& s) {
    s.Field("enabled", &BloomSettings::enabled);
    s.Field("intensity", &BloomSettings::intensity);
    s.Field("threshold", &BloomSettings::threshold);
    s.Field("softKnee", &BloomSettings::softKnee);
    s.Field("diffusion", &BloomSettings::diffusion);
    s.Field("color", &BloomSettings::color);
    s.Field("fastMode", &BloomSettings::fastMode);
}

void AmbientOcclusionSettings::Reflect(StructBuilder<AmbientOcclusionSettings>& s) {
    s.Field("enabled", &AmbientOcclusionSettings::enabled);
    s.Field("mode", &AmbientOcclusionSettings::mode);
    s.Field("intensity", &AmbientOcclusionSettings::intensity);
    s.Field("quality", &AmbientOcclusionSettings::quality);
    s.Field("radius", &AmbientOcclusionSettings::radius);
}

void DepthOfFieldSettings::Reflect(StructBuilder<DepthOfFieldSettings>& s) {
    s.Field("enabled", &DepthOfFieldSettings::enabled);
    s.Field("focusDistance", &DepthOfFieldSettings::focusDistance);
    s.Field("aperture", &DepthOfFieldSettings::aperture);
    s.Field("focalLength", &DepthOfFieldSettings::focalLength);
    s.Field("kernelSize", &DepthOfFieldSettings::kernelSize);
}

void MotionBlurSettings::Reflect(StructBuilder<MotionBlurSettings>& s) {
    s.Field("enabled", &MotionBlurSettings::enabled);
    s.Field("shutterAngle", &MotionBlurSettings::shutterAngle);
    s.Field("sampleCount", &MotionBlurSettings::sampleCount);
}

void VignetteSettings::Reflect(StructBuilder<VignetteSettings>& s) {
    s.Field("enabled", &VignetteSettings::enabled);
    s.Field("color", &VignetteSettings::color);
    s.Field("center", &VignetteSettings::center);
    s.Field("intensity", &VignetteSettings::intensity);
    s.Field("smoothness", &VignetteSettings::smoothness);
    s.Field("roundness", &VignetteSettings::roundness);
    s.Field("rounded", &VignetteSettings::rounded);
}

void ColorGradingSettings::Reflect(StructBuilder<ColorGradingSettings>& s) {
    s.Field("enabled", &ColorGradingSettings::enabled);
    s.Field("gradingMode", &ColorGradingSettings::gradingMode);
    s.Field("postExposure", &ColorGradingSettings::postExposure);
    s.Field("temperature", &ColorGradingSettings::temperature);
    s.Field("tint", &ColorGradingSettings::tint);
    s.Field("colorFilter", &ColorGradingSettings::colorFilter);
    s.Field("hueShift", &ColorGradingSettings::hueShift);
    s.Field("saturation", &ColorGradingSettings::saturation);
    s.Field("contrast", &ColorGradingSettings::contrast);
    s.Field("brightness", &ColorGradingSettings::brightness);
}

void ChromaticAberrationSettings::Reflect(StructBuilder<ChromaticAberrationSettings>& s) {
    s.Field("enabled", &ChromaticAberrationSettings::enabled);
    s.Field("intensity", &ChromaticAberrationSettings::intensity);
    s.Field("fastMode", &ChromaticAberrationSettings::fastMode);
}

void PostProcessVolume::Reflect(TypeBuilder<PostProcessVolume>& t) {
    t.Field("profile", &PostProcessVolume::profile);
    t.Field("isGlobal", &PostProcessVolume::isGlobal);
    t.Field("weight", &PostProcessVolume::weight);
    t.Field("priority", &PostProcessVolume::priority);
}

void PostProcessLayer::Reflect(TypeBuilder<PostProcessLayer>& t) {
    t.Field("antialiasingMode", &PostProcessLayer::antialiasingMode);
    t.Field("fxaaFastMode", &PostProcessLayer::fxaaFastMode);
    t.Field("fxaaKeepAlpha", &PostProcessLayer::fxaaKeepAlpha);
    t.Field("fogEnabled", &PostProcessLayer::fogEnabled);
    t.Field("fogExcludeSkybox", &PostProcessLayer::fogExcludeSkybox);
}

namespace {
// {"kind": "PostProcessProfile", "bloom": {"enabled": true, "intensity": 2}, "vignette": {...}, ...}
[[maybe_unused]] const bool profileRegistered = [] {
    AssetCache::RegisterKind(
        "PostProcessProfile",
        [](const nlohmann::json& data, const AssetSource& source, std::string&) -> std::shared_ptr<Asset> {
            auto profile = std::make_shared<PostProcessProfile>();
            AssetFieldReader reader(source.filePath);
            reader.Read(data, "bloom", profile->bloom);
            reader.Read(data, "ambientOcclusion", profile->ambientOcclusion);
            reader.Read(data, "depthOfField", profile->depthOfField);
            reader.Read(data, "motionBlur", profile->motionBlur);
            reader.Read(data, "vignette", profile->vignette);
            reader.Read(data, "colorGrading", profile->colorGrading);
            reader.Read(data, "chromaticAberration", profile->chromaticAberration);
            return profile;
        });
    return true;
}();
} // namespace

} // namespace engine
