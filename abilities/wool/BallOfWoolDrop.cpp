/*
 * Releases a tinted ball of wool and follows its roll. Both activation handlers lead to
 * NewBallOfWool, which clears ballDropped, and Update then watches the path until its end and sets
 * the flag again. OnPickedUp hides and rewinds the ball, and OnReset does the same and re-arms the
 * marker kept from OnActivateAbility.
 */
#include "abilities/wool/BallOfWoolDrop.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/registry/PickupDatabase.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BallOfWoolDrop)

namespace {

const engine::Name kColor("_Color");

// An object that is not set, or has no renderer or material, is passed over without a log line, as
// the foliage may be left out.
void Tint(const engine::Ref<engine::GameObject>& object, const engine::Color& color) {
    auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer)
        return;
    if (std::shared_ptr<engine::Material> material = renderer->material())
        material->SetColor(kColor, color);
}

} // namespace

void BallOfWoolDrop::Reflect(engine::TypeBuilder<BallOfWoolDrop>& t) {
    ENGINE_FIELD(AphidWoolTransportScript);
    ENGINE_FIELD(WoolBall);
    ENGINE_FIELD(TreeFoliage);
    ENGINE_FIELD(Color);
    ENGINE_FIELD(WoolMove);
    ENGINE_FIELD(BallOfWoolSpeed);
    ENGINE_FIELD(WoolBallLand);
    ENGINE_FIELD(WoolDropLocation);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilityWithoutReduze);
    ENGINE_HANDLER(OnSetColorEnum);
    ENGINE_HANDLER(OnPickedUp);
    ENGINE_HANDLER(OnReset);
}

void BallOfWoolDrop::Start() {
    if (!WoolBall)
        LogError("field 'WoolBall' is not set; no ball is shown");
    if (!WoolMove)
        LogError("field 'WoolMove' is not set; the ball does not roll");
    ShowBall(false);
    SetColorVisual();
}

void BallOfWoolDrop::ShowBall(bool visible) {
    if (WoolBall)
        WoolBall->SetActive(visible);
}

void BallOfWoolDrop::SetColorVisual() {
    // A colour without a pickup definition gives the all-zero record, so the ball turns clear.
    color = PickupDatabase::Instance ? PickupDatabase::Instance->OnReturnPickupInfo(Color).PickupColor
                                     : engine::Color{0, 0, 0, 0};
    Tint(WoolBall, color);
    Tint(TreeFoliage, color);
}

void BallOfWoolDrop::OnActivateAbility(engine::Component* _marker) {
    // A marker of another type gives null: the ball still rolls, but OnReset then has nothing to
    // arm.
    abilityObject = dynamic_cast<ReduzeAbility_Object*>(_marker);
    NewBallOfWool();
}

void BallOfWoolDrop::OnActivateAbilityWithoutReduze() {
    NewBallOfWool();
}

void BallOfWoolDrop::NewBallOfWool() {
    ballDropped = false;
    ShowBall(true);
    if (WoolMove) {
        WoolMove->speedFactor = BallOfWoolSpeed;
        WoolMove->Play();
    }
    LogInfo("a ball of {} rolls", engine::EnumName(Color));
    // The aphid is told last, when the ball is already shown and its path started.
    if (AphidWoolTransportScript)
        AphidWoolTransportScript->OnNewBallOfWool(this);
}

void BallOfWoolDrop::Update() {
    // ballDropped starts out true, so nothing lands at load; after a release the end of the path,
    // position 1, is acted on in one frame only.
    if (ballDropped || !WoolMove || WoolMove->normalizedPosition() < 1.0f)
        return;
    ballDropped = true;
    LogInfo("the ball of {} has landed", engine::EnumName(Color));
    if (WoolBallLand && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(WoolBallLand, 1.0f, transform()->position());
}

void BallOfWoolDrop::OnPickedUp() {
    if (WoolMove) {
        WoolMove->Stop();
        // NewBallOfWool does not rewind, so a position left at 1 could count as a landing as soon
        // as the next ball is released.
        WoolMove->SetNormalizedPosition(0.0f);
    }
    ShowBall(false);
}

void BallOfWoolDrop::OnReset() {
    OnPickedUp();
    if (abilityObject)
        abilityObject->IsReady = true;
}

void BallOfWoolDrop::OnSetColorEnum(E_PickUpable _color) {
    Color = _color;
    // Only the tint changes, so a ball that is already rolling takes the new colour on its way.
    SetColorVisual();
}

} // namespace brisal
