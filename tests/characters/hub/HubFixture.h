#pragma once
// The characters hub on the sound side of the persistent root (SoundTest), with Reduze under the
// character holder (anchors, movement controller), Rovuza's light and body, a game manager in play
// in Meadows, and the progress store on a fake file system. ProximityProbe records the proximity
// messages its object receives.

#include "abilities/markers/RovuzaLocations.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"
#include "tests/core/save/SaveStoreFixture.h"
#include "tests/core/sound/SoundFixture.h"
#include "tests/support/MessageRecorder.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"

#include <string>
#include <vector>

namespace brisal::test {

class ProximityProbe : public engine::Behaviour, public MessageRecorder<std::string> {
    ENGINE_COMPONENT(ProximityProbe, engine::Behaviour)
public:
    /// Removes its own object at once when Reduze enters (as a one-shot volume does).
    bool destroyOnEnter = false;

    static void Reflect(engine::TypeBuilder<ProximityProbe>& t) {
        ENGINE_HANDLER(TriggerEnter);
        ENGINE_HANDLER(Trigger);
        ENGINE_HANDLER(TriggerExit);
    }
    // The argument recorded is the object's name, "" when none came.
    void TriggerEnter(engine::GameObject* other) {
        Record("TriggerEnter", other ? other->name() : "");
        if (destroyOnEnter)
            engine::DestroyImmediate(gameObject());
    }
    void Trigger() { Record("Trigger"); }
    void TriggerExit() { Record("TriggerExit"); }
};

class HubTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        SerializerAPI::SetFileSystemForTests(&files_);
        engine::Platform::SetPersistentDataPath(kSaveRoot.string());
        engine::DontDestroyOnLoad(root_);
        game_->CurrentGameState = GameState::IsGame;

        holder_ = Child(root_, "CharacterHolder");
        reduze_ = Child(holder_, "Reduze");
        anchors_ = reduze_->AddComponent<ReduzeLocations>();
        movement_ = reduze_->AddComponent<PlayerMovementController>();
        anchors_->Reduze = reduze_;
        head_ = Child(reduze_, "Head");
        head_->transform()->SetLocalPosition({0, 1, 0});
        front_ = Child(reduze_, "Front");
        front_->transform()->SetLocalPosition({0, 0, 1});
        anchors_->Head = head_;
        anchors_->Front = front_;
        anchors_->Root = Child(reduze_, "Root");

        engine::GameObject* rovuza = Child(holder_, "Rovuza");
        rovuzaAnchors_ = rovuza->AddComponent<RovuzaLocations>();
        rovuzaAnchors_->Rotator = Child(rovuza, "Rotator");
        rovuzaAnchors_->MainLight = Child(rovuza, "MainLight");

        hub_->ReduzeLocation = anchors_;
        hub_->RovuzaLocation = rovuzaAnchors_;
        hub_->CharacterHolder = holder_;
        hub_->DontDestroyOnLoadObject = root_;
        hub_->CameraNormal = -1;
        hub_->CameraHideReduze = ~(1 << 9);
        hub_->CameraHideReduzeRovuza = ~((1 << 9) | (1 << 10));
        Frames(1);
    }

    /// An object at `position` with a sphere collider (a trigger volume unless `solid`) and a probe.
    ProximityProbe* Probe(const std::string& name, const engine::Vector3& position, float radius = 0.5f) {
        engine::GameObject* object = Place(name, position);
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        return object->AddComponent<ProximityProbe>();
    }
    /// Runs `n` pulse ticks at once.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            hub_->SlowUpdate();
    }

    FakeFileSystem files_;
    SaveStoreReset reset_;
    engine::GameObject* holder_ = nullptr;
    engine::GameObject* reduze_ = nullptr;
    engine::GameObject* head_ = nullptr;
    engine::GameObject* front_ = nullptr;
    ReduzeLocations* anchors_ = nullptr;
    PlayerMovementController* movement_ = nullptr;
    RovuzaLocations* rovuzaAnchors_ = nullptr;
};

} // namespace brisal::test
