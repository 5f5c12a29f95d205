// The knitting machine in the world: its animator off at the first frame and kept running 2 s past
// a switch-off (so a quick return leaves no gap), the marks upright, and the hiders that veil
// Reduze's worn parts (a part without a mesh is told and skipped, the others still veiled).

#include "creature/knitting/KnittingMachineController.h"
#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include "engine/render/ParticleSystem.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using A = E_ReduzeAbility;

// Checks the machine by itself, without the knitting screen. The fixture assigns the animator,
// particle objects, entry mark and hiders before the first frame, because that frame switches the
// animator off and sets the mark upright. One test then follows the delayed switch-off by counting
// frames, 60 to the second. The other dresses Reduze and compares each hider with the worn part it
// should cover, so it needs the parts built before the hiders are enabled.
class KnittingMachineControllerTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("KnittingMachine");
        machine_ = object->AddComponent<KnittingMachineController>();
        machine_->KnittingMachineAnimator = Child(object, "Model")->AddComponent<engine::Animator>();
        machine_->ParticleSystemArm = Child(object, "Arm");
        machine_->ParticleSystemSwish = Child(object, "Swish");
        machine_->ReduzeEnterObject = Child(object, "Enter");
        // The tilt is applied first and the heading second. Forward (0, 0, 1) becomes about (0,
        // -0.34, 0.94) after the 20 degrees and (0.94, -0.34, 0) after the 90. With the tilt
        // removed it must be (1, 0, 0), which the first test checks.
        machine_->ReduzeEnterObject->transform()->SetRotation(
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
            glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
        // Pointers to the machine's own references, so the loop fills in its fields and not copies
        // of them.
        engine::Ref<engine::ParticleSystem>* hiders[] = {
            &machine_->ParticleHiderLegs, &machine_->ParticleHiderArmLeft, &machine_->ParticleHiderArmRight,
            &machine_->ParticleHiderBody, &machine_->ParticleHiderHead};
        for (auto* hider : hiders) {
            *hider = Child(object, "Hider")->AddComponent<engine::ParticleSystem>();
            (*hider)->emission.enabled = false;
            (*hider)->gameObject()->SetActive(false);
        }
        Frames(1);
    }

    KnittingMachineController* machine_ = nullptr;
};

TEST_F(KnittingMachineControllerTest, AnimatorStartsOffAndOutlivesASwitchOffByTwoSeconds) {
    EXPECT_FALSE(machine_->KnittingMachineAnimator->enabled());
    EXPECT_EQ(machine_->gameObject()->layer(), 2);
    const glm::vec3 forward = machine_->ReduzeEnterObject->transform()->rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "the mark keeps only its heading";
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);

    machine_->OnToggleParticleSystemArm(true);
    EXPECT_TRUE(machine_->KnittingMachineAnimator->enabled());
    EXPECT_TRUE(machine_->ParticleSystemArm->activeSelf());

    // Off, and back on within the 2 s: the pending switch-off is dropped.
    machine_->OnToggleParticleSystemArm(false);
    // The particles go off at once; only the animator is kept running.
    EXPECT_FALSE(machine_->ParticleSystemArm->activeSelf());
    EXPECT_FALSE(machine_->ParticleSystemSwish->activeSelf());
    Frames(60);
    EXPECT_TRUE(machine_->KnittingMachineAnimator->enabled());
    machine_->OnToggleParticleSystemArm(true);
    // With the 60 frames before it this makes 150 since the switch-off, past the 120 that 2 s
    // take. The animator would be off by now if the return had not dropped the pending switch-off.
    Frames(90);
    EXPECT_TRUE(machine_->KnittingMachineAnimator->enabled());

    machine_->OnToggleParticleSystemArm(false);
    // 110 frames are just short of the 120, and the 15 that follow reach 125, so the two checks
    // enclose the 2 s limit.
    Frames(110);
    EXPECT_TRUE(machine_->KnittingMachineAnimator->enabled());
    Frames(15);
    EXPECT_FALSE(machine_->KnittingMachineAnimator->enabled());
}

TEST_F(KnittingMachineControllerTest, HidersVeilEachWornPartAndSkipAPartWithoutMesh) {
    StandardFabrics();
    AddAnimal("ElephantDamaged", {{E_BodyPart::Legs, {A::Jump}}});
    AddAnimal("Elephant", {{E_BodyPart::Legs, {A::Run}}});
    MakeParts();
    MakeReduze();
    ASSERT_TRUE(Dress());
    // The head's mesh is missing in the scene.
    creature_->head->GetComponent<BodyPart>()->SkinnedMeshRenderer.Reset();

    machine_->OnEnableParticleHider();
    // The head is left out because its renderer reference has been cleared; it is checked
    // separately below.
    const std::pair<engine::ParticleSystem*, engine::GameObject*> veiled[] = {
        {machine_->ParticleHiderLegs, creature_->legs},
        {machine_->ParticleHiderArmLeft, creature_->armLeft},
        {machine_->ParticleHiderArmRight, creature_->armRight},
        {machine_->ParticleHiderBody, creature_->body}};
    for (const auto& [hider, part] : veiled) {
        SCOPED_TRACE(part->name());
        EXPECT_TRUE(hider->gameObject()->activeSelf());
        EXPECT_TRUE(hider->emission.enabled);
        EXPECT_EQ(hider->shape.shapeType, engine::ParticleShapeType::SkinnedMeshRenderer);
        // The hider must emit from the very renderer the part wears, not from an equal one.
        EXPECT_EQ(hider->shape.skinnedMeshRenderer.Get(),
                  part->GetComponent<BodyPart>()->SkinnedMeshRenderer.Get());
        EXPECT_EQ(hider->transform()->position(), part->transform()->position());
    }
    // The head's hider object is switched on like the others, but its emission stays off as there
    // is no mesh to emit from.
    EXPECT_TRUE(machine_->ParticleHiderHead->gameObject()->activeSelf());
    EXPECT_FALSE(machine_->ParticleHiderHead->emission.enabled);
    EXPECT_TRUE(log_.Contains("has no worn part mesh"));

    machine_->OnDisableParticleHider();
    // One hider that was emitting and one that never did: disabling has to leave both in the same
    // state.
    for (engine::ParticleSystem* hider :
         {machine_->ParticleHiderLegs.Get(), machine_->ParticleHiderHead.Get()}) {
        EXPECT_FALSE(hider->emission.enabled);
        EXPECT_FALSE(hider->gameObject()->activeSelf());
    }
}

} // namespace
} // namespace brisal::test
