#pragma once
// Reduze's abilities on the small walkable ground of the movement tests: the hub gains a positional
// sound manager, effect templates and 10 s clips for every sequence, a straight jump curve, two
// foot-placement and two limb solvers under Root, Reduze's and Rovuza's buttons (one per ability),
// and markers placed by hand in the hub's list (the pulse's own sorting is tested elsewhere).
// MarkerProbe records what a marker's responders receive and, like a walk-to responder, hands the
// marker to the movement controller on "GoToLocation".

#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/registry/PickupDatabase.h"
#include "core/sound/AudioManager.h"
#include "tests/characters/movement/MovementFixture.h"
#include "tests/support/MessageRecorder.h"

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/solvers/FootPlacementSolver.h"
#include "engine/solvers/LimbSolver.h"
#include "engine/ui/Button.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

class MarkerProbe : public engine::Behaviour, public MessageRecorder<> {
    ENGINE_COMPONENT(MarkerProbe, engine::Behaviour)
public:
    /// Hands the marker to the movement controller on "GoToLocation", as a walk-to responder does.
    bool claimOnGoTo = true;

    static void Reflect(engine::TypeBuilder<MarkerProbe>& t) {
        ENGINE_HANDLER(GoToLocation);
        ENGINE_HANDLER(OnTriggerAbility);
        ENGINE_HANDLER(OnActivateAbility);
        ENGINE_HANDLER(OnActivateAbilitySing1);
        ENGINE_HANDLER(OnActivateAbilitySing2);
        ENGINE_HANDLER(OnActivateAbilitySing3);
        ENGINE_HANDLER(OnDeactivateAbility);
    }
    void GoToLocation() {
        Record("GoToLocation");
        auto* hub = CharactersManager::Instance.Get();
        if (claimOnGoTo && hub && hub->ReduzeMovement()) {
            hub->ReduzeMovement()->OnAbility(GetComponent<ReduzeAbility_Object>());
            hub->CurrentCharacterState = E_CharacterStates::UsingAbility;
        }
    }
    void OnTriggerAbility() { Record("OnTriggerAbility"); }
    void OnActivateAbility() { Record("OnActivateAbility"); }
    void OnActivateAbilitySing1() { Record("OnActivateAbilitySing1"); }
    void OnActivateAbilitySing2() { Record("OnActivateAbilitySing2"); }
    void OnActivateAbilitySing3() { Record("OnActivateAbilitySing3"); }
    void OnDeactivateAbility() { Record("OnDeactivateAbility"); }
};

class ReduzeAbilitiesTest : public MovementTest {
protected:
    /// Frames of a 2 s sequence at the default 60 Hz step.
    static constexpr int kSequenceFrames = 120;

    void SetUp() override {
        MovementTest::SetUp();
        engine::GameObject* audioObject = engine::GameObject::Create("Audio");
        audio_ = audioObject->AddComponent<AudioManager>();
        auto* template3d = Child(audioObject, "SFX3D")->AddComponent<engine::AudioSource>();
        template3d->playOnAwake = false;
        template3d->spatialBlend = 1;
        template3d->maxDistance = 1000;
        audio_->SoundSFX3DSource = template3d;
        auto* source2d = Child(audioObject, "SFX")->AddComponent<engine::AudioSource>();
        source2d->playOnAwake = false;
        audio_->SoundFXSource = source2d;

        anchors_->Front = Child(reduze_, "Front");
        anchors_->Front->transform()->SetLocalPosition({0, 0, 1});
        anchors_->Stamp = Child(reduze_, "StampPoint");

        for (auto [field, name] :
             std::initializer_list<std::pair<engine::Ref<engine::GameObject>*, const char*>>{
                 {&hub_->StampAndJumpEffect, "StampAndJumpEffect"},
                 {&hub_->PushEffect, "PushEffect"},
                 {&hub_->NoiseEffect, "NoiseEffect"},
                 {&hub_->SingEffect1, "SingEffect1"},
                 {&hub_->SingEffect2, "SingEffect2"},
                 {&hub_->SingEffect3, "SingEffect3"}}) {
            engine::GameObject* effect = engine::GameObject::Create(name);
            effect->SetActive(false);
            *field = effect;
        }
        for (auto [field, name] :
             std::initializer_list<std::pair<std::shared_ptr<engine::AudioClip>*, const char*>>{
                 {&hub_->AudioJumpUp, "JumpUp"},
                 {&hub_->AudioJumpDown, "JumpDown"},
                 {&hub_->AudioStamp, "Stamp"},
                 {&hub_->AudioPush, "Push"},
                 {&hub_->AudioUse, "Use"},
                 {&hub_->AudioPickup, "Pickup"},
                 {&hub_->AudioPickupNoPickup, "PickupNoPickup"},
                 {&hub_->AudioPickupDrop, "PickupDrop"},
                 {&hub_->Note1_Audio, "Note1"},
                 {&hub_->Note2_Audio, "Note2"},
                 {&hub_->Note3_Audio, "Note3"}})
            *field = engine::AudioClip::Create(name, 10.0);
        hub_->Noice_Audio = {engine::AudioClip::Create("Noise1", 10.0),
                             engine::AudioClip::Create("Noise2", 10.0)};
        hub_->jumpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        hub_->jumpFromToCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

        for (const char* name : {"FootLeft", "FootRight"})
            feet_.push_back(Child(anchors_->Root, name)->AddComponent<engine::FootPlacementSolver>());
        for (const char* name : {"HandLeft", "HandRight"})
            limbs_.push_back(Child(anchors_->Root, name)->AddComponent<engine::LimbSolver>());

        for (E_ReduzeAbility ability :
             {E_ReduzeAbility::Run, E_ReduzeAbility::Use, E_ReduzeAbility::Push, E_ReduzeAbility::Fly,
              E_ReduzeAbility::Jump, E_ReduzeAbility::Stamp, E_ReduzeAbility::PickUp, E_ReduzeAbility::Noise,
              E_ReduzeAbility::Sing}) {
            engine::GameObject* object =
                engine::GameObject::Create(std::string(engine::EnumName(ability)) + "Button");
            object->AddComponent<engine::Button>();
            auto* button = object->AddComponent<ReduzeAbility_Button>();
            button->Ability = ability;
            button->ToggleEffect = Child(object, "Toggle");
            button->ToggleEffect->SetActive(false);
            buttons_[ability] = button;
            hub_->OnAssignButtons(object);
        }
        for (E_RovuzaAbility ability :
             {E_RovuzaAbility::Scan, E_RovuzaAbility::BigLight, E_RovuzaAbility::Activate}) {
            engine::GameObject* object =
                engine::GameObject::Create(std::string(engine::EnumName(ability)) + "Rovuza");
            object->AddComponent<engine::Button>();
            auto* button = object->AddComponent<RovuzaAbility_Button>();
            button->Ability = ability;
            rovuzaButtons_[ability] = button;
            hub_->AllButtonsRovuza.emplace_back(button);
        }
        movement_->OnSetAnimators();
        Frames(1);
    }

    /// A marker for `ability` at `position` on the ground, with a probe.
    MarkerProbe* Marker(const std::string& name, E_ReduzeAbility ability, engine::Vector3 position) {
        engine::GameObject* object = Place(name, position);
        object->AddComponent<ReduzeAbility_Object>()->AbilityNeeded = ability;
        return object->AddComponent<MarkerProbe>();
    }
    /// The hub's list of nearby markers, nearest first, as phase 3 of the pulse leaves it.
    void List(std::initializer_list<MarkerProbe*> markers) {
        hub_->ReduzeAbilityObjects.clear();
        for (MarkerProbe* marker : markers)
            hub_->ReduzeAbilityObjects.emplace_back(marker->transform());
    }
    /// A pickup source (or drop place) marker whose item is a prefab named `item`; no prefab when
    /// `item` is empty (the all-zero record of a type without definition).
    AbilityResult_PickUp_Component* PickupPlace(MarkerProbe* marker, const std::string& item,
                                                bool dropPlace = false) {
        // Each item gets a type of its own in the pickup table, which the place reads at its first frame.
        if (!pickupTable_)
            pickupTable_ = engine::GameObject::Create("PickupTable")->AddComponent<PickupDatabase>();
        auto* place = marker->gameObject()->AddComponent<AbilityResult_PickUp_Component>();
        place->isDropLocation = dropPlace;
        place->Pickupable = static_cast<E_PickUpable>(nextPickupType_++);
        if (!item.empty()) {
            place->pickupInfo.PickupName = item;
            place->pickupInfo.PickupType = place->Pickupable;
            place->pickupInfo.PickupPrefab =
                std::make_shared<engine::Prefab>(nlohmann::json{{"name", item}}, "code");
            pickupTable_->Pickups.push_back(place->pickupInfo);
        }
        return place;
    }

    /// Interactable buttons of Reduze, and of Rovuza.
    bool Enabled(E_ReduzeAbility ability) const {
        return buttons_.at(ability)->GetComponent<engine::Button>()->interactable();
    }
    bool Enabled(E_RovuzaAbility ability) const {
        return rovuzaButtons_.at(ability)->GetComponent<engine::Button>()->interactable();
    }
    std::vector<E_ReduzeAbility> DisabledReduzeButtons() const {
        std::vector<E_ReduzeAbility> disabled;
        for (const auto& [ability, button] : buttons_)
            if (!Enabled(ability))
                disabled.push_back(ability);
        return disabled;
    }

    /// Copies of the effect template `effect` created so far.
    static int Effects(const engine::Ref<engine::GameObject>& effect) {
        int count = 0;
        for (const engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject() != effect.Get() && t->gameObject()->name().starts_with(effect->name()))
                ++count;
        return count;
    }

    AudioManager* audio_ = nullptr;
    std::vector<engine::FootPlacementSolver*> feet_;
    std::vector<engine::LimbSolver*> limbs_;
    std::map<E_ReduzeAbility, ReduzeAbility_Button*> buttons_;
    std::map<E_RovuzaAbility, RovuzaAbility_Button*> rovuzaButtons_;
    PickupDatabase* pickupTable_ = nullptr;
    int nextPickupType_ = 0;
};

} // namespace brisal::test
