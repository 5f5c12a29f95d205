#pragma once
// A small world for the gameplay camera: the characters hub with Reduze's anchors and Rovuza's
// follow target, a main camera carrying the camera, the shot placement, its look-at test and the
// focus keeper, a ground slab on layer 8, and a post-processing profile. Services whose start-up
// reads the save store are added switched off: they stand for their shared values only.

#include "abilities/lights/KeepInFocus.h"
#include "characters/camera/CameraController.h"
#include "characters/camera/LookAtBehaviour.h"
#include "characters/camera/RandomPositionBehaviour.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/flow/GameManager.h"
#include "core/options/GameOptions.h"
#include "core/options/GraphicsOptions.h"
#include "core/options/PostProcessingManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessing.h"

#include <memory>
#include <string>

namespace brisal::test {

class CameraTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineTest::SetUp();
        hubObject_ = engine::GameObject::Create("Characters");
        auto* reduze = engine::GameObject::Create("Reduze");
        reduze->transform()->SetParent(hubObject_->transform());
        head_ = engine::GameObject::Create("Head");
        head_->transform()->SetParent(reduze->transform());
        head_->transform()->SetPosition({0, 1.5f, 0});
        auto* locations = reduze->AddComponent<ReduzeLocations>();
        locations->Reduze = reduze;
        locations->Head = head_;
        hub_ = hubObject_->AddComponent<CharactersManager>();
        hub_->ReduzeLocation = locations;
        hub_->CurrentCameraState = E_CameraStates::Reduze;
        reduzeLookAt_ = engine::GameObject::Create("ReduzeLookAt");
        reduzeLookAt_->transform()->SetPosition({0, 1, 0});
        rovuzaLookAt_ = engine::GameObject::Create("RovuzaLookAt");
        rovuzaLookAt_->transform()->SetPosition({3, 2, 0});

        Ground(engine::Vector3(0, -0.5f, 0), engine::Vector3(400, 1, 400));

        auto* processing = engine::GameObject::Create("PostProcessing");
        volume_ = processing->AddComponent<engine::PostProcessVolume>();
        volume_->profile = std::make_shared<engine::PostProcessProfile>();
        processing->AddComponent<PostProcessingManager>()->ThisVolume = volume_;

        cameraObject_ = engine::GameObject::Create("Main Camera");
        cameraObject_->SetTag("MainCamera");
        cameraObject_->transform()->SetPosition({0, 2, -5});
        camera_ = cameraObject_->AddComponent<engine::Camera>();
        shots_ = cameraObject_->AddComponent<RandomPositionBehaviour>();
        lookAt_ = cameraObject_->AddComponent<LookAtBehaviour>();
        focus_ = cameraObject_->AddComponent<KeepInFocus>();
        focus_->focusTargetsRovuzaAndReduze = {rovuzaLookAt_->transform()};
        focus_->OnRovuzaAlone(false);
        controller_ = cameraObject_->AddComponent<CameraController>();
        controller_->ReduzeLookAt = reduzeLookAt_->transform();
        controller_->RovuzaLookAt = rovuzaLookAt_->transform();
    }

    /// Runs until the camera has initialised (0.1 s after its first frame) and follows Reduze.
    void StartCamera() {
        Eng().RunUntil([&] { return controller_->Initiated && controller_->CurrentLookAtObject; }, 60);
        Frames(1);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::InputModule& In() { return engine::InputModule::Current(); }
    E_CameraStates State() const { return hub_->CurrentCameraState; }

    /// A static box (World.h) on layer 8, the ground the shot placement wants below the camera.
    engine::GameObject* Ground(engine::Vector3 position, engine::Vector3 size) {
        return Box("Ground", position, size, 8);
    }
    engine::GameObject* Viewpoint(engine::Vector3 position) {
        auto* viewpoint = engine::GameObject::Create("Viewpoint");
        viewpoint->transform()->SetPosition(position);
        return viewpoint;
    }
    /// A service of the persistent root that only stands for its shared values.
    template <class T>
    T* Service() {
        auto* object = engine::GameObject::Create(std::string("Service ") + std::to_string(services_++));
        T* service = object->AddComponent<T>();
        service->SetEnabled(false);
        return service;
    }

    engine::GameObject* hubObject_ = nullptr;
    engine::GameObject* head_ = nullptr;
    CharactersManager* hub_ = nullptr;
    engine::GameObject* reduzeLookAt_ = nullptr;
    engine::GameObject* rovuzaLookAt_ = nullptr;
    engine::PostProcessVolume* volume_ = nullptr;
    engine::GameObject* cameraObject_ = nullptr;
    engine::Camera* camera_ = nullptr;
    RandomPositionBehaviour* shots_ = nullptr;
    LookAtBehaviour* lookAt_ = nullptr;
    KeepInFocus* focus_ = nullptr;
    CameraController* controller_ = nullptr;
    int services_ = 0;
};

} // namespace brisal::test
