/*
 * Builds named objects with one box or sphere collider each, so that a test can lay out its world
 * in a few calls. Both builders create the object, set its layer and position, then add and size
 * the collider, and return the object for further changes such as rotation or a body. The floor is
 * made through the box builder.
 */
#pragma once
// Small physics scenes built in code, shared by the physics tests.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace brisal::test {

class PhysicsTest : public EngineTest {
protected:
    // Size is the full edge length, not half: a box 1 high centred at y = -0.5 has its top at 0.
    engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                            const engine::Vector3& size, int layer = 0, bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    // The radius is in the object's own space, so scaling the object by 2 turns 0.5 into 1.
    engine::GameObject* Sphere(const std::string& name, const engine::Vector3& position, float radius,
                               int layer = 0, bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return go;
    }
    /// A 40 x 40 floor on layer 8 whose top is at y = 0.
    engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 8); }
};

} // namespace brisal::test
