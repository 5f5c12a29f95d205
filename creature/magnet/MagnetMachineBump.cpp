/*
 * Keeps one two-sided switch consistent: its position, animation trigger and Fixed flag change
 * together in StandAt, which both the setup and each hit go through. Awake draws the sides first,
 * and OnSetup must follow before any hit, because it hands over the two positions. The animator
 * goes off a second after setup and is on again from activation until clean-up.
 */
#include "creature/magnet/MagnetMachineBump.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineBump)

namespace {
const engine::Name kDelay("Delay");
const engine::Name kGoLeft("GoLeft");
const engine::Name kGoRight("GoRight");
constexpr float kAnimatorOffDelay = 1.0f;
} // namespace

void MagnetMachineBump::Reflect(engine::TypeBuilder<MagnetMachineBump>& t) {
    ENGINE_FIELD(SwitchAnimation);
    ENGINE_FIELD(SwitchTop);
    ENGINE_HANDLER(OnActivate);
    ENGINE_HANDLER(OnCleanUp);
    ENGINE_HANDLER(OnHit);
    ENGINE_HANDLER(Delay);
}

void MagnetMachineBump::Awake() {
    engine::Random& random = engine::Random::Global();
    // The upper bound 2 is left out, so each draw gives 0 or 1, and a switch may already start on
    // its correct side.
    currentPosition = random.Range(0, 2);
    correctPosition = random.Range(0, 2);
    Fixed = correctPosition == currentPosition;
    // The switch is often behind the camera when it flips: it must still finish its move.
    if (SwitchAnimation)
        SwitchAnimation->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;
}

void MagnetMachineBump::OnSetup(const engine::Vector3& _position0, const engine::Vector3& _position1,
                                const std::shared_ptr<engine::Material>& _row1,
                                const std::shared_ptr<engine::Material>& _row2) {
    position0 = _position0;
    position1 = _position1;
    StandAt(currentPosition);
    if (engine::Renderer* top = SwitchTop ? SwitchTop->GetComponent<engine::Renderer>() : nullptr) {
        std::vector<std::shared_ptr<engine::Material>> materials = top->sharedMaterials();
        if (materials.size() < 2)
            materials.resize(2);
        materials[1] = correctPosition == 1 ? _row2 : _row1;
        // Our meshes are of one part, drawn with the first material alone: the top shows the row
        // through its first slot as well, or the player could not see which side is right.
        materials[0] = materials[1];
        top->SetSharedMaterials(std::move(materials));
    } else {
        LogError("field 'SwitchTop' has no renderer; the switch does not show its correct side");
    }
    CancelInvoke(kDelay);
    Invoke(kDelay, kAnimatorOffDelay);
}

void MagnetMachineBump::OnActivate() {
    // Without this, entering within a second of the setup would have the pending Delay switch the
    // animator off again.
    CancelInvoke(kDelay);
    if (SwitchAnimation)
        SwitchAnimation->SetEnabled(true);
}

void MagnetMachineBump::OnCleanUp() {
    if (SwitchAnimation)
        SwitchAnimation->SetEnabled(false);
}

// Two hits cancel out: with correct side 1 and current side 0, the first gives side 1 and Fixed
// true, the second side 0 and Fixed false. MagnetMachine's SettlePress relies on this to correct
// an even count.
void MagnetMachineBump::OnHit() {
    StandAt(currentPosition == 1 ? 0 : 1);
}

void MagnetMachineBump::Delay() {
    OnCleanUp();
}

void MagnetMachineBump::StandAt(int side) {
    currentPosition = side;
    transform()->SetLocalPosition(side == 1 ? position1 : position0);
    if (SwitchAnimation)
        SwitchAnimation->SetTrigger(side == 1 ? kGoRight : kGoLeft);
    Fixed = correctPosition == currentPosition;
}

} // namespace brisal
