#pragma once
// A value between a minimum and a maximum, optionally whole numbers. Set from code, by the
// pointer (press or drag along the slider) or by navigation along its direction. Its fill and
// handle rectangles follow the value through their anchors.

#include "engine/core/Enum.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

ENGINE_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable, public IDragHandler {
    ENGINE_COMPONENT(Slider, Selectable)
public:
    static void Reflect(TypeBuilder<Slider>& t);

    /// Which way the value grows.
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    /// Placed at the value.
    Ref<RectTransform> handleRect;
    /// Runs with the new value whenever it changes.
    PersistentEventT<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    /// Within min..max (rounded when whole numbers).
    float value() const { return value_; }
    /// Clamps (and rounds), then runs onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    /// A press or drag sets the value from the pointer's position along the slider.
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    /// Navigation along the direction steps the value (1, or a tenth of the range).
    void OnMove(AxisEventData& e) override;

protected:
    void Start() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float StepSize() const { return wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

} // namespace engine
