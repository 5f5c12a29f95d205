#pragma once
// Base of everything a canvas draws (text, images): a colour, whether it takes pointer hits, and
// the tint a selectable's colour transition gives it. Nothing is drawn; the values are recorded.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    /// Making or destroying one tells the layout cache to look at its object's components again.
    Graphic();
    ~Graphic() override;
    static void Reflect(TypeBuilder<Graphic>& t);

    // Written through the setters, which tell the layout (see RectTransform).
    /// The graphic's own colour.
    Color color = Color::White;
    /// Takes part in pointer ray casts.
    bool raycastTarget = true;
    void SetColor(const Color& value);
    void SetRaycastTarget(bool value);

    /// The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;
    /// The layout rectangle of this object; null when it has none.
    RectTransform* rectTransform() const;

    /// The tint of the selectable transition (multiplies `color` when drawn).
    const Color& tint() const { return tint_; }
    /// Starts a tint transition; headless, it is reached at once (the duration is recorded).
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    /// Grows whenever a CrossFadeColor changes some graphic's tint or fade duration: the render
    /// step's refresh of the widgets' tints stands while this and what the states read do.
    static std::uint64_t TintChanges() { return tintChanges_; }
    /// The alpha multiplier of CrossFadeAlpha (toggles fade their check mark with it).
    float crossFadeAlpha() const { return alpha_; }
    /// Sets the fade alpha (reached at once headless).
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// Seconds of the last requested fade.
    float lastFadeDuration() const { return fadeDuration_; }

    /// The colour as drawn: colour x tint x fade x enclosing canvas groups' alpha.
    Color DrawnColor() const;

    /// Whether a pointer at `screenPoint` hits this graphic, given that it lies in its rectangle
    /// (images test their alpha here).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    /// What Raycast reads beyond the rectangle and the drawn colour; the layout cache compares it
    /// to know when a repeated pointer ray cast would answer differently.
    struct HitInputs {
        float threshold = 0.0f;
        const void* sprite = nullptr;
    };
    virtual HitInputs RaycastInputs() const { return {}; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Marks this object's rectangle written: something a pointer ray cast reads here changed.
    void TellLayout() const;

private:
    static std::uint64_t tintChanges_;
    Color tint_ = Color::White;
    float alpha_ = 1.0f;
    float fadeDuration_ = 0.0f;
    // Asked for by every pointer cast: kept until a rectangle is made or destroyed anywhere.
    mutable RectTransform* rect_ = nullptr;
    mutable std::uint64_t rectSeen_ = 0;
};

} // namespace engine
