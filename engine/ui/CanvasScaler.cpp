#include "engine/ui/CanvasScaler.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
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
    if (uiScaleMode != ScaleMode::ScaleWithScreenSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    float w = static_cast<float>(Screen::width()) / referenceResolution.x;
    float h = static_cast<float>(Screen::height()) / referenceResolution.y;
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
