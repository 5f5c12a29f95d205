/*
 * Combines the canvas groups that apply to an object by walking from it to the root of its tree.
 * Changes to alpha go through SetAlpha, which marks the object's RectTransform as written when the
 * value differs.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <bit>
#include <cstdint>

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup)

CanvasGroup::CanvasGroup() {
    RectTransform::PartsChanged();
}

CanvasGroup::~CanvasGroup() {
    RectTransform::PartsChanged();
}

void CanvasGroup::SetAlpha(float value) {
    float clamped = UnitFloat::Clamp(value);
    // Comparing bits rather than values treats 0.0 and -0.0 as different and an identical NaN as
    // unchanged.
    if (std::bit_cast<std::uint32_t>(clamped) != std::bit_cast<std::uint32_t>(alpha_.value)) {
        alpha_.value = clamped;
        TellLayout();
    }
}

void CanvasGroup::TellLayout() const {
    if (auto* rt = GetComponent<RectTransform>())
        rt->MarkWritten();
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_);
    ENGINE_FIELD(interactable);
    ENGINE_FIELD(blocksRaycasts);
    ENGINE_FIELD(ignoreParentGroups);
    ENGINE_HANDLER(SetAlpha);
}

// Alphas multiply, so a group of 0.5 under another of 0.5 gives a factor of 0.25, while a single
// false switches off interactable or blocksRaycasts for good. A null object gets the default
// Effect.
CanvasGroup::Effect CanvasGroup::Resolve(const GameObject* object) {
    Effect effect;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        // Straight over the component list: a query per object must not build a list.
        for (const auto& owned : t->gameObject()->Components()) {
            const Component* c = owned.get();
            // Disabled groups and those awaiting destruction are skipped entirely, so their
            // ignoreParentGroups does not end the walk either.
            if (c->IsDestroyRequested() || !c->GetType().IsA(StaticType()) || !c->enabled())
                continue;
            auto* group = static_cast<const CanvasGroup*>(c);
            effect.alpha *= group->alpha();
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // Only noted here and acted on after the loop, so the other groups on the same object
            // still count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return effect;
}

} // namespace engine
