#pragma once
// Reduze's head look-at, on his body object: every few seconds it picks one of the look-at markers
// the hub's pulse found in front of him (or the idle target), moves the aim point towards it and
// shows the marker's emotion on his head.

#include "characters/look/E_ObjectEmotionTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeCreature;

class ReduzeLookAtController : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeLookAtController, engine::Behaviour)
public:
    /// When false Reduze looks at the idle target.
    bool lookAtAllowed = true;
    /// The object of the current target.
    engine::Ref<engine::GameObject> CurrentLookAtObject;
    /// The emotion of the current target.
    E_ObjectEmotionTypes CurrentEmotion = E_ObjectEmotionTypes::Neutral;
    /// The point the head aims at; it moves towards the target.
    engine::Ref<engine::Transform> LookAtObject;
    /// The resting target in front of Reduze.
    engine::Ref<engine::Transform> IdleLookAt;
    /// The creature builder on the same object, found at creation.
    engine::Ref<ReduzeCreature> thisCreatureController;
    /// The current target.
    engine::Ref<engine::Transform> lookAtPosition;
    /// Range of the aiming speed.
    float MinimumRandomSpeed = 2.0f;
    float MaximumRandomSpeed = 7.0f;
    /// Range of the seconds spent on one target.
    float MinimumLookatTime = 2.0f;
    float MaximumLookatTime = 8.0f;
    /// The candidates of the last choice.
    std::vector<engine::Ref<engine::Transform>> lookAtList;
    /// The forced candidate of the last choice.
    engine::Ref<engine::Transform> _forceLookat;
    bool forceLookatFound = false;
    /// Aiming speed of the current target.
    float currentSpeed = 0.0f;
    /// Seconds on the current target, and the seconds allowed.
    float currentLookatTime = 0.0f;
    float maxLookatTime = 0.0f;
    /// Widest angle, in degrees, between Reduze's forward direction and a target.
    float maxAngle = 125.0f;

    static void Reflect(engine::TypeBuilder<ReduzeLookAtController>& t);

    /// The target becomes current and its emotion shows on Reduze's head.
    void SetLookAtObjectPosition(engine::Transform* _lookAtPosition);
    void SetLookAtAllowed(bool _value);
    /// The next frame chooses a new target (Reduze ended a turn).
    void OnForceUpdateLookat();
    /// Chooses the next target among the markers in front of Reduze.
    void ChangeLookat();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// True when `target` lies less than maxAngle from Reduze's forward direction.
    bool InView(const engine::Transform& target) const;
};

} // namespace brisal
