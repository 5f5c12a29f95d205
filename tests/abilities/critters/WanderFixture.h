#pragma once
// The characters hub with Reduze (HubTest) on a walkable floor of layer 8 with a navigation mesh,
// a seeded random generator, and builders for the ambient creatures' parts.

#include "tests/characters/hub/HubFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace brisal::test {

class WanderTest : public HubTest {
protected:
    static constexpr int kGround = 8;
    static constexpr int kCreatures = 12;

    void SetUp() override {
        HubTest::SetUp();
        engine::Random::InitState(2024);
        floor_ = Box("Floor", {0, -0.5f, 0}, {80, 1, 80}, kGround);
        floor_->AddComponent<engine::NavMeshSource>()->area = "Walkable";
        engine::NavMesh::Rebuild();
        // Reduze stands near the floor's middle unless a test moves him.
        reduze_->transform()->SetPosition({0, 0, -20});
    }

    static engine::NavMeshAgent* Agent(engine::GameObject* object) {
        return object->AddComponent<engine::NavMeshAgent>();
    }
    /// A unit cube drawn on `object`, so cameras can see it.
    static engine::MeshRenderer* Drawn(engine::GameObject* object) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        return object->AddComponent<engine::MeshRenderer>();
    }
    /// An animator whose states are named after their clips, each reached from any state by the
    /// trigger of its name; "Speed" and "IdleState" are there for the critters.
    static engine::Animator* Animated(engine::GameObject* object) {
        static const char* kText = R"({
            "parameters": [{"name": "Speed", "type": "Float"}, {"name": "IdleState", "type": "Int"},
                {"name": "Walk", "type": "Trigger"}, {"name": "Run", "type": "Trigger"},
                {"name": "Idle", "type": "Trigger"}, {"name": "TriggerEnter", "type": "Trigger"},
                {"name": "ScareAway", "type": "Trigger"}],
            "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Idle2", "length": 1, "loop": true},
                {"name": "Idle3", "length": 1, "loop": true}, {"name": "Walk", "length": 1, "loop": true},
                {"name": "Run", "length": 1, "loop": true}, {"name": "TriggerEnter", "length": 1, "loop": false},
                {"name": "Triggered", "length": 1, "loop": true}, {"name": "ScareAway", "length": 1, "loop": false}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
                {"name": "Idle", "clip": "Idle"}, {"name": "Idle2", "clip": "Idle2"}, {"name": "Idle3", "clip": "Idle3"},
                {"name": "Walk", "clip": "Walk"}, {"name": "Run", "clip": "Run"},
                {"name": "TriggerEnter", "clip": "TriggerEnter"}, {"name": "Triggered", "clip": "Triggered"},
                {"name": "ScareAway", "clip": "ScareAway"}],
              "transitions": [
                {"from": "Any", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "If"}]},
                {"from": "Any", "to": "Run", "conditions": [{"parameter": "Run", "mode": "If"}]},
                {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Idle", "mode": "If"}]},
                {"from": "Any", "to": "TriggerEnter", "conditions": [{"parameter": "TriggerEnter", "mode": "If"}]},
                {"from": "Any", "to": "ScareAway", "conditions": [{"parameter": "ScareAway", "mode": "If"}]}]}]})";
        std::string error;
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kText), "creature", error));
        return animator;
    }
    /// The clip the animator plays on its first layer ("" for none).
    static std::string Clip(const engine::Animator* animator) {
        for (const engine::AnimatorClipInfo& info : animator->GetCurrentAnimatorClipInfo(0))
            if (info.clip)
                return info.clip->name();
        return "";
    }
    /// Points the main camera at `target` from 10 units back along -z.
    void Film(const engine::Vector3& target) {
        camera_->transform()->SetPosition(target + engine::Vector3(0, 2, -10));
        camera_->transform()->LookAt(target);
    }
    void LookAway() { camera_->transform()->SetPosition({0, 500, 0}), camera_->transform()->LookAt({0, 1000, 0}); }

    engine::GameObject* floor_ = nullptr;
};

} // namespace brisal::test
