#include "characters/hub/CharactersManager.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CharactersManager)

engine::SingletonRef<CharactersManager> CharactersManager::Instance;

void CharactersManager::Reflect(engine::TypeBuilder<CharactersManager>& t) {
    ENGINE_FIELD(ReduzeLocation).Required();
    ENGINE_FIELD(ThisSaveFeedBack);
    ENGINE_HANDLER(OnSavePlayerLocation);
    ENGINE_FIELD(CurrentControlScheme);
    ENGINE_FIELD(InEscapeRoom);
    ENGINE_HANDLER(OnResetGeneralNarrationTimer);
    ENGINE_FIELD(CharacterHolder);
    ENGINE_FIELD(RovuzaLocation);
    ENGINE_FIELD(MainCamera);
    ENGINE_FIELD(CameraNormal);
    ENGINE_FIELD(CameraHideReduzeRovuza);
    ENGINE_HANDLER(OnPlayerPosition);
    ENGINE_HANDLER(OnStartNewGame);
}

void CharactersManager::Awake() {
    Instance.Claim(this);
}

void CharactersManager::OnDestroy() {
    Instance.Release(this);
}

void CharactersManager::OnSavePlayerLocation() {
    if (OnIsFlying())
        return;
    engine::GameObject* body = ReduzeLocation ? ReduzeLocation->gameObject() : nullptr;
    if (!body)
        return;
    Serializer::OnSave("PlayerLocation", body->transform()->position());
    Serializer::OnSave("PlayerRotation", body->transform()->eulerAngles());
    if (ThisSaveFeedBack)
        ThisSaveFeedBack->gameObject()->SetActive(true);
}

bool CharactersManager::OnIsFlying() const {
    PlayerMovementController* movement =
        ReduzeLocation ? ReduzeLocation->GetComponent<PlayerMovementController>() : nullptr;
    return movement && movement->isFlying;
}

void CharactersManager::OnToggleFly() {}

void CharactersManager::ToggleRunning() {}

void CharactersManager::OnEnableFlyButton() {}

void CharactersManager::OnDisableFlyButton() {}

void CharactersManager::OnBigLight() {}

void CharactersManager::LocationNotFound() {
    if (PlayerMovementController* movement =
            ReduzeLocation ? ReduzeLocation->GetComponent<PlayerMovementController>() : nullptr)
        movement->OnForceFinishAbility();
}

void CharactersManager::OnResetGeneralNarrationTimer() {
    if (timerEnd - timer < 30.0f) {
        timerEnd = engine::Random::Global().Range(30.0f, 60.0f);
        timer = 0.0f;
    }
}

void CharactersManager::OnPlayerPosition() {
    engine::Vector3 location = Serializer::OnLoadVector3("PlayerLocation");
    engine::Vector3 rotation = Serializer::OnLoadVector3("PlayerRotation");
    engine::Transform* holder = CharacterHolder ? CharacterHolder->transform() : nullptr;
    if (location.x <= -9990.0f && location.y <= -9990.0f && location.z <= -9990.0f) {
        engine::GameObject* start = engine::GameObject::Find("StartingLocation");
        if (start && holder) {
            holder->SetPosition(start->transform()->position());
            holder->SetRotation(start->transform()->rotation());
            if (ReduzeLocation)
                ReduzeLocation->transform()->SetLocalPosition(engine::Vector3{0.0f});
            OnSavePlayerLocation();
        }
    } else if (holder) {
        holder->SetPosition(location);
        holder->SetRotation(engine::QuaternionMath::Euler(rotation));
    }
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* controller = camera->GetComponent<CameraController>())
            controller->OnStartLevel();
}

void CharactersManager::OnStartNewGame() {
    if (RovuzaLocation) {
        if (RovuzaLocation->MainLight)
            RovuzaLocation->MainLight->SetActive(Serializer::OnLoadBool("RovuzaLight"));
        if (RovuzaLocation->Rotator)
            RovuzaLocation->Rotator->SetActive(Serializer::OnLoadBool("RovuzaMainObject"));
    }
    finishedTutorial = Serializer::OnLoadBool("finishedTutorial");
    if (finishedTutorial && UIManager::Instance)
        UIManager::Instance->OnForceNormalGameUI();
    if (engine::Camera* camera = engine::Camera::main())
        camera->cullingMask = CameraNormal;
}

} // namespace brisal
