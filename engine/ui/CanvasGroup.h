#pragma once
// Fades and gates a whole UI subtree: alpha multiplies every graphic below, and a group can
// stop its subtree from taking clicks or selection.

#include "engine/core/Component.h"
#include "engine/ui/UnitFloat.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup, Component)
public:
    /// Making or destroying one tells the layout cache to look at its object's components again.
    CanvasGroup();
    ~CanvasGroup() override;
    static void Reflect(TypeBuilder<CanvasGroup>& t);

    /// Opacity of the subtree, 0..1.
    float alpha() const { return alpha_.value; }
    /// Sets the opacity, clamped to 0..1.
    void SetAlpha(float value);

    // Written through the setters, which tell the layout (see RectTransform).
    /// False makes every selectable below non-interactable.
    bool interactable = true;
    /// False lets pointer ray casts pass through the subtree.
    bool blocksRaycasts = true;
    /// True stops groups above from affecting this subtree.
    bool ignoreParentGroups = false;
    void SetInteractable(bool value) { Write(interactable, value); }
    void SetBlocksRaycasts(bool value) { Write(blocksRaycasts, value); }
    void SetIgnoreParentGroups(bool value) { Write(ignoreParentGroups, value); }

    /// What the groups on `object` and above make of it (enabled groups only).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool operator==(const Effect&) const = default;
    };
    /// Combines the groups from `object` up to the root or a group ignoring its parents.
    static Effect Resolve(const GameObject* object);

protected:
    void OnEnable() override { TellLayout(); }
    void OnDisable() override { TellLayout(); }

private:
    void Write(bool& field, bool value) {
        if (field != value) {
            field = value;
            TellLayout();
        }
    }
    /// Marks this object's rectangle written.
    void TellLayout() const;
    UnitFloat alpha_;
};

} // namespace engine
