#pragma once
// The characters hub with Reduze (HubTest) and the gameplay camera on the main camera, plus what the
// story-volume tests build on: volumes with a trigger sphere, narration assets of a given length,
// marks and viewpoints, entering a volume as the pulse does, and a reload of a volume (the same
// object made again where it was, on the same save store).

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

#include <memory>
#include <string>

namespace brisal::test {

class CinematicTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        camera_->AddComponent<CameraController>();
        Frames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        HubTest::TearDown();
    }

    /// A volume of type T on `name` at `position` with a trigger sphere, under `parent` when given.
    template <class T>
    T* Volume(const std::string& name, const engine::Vector3& position = {20, 0, 20},
              engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Place(name, position, parent);
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(1.0f);
        sphere->SetIsTrigger(true);
        return object->AddComponent<T>();
    }
    /// A narration of `seconds` with an English and a French subtitle.
    static std::shared_ptr<AudioFileObjectClass> Narration(const std::string& name, double seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(name, seconds);
        asset->SubtitlesMultilingualTextAssets = {std::make_shared<engine::TextAsset>(name + " (en)"),
                                                  std::make_shared<engine::TextAsset>(name + " (fr)")};
        return asset;
    }
    /// "TriggerEnter" as the pulse sends it.
    static void Enter(engine::Component* volume) {
        volume->gameObject()->SendMessage("TriggerEnter",
                                          engine::Value(static_cast<engine::GameObject*>(nullptr)));
    }
    CameraController* Camera() const { return camera_->GetComponent<CameraController>(); }
    E_CameraStates CameraState() const { return hub_->CurrentCameraState; }
    bool InShot() const { return subtitles_->IsCinematicEnabled; }
    /// The viewpoint the fixed shot follows, null without one.
    engine::Transform* ShotViewpoint() const { return Camera()->FixedCinematicLookAt.Get(); }
    bool Removed(const std::string& name) const { return engine::GameObject::Find(name) == nullptr; }
    /// Real seconds at 60 frames a second, whatever the time scale.
    void RealSeconds(float seconds) { Seconds(seconds); }
};

} // namespace brisal::test
