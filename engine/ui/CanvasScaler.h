#pragma once
// Scales a screen-space canvas: a constant factor, or to fit a reference resolution.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

namespace engine {

ENGINE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
ENGINE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler, Component)
public:
    /// Making or destroying one tells the layout cache to look at its object's components again.
    CanvasScaler();
    ~CanvasScaler() override;
    static void Reflect(TypeBuilder<CanvasScaler>& t);

    /// How the scale is chosen.
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// The factor of ConstantPixelSize.
    float scaleFactor = 1.0f;
    /// The resolution the layout was made for (ScaleWithScreenSize).
    Vector2 referenceResolution{800.0f, 600.0f};
    /// How ScaleWithScreenSize fits a screen of another shape.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, between blends (logarithmically).
    float matchWidthOrHeight = 0.0f;

    /// UI units to pixels for the current screen.
    float ComputeScale() const;
    /// UI units to pixels for a screen of that size.
    float ComputeScale(int screenWidth, int screenHeight) const;

private:
    /// The inputs of the last ComputeScale and its answer: the layout asks each check, and
    /// the fit takes a power and two logarithms.
    struct Memo {
        ScaleMode mode = ScaleMode::ConstantPixelSize;
        ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;
        float factor = 0.0f, blend = 0.0f;
        Vector2 reference{0.0f, 0.0f};
        int width = 0, height = 0;
        float scale = 1.0f;
        bool valid = false;
    };
    mutable Memo memo_;
    float Fit(int screenWidth, int screenHeight) const;
};

} // namespace engine
