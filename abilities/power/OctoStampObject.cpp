/*
 * Spreads power through a chain of turnable tiles by recursion: OnGetPower on a tile asks its
 * connector ends which other ends they touch, and each of those calls OnGetPower on its own tile,
 * until only powered tiles are met. These calls flip Powered at once, while Update follows over
 * later frames with the glow and the turn. A stamp cuts and restores power through MainScript, so
 * OnGetMainScript has to come before it.
 */
#include "abilities/power/OctoStampObject.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(OctoStampObject)
ENGINE_REGISTER_COMPONENT(OctoConnectionPart)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
const engine::Name kCheckForPower("CheckForPower");
const engine::Vector3 kQuarterTurn{0.0f, 90.0f, 0.0f};
} // namespace

void OctoStampObject::Reflect(engine::TypeBuilder<OctoStampObject>& t) {
    ENGINE_FIELD(RotatingPart);
    ENGINE_FIELD(ReduzeHolder);
    ENGINE_FIELD(EmissionPart);
    ENGINE_FIELD(connections);
    ENGINE_FIELD(Powered);
    ENGINE_FIELD(EmissionColor);
    ENGINE_FIELD(BeginPart);
    ENGINE_FIELD(EndPart);
    ENGINE_FIELD(RotateAudio);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(CheckForPower);
    ENGINE_HANDLER(OnGivePower);
    ENGINE_HANDLER(OnLosePower);
    ENGINE_HANDLER(OnGetPower);
    ENGINE_HANDLER(OnSetRotation);
}

void OctoStampObject::Start() {
    if (!RotatingPart)
        LogError("field 'RotatingPart' is not set; the tile does not turn");
    thisRenderer = EmissionPart ? EmissionPart->GetComponent<engine::Renderer>() : nullptr;
    if (!thisRenderer) {
        LogError("field 'EmissionPart' has no renderer; the tile does not glow");
    } else {
        // The glow is the renderer's second material, its own copy so that tiles glow apart.
        std::vector<std::shared_ptr<engine::Material>> materials = thisRenderer->materials();
        // With fewer than two materials thisMat stays null and ShowCharge does nothing, yet charge
        // still runs, so an end tile without a glow can still complete the puzzle.
        if (materials.size() >= 2)
            thisMat = materials[1];
        else
            LogError(
                "field 'EmissionPart' has {} material(s), the glow needs a second; the tile does not glow",
                materials.size());
    }
    // A tile powered from the start shows its full glow at once instead of fading in.
    charge = Powered ? 1.0f : 0.0f;
    ShowCharge();
}

void OctoStampObject::ShowCharge() {
    if (thisMat)
        thisMat->SetColor(kEmissionColor, EmissionColor * charge);
}

void OctoStampObject::OnGetMainScript(PowerChain* _mainScript) {
    MainScript = _mainScript;
}

void OctoStampObject::OnSetRotation() {
    if (EndPart || !RotatingPart)
        return;
    if (BeginPart)
        RotatingPart->transform()->Rotate(kQuarterTurn, engine::Space::Self);
    else
        OnRandomStartRotation();
}

void OctoStampObject::OnRandomStartRotation() {
    if (!RotatingPart)
        return;
    // Four quarters make 360 degrees and leave the tile as it stood, so a draw of 1 to 4 can give
    // each of the four orientations, the starting one included.
    const int quarters = engine::Random::Global().RangeInclusive(1, 4);
    RotatingPart->transform()->Rotate(kQuarterTurn * static_cast<float>(quarters), engine::Space::Self);
}

void OctoStampObject::OnGivePower() {
    for (const engine::Ref<OctoConnectionPart>& connection : connections)
        if (connection)
            connection->OnGetPower();
}

void OctoStampObject::OnGetPower() {
    if (Powered)
        return;
    // Has to be set before the power is passed on: the neighbour's ends touch this tile's ends in
    // return and call back here, and only the check above ends that recursion.
    Powered = true;
    isEnabled = true;
    OnGivePower();
}

// Darkens this tile alone and tells no neighbour. The fade starts from the present charge, so a
// tile that had reached 0.4 is dark after 0.4 s.
void OctoStampObject::OnLosePower() {
    if (!Powered)
        return;
    isEnabled = true;
    Powered = false;
}

void OctoStampObject::OnActivateAbility() {
    if (MainScript)
        MainScript->OnLosePower();
    else
        LogError("no power puzzle has claimed this tile (MainScript); the chain keeps its power");
    CharactersManager* hub = CharactersManager::Instance.Get();
    const ReduzeLocations* reduze = hub ? hub->ReduzeLocation.Get() : nullptr;
    if (ReduzeHolder && reduze && reduze->Root) {
        const engine::Transform* root = reduze->Root->transform();
        ReduzeHolder->transform()->SetPositionAndRotation(root->position(), root->rotation());
        if (RotateAudio && AudioManager::Instance)
            AudioManager::Instance->OnPlaySFX(RotateAudio, 1.0f, ReduzeHolder->transform()->position());
        // hub cannot be null here, since reduze was read through it. Update ends this event when
        // the turn is done.
        hub->OnEnableCinematicEvent(ReduzeHolder.Get());
    } else if (!ReduzeHolder) {
        LogError("field 'ReduzeHolder' is not set; Reduze does not ride along");
    }
    if (RotatingPart) {
        oldRotation = RotatingPart->transform()->rotation();
        newRotation = oldRotation * engine::QuaternionMath::AngleAxis(90.0f, engine::Vector3{0, 1, 0});
        rotateSpeed = 0.0f;
        rotating = true;
    }
    // Touching ends are searched for only when power is passed on, so a contact gained or lost by
    // the turn counts from the next time power is given.
    Invoke(kCheckForPower, kPowerBackDelay);
}

void OctoStampObject::CheckForPower() {
    if (MainScript)
        MainScript->OnGivePower();
}

void OctoStampObject::Update() {
    const float dt = engine::Time::deltaTime();
    if (rotating) {
        // Counts seconds, which for a turn of 1 s is also the share done. The cap below makes the
        // last step land on newRotation: 0.99 plus a frame of 0.02 gives 1.01, used as 1.
        rotateSpeed += dt;
        if (RotatingPart)
            RotatingPart->transform()->SetRotation(
                engine::QuaternionMath::Lerp(oldRotation, newRotation, std::min(rotateSpeed, 1.0f)));
        if (rotateSpeed >= 1.0f) {
            rotating = false;
            if (CharactersManager* hub = CharactersManager::Instance.Get(); hub && ReduzeHolder)
                hub->OnDisableCinematicEvent(ReduzeHolder.Get());
        }
    }
    if (!isEnabled)
        return;
    if (Powered) {
        charge += dt;
        if (charge >= 1.0f) {
            charge = 1.0f;
            // Clearing this makes an end tile report once per charge-up, not on every later frame.
            isEnabled = false;
            if (EndPart && MainScript)
                MainScript->OnCompleted();
        }
    } else {
        charge -= dt;
        if (charge <= 0.0f) {
            charge = 0.0f;
            isEnabled = false;
        }
    }
    ShowCharge();
}

void OctoConnectionPart::Reflect(engine::TypeBuilder<OctoConnectionPart>& t) {
    ENGINE_HANDLER(OnGetPower);
}

void OctoConnectionPart::OnGetPower() {
    for (const engine::Ref<engine::Collider>& collider :
         engine::Physics::OverlapSphere(transform()->position(), kTouchRadius)) {
        if (!collider)
            continue;
        // The sphere can also find this end's own collider, which the test against this drops. The
        // component is looked for on the collider's own object, so the two have to sit together.
        const auto* other = collider->GetComponent<OctoConnectionPart>();
        if (!other || other == this)
            continue;
        // A connector end sits two levels below its tile: tile, turning part, end.
        const engine::Transform* turning = collider->transform()->parent();
        const engine::Transform* tileTransform = turning ? turning->parent() : nullptr;
        auto* tile = tileTransform ? tileTransform->GetComponent<OctoStampObject>() : nullptr;
        if (!tile) {
            LogError(
                "the connector end '{}' touching it is not two levels below a power tile; no power passes",
                collider->gameObject()->name());
            continue;
        }
        tile->OnGetPower();
    }
}

} // namespace brisal
