#pragma once
// The characters hub with Rovuza's pointing anchor under the test's control (it does not turn
// with Rovuza's idle look), and glowing mushrooms, lamps and eyes ahead of the main camera.

#include "abilities/lights/EmissionLightComponent.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <string>

namespace brisal::test {

class LightsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        pointer_ = engine::GameObject::Create("Forward");
        rovuzaAnchors_->Forward = pointer_;
    }

    /// Rovuza's pointing ray aims at `at` (from Rovuza's rig at the origin).
    void PointAt(const engine::Vector3& at) {
        pointer_->transform()->SetRotation(engine::QuaternionMath::LookRotation(at));
    }
    /// A drawable renderer on `object` with its own shared material.
    static engine::MeshRenderer* Drawable(engine::GameObject* object) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<engine::Material>());
        return renderer;
    }
    /// A mushroom at `at`: its own trigger (found by the pulse), a light, and a body child with the
    /// renderer and (unless `withBody` is false) the body collider.
    EmissionLightComponent* Mushroom(const engine::Vector3& at = {0, 0, 10}, bool withBody = true) {
        engine::GameObject* object = engine::GameObject::Create("Mushroom");
        object->transform()->SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
        engine::GameObject* glow = engine::GameObject::Create("Glow");
        glow->transform()->SetParent(object->transform(), false);
        glow->AddComponent<engine::Light>();
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(object->transform(), false);
        Drawable(body);
        if (withBody)
            body->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        auto* mushroom = object->AddComponent<EmissionLightComponent>();
        mushroom->EmissionColor = engine::Color(1.0f, 0.5f, 0.25f, 1.0f);
        return mushroom;
    }
    /// A solid wall across the line from the origin to z = 10.
    static engine::GameObject* Wall(float z = 5.0f) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 0, z});
        wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});
        return wall;
    }

    engine::GameObject* pointer_ = nullptr;
};

} // namespace brisal::test
