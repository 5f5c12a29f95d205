/*
 * Builds a complete Rovuza rig and hands it to the hub, so that a test can call a hub ability and
 * read the outcome from the rig, the scanner's material or the hub's state. SetUp extends the base
 * fixture, wires every reference and then runs one frame before the test body starts. Tests next
 * place targets or markers and put them in the hub's lists through the helpers, since abilities
 * read those lists. Time passes only through frames, counted at 60 to the second.
 */
#pragma once
// Rovuza on the ability ground: its rig (body, turning part, spot light, big-light lamp and
// particles, an animator with the bool "BigLight", the scan beam), the scan effect with its
// material on the main camera, the scan colours (lead alpha 0.5: a scan runs) and sounds, and a
// fabric catalogue with three fabrics. Scan targets are placed near Reduze and listed by hand, as
// phase 4 of the pulse leaves them; BigLightProbe counts what a big-light marker fires.

#include "abilities/markers/RovuzaAbility_Object.h"
#include "abilities/markers/RovuzaLocations.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/scan/ScannerEffect.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"
#include "tests/characters/hub/ReduzeAbilitiesFixture.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace brisal::test {

// Reflect registers OnActivateAbility as a handler, so the marker's message can reach it through
// the engine. Each delivery adds one to fired, so a test can tell a single activation from a
// repeated one.
class BigLightProbe : public engine::Behaviour {
    ENGINE_COMPONENT(BigLightProbe, engine::Behaviour)
public:
    int fired = 0;
    static void Reflect(engine::TypeBuilder<BigLightProbe>& t) { ENGINE_HANDLER(OnActivateAbility); }
    void OnActivateAbility() { ++fired; }
};

// Shared base for tests that need Rovuza. The pointers below are filled by SetUp and lead to the
// same objects the hub refers to, so a change made through either side is seen by both.
class RovuzaTest : public ReduzeAbilitiesTest {
protected:
    /// The fabrics the catalogue holds.
    static constexpr E_AllFabrics kCatalogue[] = {E_AllFabrics::Leather27, E_AllFabrics::Knitted12,
                                                  E_AllFabrics::Simple3};

    void SetUp() override {
        // The base fixture comes first because the hub used below is set up there.
        ReduzeAbilitiesTest::SetUp();
        rovuza_ = engine::GameObject::Create("Rovuza");
        rovuza_->transform()->SetPosition({-10, 2, -10});
        rig_ = rovuza_->AddComponent<RovuzaLocations>();
        rotator_ = Child(rovuza_, "Rotator");
        // The rotator is a child of the body and carries the spot light and the beam. Turning it
        // aims both without turning the body, which is why facing is read from the rotator and
        // position from the body.
        rig_->Rotator = rotator_;
        engine::GameObject* mainLight = Child(rotator_, "MainLight");
        spot_ = mainLight->AddComponent<engine::Light>();
        spot_->type = engine::LightType::Spot;
        // Ten degrees is the narrow angle the hub aims for outside the big light, so the spot
        // starts at rest and any widening comes from the state under test.
        spot_->spotAngle = 10;
        rig_->MainLight = mainLight;
        lamp_ = Child(rovuza_, "BigLight")->AddComponent<engine::Light>();
        lamp_->intensity = 0;
        rig_->BigLight = lamp_;
        rig_->BiglightParticles = Child(rovuza_, "BigLightParticles");
        // The particles start inactive, so finding them active later shows that an ability or a
        // machine entry switched them on.
        rig_->BiglightParticles->SetActive(false);
        animator_ = rovuza_->AddComponent<engine::Animator>();
        animator_->SetRuntimeAnimatorController(RovuzaController());
        beam_ = Child(rotator_, "ScanBeam")->AddComponent<engine::ParticleSystem>();
        hub_->RovuzaLocation = rig_;
        hub_->RovuzaObject = rovuza_;
        hub_->RovuzaRotator = rotator_;
        hub_->RovuzaAnimator = animator_;
        hub_->ScanBeam = beam_;

        scanner_ = engine::Camera::main()->gameObject()->AddComponent<ScannerEffect>();
        // Each test gets a fresh material, so colours read through Stored cannot come from an
        // earlier test.
        scanner_->Material = std::make_shared<engine::Material>("Scanner");
        scanner_->SetEnabled(false);
        hub_->Scanner = scanner_;
        hub_->Leading = {0.2f, 0.8f, 1.0f, 0.5f};
        hub_->Middle = {0.1f, 0.4f, 0.9f, 0.3f};
        hub_->Trail = {0.0f, 0.2f, 0.5f, 0.2f};
        hub_->HorizontalBar = {1.0f, 1.0f, 1.0f, 0.1f};
        // The error colours differ from the normal ones in every slot, so a stored colour tells
        // which of the two sets a scan used.
        hub_->LeadingError = {1.0f, 0.1f, 0.1f, 0.5f};
        hub_->MiddleError = {0.8f, 0.0f, 0.0f, 0.3f};
        hub_->TrailError = {0.5f, 0.0f, 0.0f, 0.2f};
        hub_->HorizontalBarError = {1.0f, 0.5f, 0.5f, 0.1f};
        // At ten seconds the clips outlast short waits, so a sound that has stopped early was cut
        // off and did not simply run out.
        hub_->RovuzaScanStart = engine::AudioClip::Create("ScanStart", 10.0);
        hub_->RovuzaScanNegative = engine::AudioClip::Create("ScanNegative", 10.0);

        engine::GameObject* catalogue = engine::GameObject::Create("Fabrics");
        // Each child carries the enum name that Known later asks for, while the definition's Name
        // gets " cloth" added, so the two kinds of name cannot be confused. The children exist
        // before the database component is added to their parent.
        for (E_AllFabrics fabric : kCatalogue) {
            auto* definition = Child(catalogue, std::string(engine::EnumName(fabric)))->AddComponent<Fabric>();
            definition->Name = std::string(engine::EnumName(fabric)) + " cloth";
        }
        fabrics_ = catalogue->AddComponent<FabricDatabase>();
        // One frame runs only after all references are set, so components that start in it find
        // the rig complete.
        Frames(1);
    }

    // A minimal controller: the BigLight bool, false at first, and one layer with one state. Tests
    // read the parameter itself, so no transitions are needed.
    static std::shared_ptr<engine::AnimatorController> RovuzaController() {
        static const char* kText = R"({"parameters": [{"name": "BigLight", "type": "Bool", "default": false}],
                                       "layers": [{"name": "Base Layer", "states": [{"name": "Float"}]}]})";
        std::string error;
        return engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "rovuza", error);
    }

    /// A scan target of `fabric` at `position`, with a solid sphere collider.
    ScanableObject* Target(const std::string& name, engine::Vector3 position,
                           E_AllFabrics fabric = E_AllFabrics::Leather27, float size = 2.0f) {
        engine::GameObject* object = Place(name, position);
        auto* target = object->AddComponent<ScanableObject>();
        target->FabricReward = fabric;
        target->ObjectSize = size;
        return target;
    }
    /// The hub's list of scan targets near Reduze, as phase 4 leaves it.
    void ListTargets(std::initializer_list<ScanableObject*> targets) {
        // Clearing first makes a second call replace the targets. BigLightMarker differs: it
        // appends, so repeated calls build up a list.
        hub_->ScanObjects.clear();
        for (ScanableObject* target : targets)
            hub_->ScanObjects.emplace_back(target->transform());
    }
    /// A big-light marker listed as phase 6 leaves it.
    BigLightProbe* BigLightMarker(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<RovuzaAbility_Object>()->AbilityNeeded = E_RovuzaAbility::BigLight;
        hub_->RovuzaBigLightObjects.emplace_back(object->transform());
        // The probe sits on the same object as the marker, so it receives what is fired at that
        // marker and at no other. Returning it lets the test count per marker.
        return object->AddComponent<BigLightProbe>();
    }
    bool Known(E_AllFabrics fabric) const { return fabrics_->OnCheckKnown(engine::EnumName(fabric)); }
    // This is not the opposite of RovuzaButtonsDisabled. With only Scan enabled both return false,
    // so a test should expect the one it means to be true and not negate the other.
    bool RovuzaButtonsEnabled() const {
        return Enabled(E_RovuzaAbility::Scan) && Enabled(E_RovuzaAbility::BigLight) &&
               Enabled(E_RovuzaAbility::Activate);
    }
    bool RovuzaButtonsDisabled() const {
        return !Enabled(E_RovuzaAbility::Scan) && !Enabled(E_RovuzaAbility::BigLight) &&
               !Enabled(E_RovuzaAbility::Activate);
    }
    // Converts seconds to whole frames at 60 per second. Adding 0.5 rounds to the nearest frame
    // where the cast alone would cut off: a product of 11.9999 still gives 12 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    E_RovuzaCharacterStates RovuzaState() const { return hub_->CurrentRovuzaCharacterState; }
    // Reads the colour from the material on the scanner, which shows what was really passed to the
    // effect and not just what the hub's colour fields hold.
    engine::Color Stored(const char* property) const { return scanner_->Material->GetColor(property); }

    engine::GameObject* rovuza_ = nullptr;
    engine::GameObject* rotator_ = nullptr;
    RovuzaLocations* rig_ = nullptr;
    engine::Light* spot_ = nullptr;
    engine::Light* lamp_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::ParticleSystem* beam_ = nullptr;
    ScannerEffect* scanner_ = nullptr;
    FabricDatabase* fabrics_ = nullptr;
};

} // namespace brisal::test
