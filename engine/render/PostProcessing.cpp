/*
 * Describes the post-processing settings to the reflection system and loads profiles from data
 * records. The Reflect functions come in two sorts: those of the effect structs take a
 * StructBuilder and serve the profile loader, those of the two components take a TypeBuilder and
 * cover scene data. RegisterPostProcessAssets has to run before a profile record is loaded, since
 * it hands the cache the function that builds one.
 */
#include "engine/render/PostProcessing.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflection.h"
#include "engine/render/AssetFieldReader.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PostProcessVolume)
ENGINE_REGISTER_COMPONENT(PostProcessLayer)

void BloomSettings::Reflect(StructBuilder<BloomSettings>& s) {
    // The member's name is also its key in the data, as in "intensity": 2, so renaming a member
    // breaks existing records. The macro is given the name alone and relies on the parameter being
    // called `s`.
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(intensity);
    ENGINE_STRUCT_FIELD(threshold);
    ENGINE_STRUCT_FIELD(softKnee);
    ENGINE_STRUCT_FIELD(diffusion);
    ENGINE_STRUCT_FIELD(color);
    ENGINE_STRUCT_FIELD(fastMode);
}

void AmbientOcclusionSettings::Reflect(StructBuilder<AmbientOcclusionSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(mode);
    ENGINE_STRUCT_FIELD(intensity);
    ENGINE_STRUCT_FIELD(quality);
    ENGINE_STRUCT_FIELD(radius);
}

void DepthOfFieldSettings::Reflect(StructBuilder<DepthOfFieldSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(focusDistance);
    ENGINE_STRUCT_FIELD(aperture);
    ENGINE_STRUCT_FIELD(focalLength);
    ENGINE_STRUCT_FIELD(kernelSize);
}

void MotionBlurSettings::Reflect(StructBuilder<MotionBlurSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(shutterAngle);
    ENGINE_STRUCT_FIELD(sampleCount);
}

void VignetteSettings::Reflect(StructBuilder<VignetteSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(color);
    ENGINE_STRUCT_FIELD(center);
    ENGINE_STRUCT_FIELD(intensity);
    ENGINE_STRUCT_FIELD(smoothness);
    ENGINE_STRUCT_FIELD(roundness);
    ENGINE_STRUCT_FIELD(rounded);
}

void ColorGradingSettings::Reflect(StructBuilder<ColorGradingSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(gradingMode);
    ENGINE_STRUCT_FIELD(postExposure);
    ENGINE_STRUCT_FIELD(temperature);
    ENGINE_STRUCT_FIELD(tint);
    ENGINE_STRUCT_FIELD(colorFilter);
    ENGINE_STRUCT_FIELD(hueShift);
    ENGINE_STRUCT_FIELD(saturation);
    ENGINE_STRUCT_FIELD(contrast);
    ENGINE_STRUCT_FIELD(brightness);
}

void ChromaticAberrationSettings::Reflect(StructBuilder<ChromaticAberrationSettings>& s) {
    ENGINE_STRUCT_FIELD(enabled);
    ENGINE_STRUCT_FIELD(intensity);
    ENGINE_STRUCT_FIELD(fastMode);
}

void PostProcessVolume::Reflect(TypeBuilder<PostProcessVolume>& t) {
    ENGINE_FIELD(profile);
    ENGINE_FIELD(isGlobal);
    ENGINE_FIELD(weight);
    ENGINE_FIELD(priority);
}

void PostProcessLayer::Reflect(TypeBuilder<PostProcessLayer>& t) {
    ENGINE_FIELD(antialiasingMode);
    ENGINE_FIELD(fxaaFastMode);
    ENGINE_FIELD(fxaaKeepAlpha);
    ENGINE_FIELD(fogEnabled);
    ENGINE_FIELD(fogExcludeSkybox);
}

// {"kind": "PostProcessProfile", "bloom": {"enabled": true, "intensity": 2}, "vignette": {...}, ...}
void RegisterPostProcessAssets() {
    // The lambda captures nothing, so it can be kept and called long after this function has
    // returned.
    AssetCache::RegisterDataKind(
        "PostProcessProfile",
        [](const DataValue& data, const AssetSource& source, std::string&) -> std::shared_ptr<Asset> {
            // Every load makes a new profile full of defaults; whatever the reader does not write
            // stays so, such as a bloom threshold of 1. The result is never null, and the unnamed
            // error string is left untouched.
            auto profile = std::make_shared<PostProcessProfile>();
            AssetFieldReader reader(source.filePath);
            // These keys are spelled out by hand, so a new effect needs a line here besides its
            // member in PostProcessProfile.
            reader.Read(data, "bloom", profile->bloom);
            reader.Read(data, "ambientOcclusion", profile->ambientOcclusion);
            reader.Read(data, "depthOfField", profile->depthOfField);
            reader.Read(data, "motionBlur", profile->motionBlur);
            reader.Read(data, "vignette", profile->vignette);
            reader.Read(data, "colorGrading", profile->colorGrading);
            reader.Read(data, "chromaticAberration", profile->chromaticAberration);
            return profile;
        });
}

} // namespace engine
