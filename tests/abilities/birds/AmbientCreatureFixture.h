#pragma once
// The characters hub with Reduze (HubTest) plus what the ambient creature tests build on: ground on
// layer 8, clips, animators that know a list of triggers, and a count of the positional sounds of a
// clip started so far.

#include "tests/characters/hub/HubFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace brisal::test {

class AmbientCreatureTest : public HubTest {
protected:
    static constexpr int kGroundLayer = 8;

    void SetUp() override {
        HubTest::SetUp();
        baseline_ = log_.Lines().size(); // what the hub's own set-up reported is not the creatures'
    }

    /// A flat box of ground on layer 8 whose top lies at `height`, `size` wide on x and z.
    static engine::GameObject* Ground(float size = 200.0f, float height = 0.0f,
                                      const engine::Vector3& centre = {0.0f, 0.0f, 0.0f}) {
        return Box("Ground", centre + engine::Vector3(0.0f, height - 0.5f, 0.0f), {size, 1.0f, size}, kGroundLayer);
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double length = 0.5) {
        return engine::AudioClip::Create(name, length);
    }
    /// True when `trigger` was set since the last look; clears it.
    static bool Fired(engine::Animator* animator, const char* trigger) {
        const bool set = animator->GetBool(trigger);
        animator->ResetTrigger(trigger);
        return set;
    }
    static bool Finite(const engine::Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    /// Puts Reduze at `position`.
    void PlaceReduze(const engine::Vector3& position) { reduze_->transform()->SetPosition(position); }
    /// Lines logged at warning or error level.
    std::vector<std::string> Problems() const {
        std::vector<std::string> lines;
        const auto all = log_.Lines();
        for (size_t i = baseline_; i < all.size(); ++i)
            if (all[i].level != engine::LogLevel::Info)
                lines.push_back(all[i].text);
        return lines;
    }

    size_t baseline_ = 0;
};

} // namespace brisal::test
