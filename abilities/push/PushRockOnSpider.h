#pragma once
// The rock above the fighting spider: Reduze walks to it and pushes, and the rock falls on the
// spider.

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class PushRockOnSpider : public engine::Behaviour {
    ENGINE_COMPONENT(PushRockOnSpider, engine::Behaviour)
public:
    engine::Ref<RockTarget> SpiderFightScript;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> GoToLocationGameObject;

    static void Reflect(engine::TypeBuilder<PushRockOnSpider>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: the hub plays the push.
    void OnTriggerAbility();
    /// The push took effect: the spider's stand plays the fall.
    void OnActivateAbility(ReduzeAbility_Object* _marker);
};

} // namespace brisal
