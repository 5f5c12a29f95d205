/*
 * Chooses what Reduze looks at and eases the aim point towards it. Update counts the time on the
 * current target and calls ChangeLookat when it runs out, and every choice ends in
 * SetLookAtObjectPosition, which keeps target, object and emotion in step and passes the emotion
 * to the creature. ChangeLookat filters the hub's markers by view angle, lets the character state
 * override the choice, and otherwise draws among the higher priorities.
 */
#include "characters/look/ReduzeLookAtController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/look/ReduzeLookAtComponent.h"
#include "characters/fronts/ReduzeCreature.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeLookAtController)

void ReduzeLookAtController::Reflect(engine::TypeBuilder<ReduzeLookAtController>& t) {
    ENGINE_FIELD(lookAtAllowed);
    ENGINE_FIELD(LookAtObject).Required();
    ENGINE_FIELD(IdleLookAt).Required();
    ENGINE_FIELD(MinimumRandomSpeed);
    ENGINE_FIELD(MaximumRandomSpeed);
    ENGINE_FIELD(MinimumLookatTime);
    ENGINE_FIELD(MaximumLookatTime);
    ENGINE_FIELD(maxAngle);
    ENGINE_HANDLER(SetLookAtAllowed);
    ENGINE_HANDLER(OnForceUpdateLookat);
    ENGINE_HANDLER(ChangeLookat);
}

void ReduzeLookAtController::Awake() {
    // Kept only to pass on emotions; without it targets are still chosen and followed.
    thisCreatureController = GetComponent<ReduzeCreature>();
}

void ReduzeLookAtController::Start() {
    // At the first frame rather than at creation: the head's animator below this object is only
    // ready once the whole body has woken.
    SetLookAtObjectPosition(IdleLookAt);
}

// Accepts null, which clears the target and makes the next allowed Update choose again. A target
// without a marker, as the idle one may be, counts as Neutral.
void ReduzeLookAtController::SetLookAtObjectPosition(engine::Transform* _lookAtPosition) {
    lookAtPosition = _lookAtPosition;
    CurrentLookAtObject = _lookAtPosition ? _lookAtPosition->gameObject() : nullptr;
    const ReduzeLookAtComponent* marker =
        _lookAtPosition ? _lookAtPosition->GetComponent<ReduzeLookAtComponent>() : nullptr;
    CurrentEmotion = marker ? marker->objectEmotionType() : E_ObjectEmotionTypes::Neutral;
    if (thisCreatureController)
        thisCreatureController->SetEmotion(CurrentEmotion);
}

void ReduzeLookAtController::SetLookAtAllowed(bool _value) {
    lookAtAllowed = _value;
}

void ReduzeLookAtController::OnForceUpdateLookat() {
    // Puts the time past its limit, so the next Update chooses a new target if looking is allowed.
    currentLookatTime = maxLookatTime + 1.0f;
}

bool ReduzeLookAtController::InView(const engine::Transform& target) const {
    const engine::Vector3 to = target.position() - transform()->position();
    // Only the angle counts, not the distance. At 125 degrees a target may lie up to 35 degrees
    // behind Reduze's side.
    return engine::VectorMath::Angle(transform()->forward(), to) < maxAngle;
}

void ReduzeLookAtController::Update() {
    // Neither timer moves while looking is not allowed, so the count goes on from where it
    // stopped.
    if (!lookAtAllowed) {
        SetLookAtObjectPosition(IdleLookAt);
        return;
    }
    const float dt = engine::Time::deltaTime();
    currentLookatTime += dt;
    // The limit starts at 0, so the first allowed frame already makes a choice.
    if (currentLookatTime >= maxLookatTime || !lookAtPosition) {
        maxLookatTime = engine::Random::Global().Range(MinimumLookatTime, MaximumLookatTime);
        currentLookatTime = 0.0f;
        ChangeLookat();
        return;
    }
    if (InView(*lookAtPosition)) {
        // Covers a share of the remaining distance each frame, so the aim slows as it gets near:
        // speed 5 at 0.02 s moves it 10 percent of the way.
        if (LookAtObject)
            LookAtObject->SetPosition(engine::VectorMath::Lerp(
                LookAtObject->position(), lookAtPosition->position(), currentSpeed * dt));
        return;
    }
    const CharactersManager* hub = CharactersManager::Instance.Get();
    // A target out of view is given up by a limit of 0, which forces a new choice next frame.
    // During a turn it is kept, since the view direction is changing.
    if (!hub || hub->CurrentCharacterState != E_CharacterStates::Rotating)
        maxLookatTime = 0.0f;
}

void ReduzeLookAtController::ChangeLookat() {
    engine::Random& random = engine::Random::Global();
    currentSpeed = random.Range(MinimumRandomSpeed, MaximumRandomSpeed);
    lookAtList.clear();
    _forceLookat = nullptr;
    forceLookatFound = false;
    const CharactersManager* hub = CharactersManager::Instance.Get();
    // Entries without a marker must be dropped here, as the priority and force tests below use the
    // marker without checking for null.
    if (hub)
        for (const auto& entry : hub->LookatObjects)
            if (entry && entry->GetComponent<ReduzeLookAtComponent>() && InView(*entry))
                lookAtList.push_back(entry);

    const E_CharacterStates state = hub ? hub->CurrentCharacterState : E_CharacterStates::Idle;
    if (state == E_CharacterStates::InKnittingMachine) {
        SetLookAtObjectPosition(IdleLookAt);
        return;
    }
    // During a turn only the marker with this exact object name is taken; if it is not in view the
    // current target stays.
    if (state == E_CharacterStates::Rotating) {
        for (const auto& entry : lookAtList)
            if (entry->gameObject()->name() == "MouseReduzeLookAtComponent") {
                SetLookAtObjectPosition(entry);
                return;
            }
        return;
    }
    if (lookAtList.empty()) {
        SetLookAtObjectPosition(IdleLookAt);
        return;
    }
    auto priorityOf = [](const engine::Ref<engine::Transform>& entry) {
        return entry->GetComponent<ReduzeLookAtComponent>()->priority();
    };
    // Highest first, which the counting loop at the end relies on; equal priorities keep the hub's
    // order.
    std::stable_sort(lookAtList.begin(), lookAtList.end(),
                     [&](const auto& a, const auto& b) { return priorityOf(a) > priorityOf(b); });
    // The list is not empty at this point, so reading its front is valid.
    const int highest = priorityOf(lookAtList.front());
    // The draw never rises above the highest priority, so the best candidates always stay in, also
    // when every priority is 0 or below.
    const int threshold = highest > 1 ? random.RangeInclusive(1, highest - 1) : highest;
    // Searches the whole list, not only the part above the threshold, so a low priority does not
    // keep a forced marker out.
    for (const auto& entry : lookAtList)
        if (entry->GetComponent<ReduzeLookAtComponent>()->forceLookat()) {
            _forceLookat = entry;
            forceLookatFound = true;
        }
    if (forceLookatFound) {
        SetLookAtObjectPosition(_forceLookat);
        return;
    }
    // Counts the leading entries that reach the threshold. With priorities 50, 30 and 10 and a
    // threshold of 20, two are kept and each is equally likely. The first always qualifies, so the
    // draw below has at least one entry.
    size_t kept = 0;
    while (kept < lookAtList.size() && priorityOf(lookAtList[kept]) >= threshold)
        ++kept;
    SetLookAtObjectPosition(lookAtList[static_cast<size_t>(random.Range(0, static_cast<int>(kept)))]);
}

} // namespace brisal
