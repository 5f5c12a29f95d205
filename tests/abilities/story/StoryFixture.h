#pragma once
// What the story moment tests build on: the hub with Reduze and Rovuza (AbilityMarkerTest), the gameplay
// camera on the main camera with a recorder of the fixed shots it is asked for, narration assets
// whose subtitles name their length (so each start can be counted in the log), animators that know
// the moments' triggers, and the per-object key of a component.

#include "characters/camera/CameraController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

/// Records, once per frame, each fixed shot the camera starts (its viewpoint, transition and the
/// game time) and each end of a fixed shot.
class ShotRecorder : public engine::Behaviour {
    ENGINE_COMPONENT(ShotRecorder, engine::Behaviour)
public:
    struct Shot {
        float time = 0.0f;
        std::string viewpoint; // "end" for the end of a shot
        E_CameraTransitions transition = E_CameraTransitions::None;
    };
    engine::Ref<CameraController> camera;
    std::vector<Shot> shots;

    static void Reflect(engine::TypeBuilder<ShotRecorder>&) {}

    /// The viewpoint names in order ("end" for the ends).
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Shot& s : shots)
            names.push_back(s.viewpoint);
        return names;
    }

protected:
    void LateUpdate() override {
        if (!camera)
            return;
        // Every start draws a new drift offset, so a start is seen even on the same viewpoint.
        if (camera->randomOffset != lastOffset_ && camera->FixedCinematicLookAt) {
            lastOffset_ = camera->randomOffset;
            shots.push_back({engine::Time::time(), camera->FixedCinematicLookAt->gameObject()->name(),
                             camera->cameraTransition});
        }
        const E_CameraStates state = CharactersManager::Instance
                                         ? CharactersManager::Instance->CurrentCameraState
                                         : E_CameraStates::Idle;
        if (state == E_CameraStates::EndFixedCinematicPosition && lastState_ != state)
            shots.push_back({engine::Time::time(), "end", camera->cameraTransition});
        lastState_ = state;
    }

private:
    engine::Vector3 lastOffset_{0, 0, 0};
    E_CameraStates lastState_ = E_CameraStates::Idle;
};

class StoryTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        camera_->transform()->SetPosition({0, 5, -10});
        controller_ = camera_->AddComponent<CameraController>();
        controller_->ReduzeLookAt = head_->transform();
        recorder_ = camera_->AddComponent<ShotRecorder>();
        recorder_->camera = controller_;
        Frames(1);
    }

    /// A narration whose voice lasts `seconds`; its subtitles log "over <seconds> s" when started.
    static std::shared_ptr<AudioFileObjectClass> Narration(float seconds) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create(fmt::format("voice{:.2f}", seconds), seconds);
        asset->SubtitlesMultilingualTextAssets = {std::make_shared<engine::TextAsset>("A line.")};
        return asset;
    }
    /// How many times the narration of that length started.
    int NarrationsOf(float seconds) const {
        return log_.Count(engine::LogLevel::Info, fmt::format("over {:.2f} s", seconds));
    }
    /// An animator on `object` that knows the moments' triggers.
    static engine::Animator* StoryAnimator(engine::GameObject* object) {
        return TestAnimator(object, {"Falling", "Leave", "Fall", "Activate"});
    }
    static bool Saved(const engine::Component* component) {
        return Serializer::OnLoadBool(UniqueID::GetUniqueString(component));
    }
    /// Runs until `seconds` of game time have passed since `from` (frames of 1/60 s).
    void Until(float from, float seconds) {
        while (engine::Time::time() < from + seconds - 1e-4f)
            Frames(1);
    }

    CameraController* controller_ = nullptr;
    ShotRecorder* recorder_ = nullptr;
};

} // namespace brisal::test
