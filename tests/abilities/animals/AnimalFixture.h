#pragma once
// What the puzzle-animal tests build on: the hub with Reduze (AbilityMarkerTest), plain objects placed in
// the world, animators that know any triggers asked for, clips whose positional copies can be found
// by name, and a walkable ground for the animals that walk.

#include "tests/abilities/AbilityMarkerFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <string>

namespace brisal::test {

class AnimalTest : public AbilityMarkerTest {
protected:
    /// A clip long enough that its positional copy ("AudioSFX <name>") lives through a test step.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 30.0);
    }
    /// The positional copies alive of the clip named `name`.
    static int Sounding(const std::string& name) {
        int count = 0;
        for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
            if (source->gameObject()->name() == "AudioSFX " + name)
                ++count;
        return count;
    }
    /// A 60 × 60 walkable ground on layer 8 with its top at y 0, around the origin.
    static void Ground() {
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, 8)->AddComponent<engine::NavMeshSource>();
    }
    /// Reduze's body placed at `position` (his head 1 unit above).
    void PutReduze(const engine::Vector3& position) { reduze_->transform()->SetPosition(position); }
};

} // namespace brisal::test
