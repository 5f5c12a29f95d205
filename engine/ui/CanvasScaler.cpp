/*
 * Turns a screen size into pixels per UI unit, either a fixed factor or a fit to the reference
 * resolution. ComputeScale answers from a memo of the last call while its inputs stand, and
 * otherwise has Fit work the scale out and stores it with those inputs. Since the fields can be
 * written directly, nothing clears the memo: each call compares them instead.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasScaler)

CanvasScaler::CanvasScaler() {
    RectTransform::PartsChanged();
}

CanvasScaler::~CanvasScaler() {
    RectTransform::PartsChanged();
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    ENGINE_FIELD(uiScaleMode);
    ENGINE_FIELD(scaleFactor);
    ENGINE_FIELD(referenceResolution);
    ENGINE_FIELD(screenMatchMode);
    ENGINE_FIELD(matchWidthOrHeight);
}

float CanvasScaler::ComputeScale() const {
    return ComputeScale(Screen::width(), Screen::height());
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
    // The fields are public and compared as bits: the same bits give the same answer.
    const Memo& m = memo_;
    // Comparing bits lets a NaN field still match itself; 0 and -0 differ, which costs just a
    // recomputation.
    if (m.valid && m.mode == uiScaleMode && m.match == screenMatchMode && m.width == screenWidth &&
        m.height == screenHeight && std::bit_cast<std::uint32_t>(m.factor) == std::bit_cast<std::uint32_t>(scaleFactor) &&
        std::bit_cast<std::uint32_t>(m.blend) == std::bit_cast<std::uint32_t>(matchWidthOrHeight) &&
        std::bit_cast<std::uint64_t>(m.reference) == std::bit_cast<std::uint64_t>(referenceResolution))
        return m.scale;
    const float scale = Fit(screenWidth, screenHeight);
    // Values follow Memo's declaration order. A new input read by Fit must join Memo, this list
    // and the comparison above, or stale scales come back.
    memo_ = Memo{uiScaleMode, screenMatchMode, scaleFactor, matchWidthOrHeight, referenceResolution,
                 screenWidth, screenHeight, scale, true};
    return scale;
}

float CanvasScaler::Fit(int screenWidth, int screenHeight) const {
    // ConstantPhysicalSize lands here too and acts as a constant factor.
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // For 1600x900 against 800x600, w is 2 and h is 1.5: Expand gives 1.5, Shrink 2, and a match
    // of 0.5 about 1.73.
    float w = static_cast<float>(screenWidth) / referenceResolution.x;
    float h = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(w, h);
    case ScreenMatchMode::Shrink:
        return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending in log space keeps 0.5 fair between a doubled width and a halved height.
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

} // namespace engine
