/*
 * Judges inserted balls and turns the tube. RotateState links the two: a push advances it, Update
 * eases the visible part towards it, and a wrong ball leaves through the dispenser at that index.
 * The aphid reports a ball in two messages, first the colour value and then the enum, and the
 * second one triggers the decision.
 */
#include "puzzles/wool/WoolTube.h"

#include "abilities/registry/PickupDatabase.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "characters/hub/CharactersManager.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(WoolTube)

void WoolTube::Reflect(engine::TypeBuilder<WoolTube>& t) {
    ENGINE_FIELD(DoorToOpen);
    ENGINE_FIELD(CorrectBallOfWool);
    ENGINE_FIELD(ColorDisplay);
    ENGINE_FIELD(PlaceLocation);
    ENGINE_FIELD(Tube);
    ENGINE_FIELD(PushLocation);
    ENGINE_FIELD(RotationObjects);
    ENGINE_FIELD(BallOfWoolCurves);
    ENGINE_FIELD(ShootWoolBall);
    ENGINE_FIELD(AcceptWoolBall);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnWoolBallColor);
    ENGINE_HANDLER(OnWoolBallColorEnum);
}

void WoolTube::Start() {
    // Without the pickup table the display keeps its own colour; the door is still told which
    // colour is wanted.
    if (PickupDatabase* table = PickupDatabase::Instance.Get()) {
        const engine::Color wanted = table->OnReturnPickupInfo(CorrectBallOfWool).PickupColor;
        if (ColorDisplay)
            if (auto* renderer = ColorDisplay->GetComponent<engine::Renderer>())
                if (const auto material = renderer->material()) {
                    material->SetColor("_Color", wanted);
                    material->EnableKeyword("_EMISSION");
                    material->SetColor("_EmissionColor", wanted);
                }
    }
    if (DoorToOpen)
        DoorToOpen->SendMessage("OnSetColorVisual", engine::Value(CorrectBallOfWool),
                                engine::SendMessageOptions::DontRequireReceiver);
    else
        LogError("field 'DoorToOpen' is not set; the right colour opens nothing");
    if (!PlaceLocation)
        LogError("field 'PlaceLocation' is not set; no aphid can insert a ball");
    if (RotationObjects.empty())
        LogError("field 'RotationObjects' is empty; the tube does not turn");
    // A shorter list is reported but allowed: only the directions past its end have no dispenser.
    if (BallOfWoolCurves.size() < RotationObjects.size())
        LogError("field 'BallOfWoolCurves' holds {} dispenser(s) for {} direction(s); a wrong colour in a "
                 "direction without one is dropped",
                 BallOfWoolCurves.size(), RotationObjects.size());
}

void WoolTube::Update() {
    if (RotationObjects.empty() || !Tube)
        return;
    // The index stays in range because OnActivateAbility wraps it by the size of this same list.
    const engine::GameObject* direction = RotationObjects[static_cast<size_t>(RotateState)].Get();
    if (!direction)
        return;
    engine::Transform& tube = *Tube->transform();
    // Each frame covers a share of the angle still left, so the turn starts fast and settles
    // softly. At 60 frames per second that is 1/30 a frame, leaving about 13% after one second.
    tube.SetRotation(engine::QuaternionMath::Lerp(tube.rotation(), direction->transform()->rotation(),
                                                  2.0f * engine::Time::deltaTime()));
}

void WoolTube::GoToLocation(engine::Component* source) {
    ResponderSteps::WalkTo(*this, PushLocation.Get(), "PushLocation", source);
}

// Starts the push only; the direction changes in OnActivateAbility.
void WoolTube::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void WoolTube::OnActivateAbility() {
    if (RotationObjects.empty())
        return;
    // Wraps round: three directions give 0, 1, 2, 0. The new index counts at once, so a ball
    // judged while the tube is still easing round already goes the new way.
    RotateState = (RotateState + 1) % static_cast<int>(RotationObjects.size());
    LogInfo("the tube turns to direction {}", RotateState);
}

void WoolTube::OnWoolBallColor(engine::Color color) {
    woolColor = color;
}

// The right colour ends here and uses no dispenser, whichever way the tube points. A wrong one
// depends on RotateState: with two dispensers, directions 0 and 1 shoot it out, while direction 2
// logs a warning and drops it. With no dispensers at all it is dropped without a warning.
void WoolTube::OnWoolBallColorEnum(E_PickUpable color) {
    pickUpableEnum = color;
    if (color == CorrectBallOfWool) {
        LogInfo("{} is the right colour; the door opens", engine::EnumName(color));
        Play(AcceptWoolBall);
        if (DoorToOpen)
            DoorToOpen->BroadcastMessage("OnActivateAbilityByScript", {},
                                         engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    if (BallOfWoolCurves.empty())
        return;
    BallOfWoolDrop* out = static_cast<size_t>(RotateState) < BallOfWoolCurves.size()
                              ? BallOfWoolCurves[static_cast<size_t>(RotateState)].Get()
                              : nullptr;
    if (!out) {
        LogWarning("{} is the wrong colour and direction {} has no dispenser; the ball is dropped",
                   engine::EnumName(color), RotateState);
        return;
    }
    LogInfo("{} is the wrong colour; shot out in direction {}", engine::EnumName(color), RotateState);
    Play(ShootWoolBall);
    // The colour is set before the release, so that the dispenser sends out the ball just refused
    // and not its previous colour.
    out->OnSetColorEnum(color);
    out->OnActivateAbilityWithoutReduze();
}

// A missing clip or audio manager means silence, so callers need not check either.
void WoolTube::Play(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 1.0f, transform()->position());
}

} // namespace brisal
