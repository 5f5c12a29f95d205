#pragma once
// The marker on anything Reduze may look at: the emotion he shows while looking, how much it draws
// his eye, and whether it always wins.

#include "characters/look/E_ObjectEmotionTypes.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeLookAtComponent : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeLookAtComponent, engine::Behaviour)
public:
    /// The emotion Reduze shows while looking at it.
    E_ObjectEmotionTypes ObjectEmotionType = E_ObjectEmotionTypes::Neutral;
    /// Higher draws the eye more often.
    int Priority = 50;
    /// Among the candidates, a forced marker always wins.
    bool ForceLookat = false;

    static void Reflect(engine::TypeBuilder<ReduzeLookAtComponent>& t);

    E_ObjectEmotionTypes objectEmotionType() const { return ObjectEmotionType; }
    int priority() const { return Priority; }
    bool forceLookat() const { return ForceLookat; }
};

} // namespace brisal
