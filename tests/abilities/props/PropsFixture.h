#pragma once
// The characters hub with Reduze and Rovuza (HubTest: game manager, audio, main camera at the
// origin looking along +z) plus what the prop tests build on: plain objects, animators that know
// the props' parameters, materials and textures, and vector comparisons.

#include "tests/characters/hub/HubFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace brisal::test {

class PropsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::Random::InitState(20240611);
    }

public:
    // Builders and checks, public so that the rows of table tests can use them too.

    /// A plain object at `position` (far from Reduze, whom the proximity pulse watches).
    static engine::GameObject* Object(const std::string& name, const engine::Vector3& position = {0, 0, 40}) {
        return Place(name, position);
    }
    /// An animator on `object` whose controller has the props' parameters.
    static engine::Animator* PropAnimator(engine::GameObject* object) {
        return TestAnimator(object, {"IdleState:Int", "Activate", "DeActivate", "Open", "Close"});
    }
    /// A renderer with one material of its own on `object`.
    template <class R = engine::MeshRenderer>
    static R* Rendered(engine::GameObject* object, int materials = 1) {
        auto* renderer = object->AddComponent<R>();
        std::vector<std::shared_ptr<engine::Material>> list;
        for (int i = 0; i < materials; ++i)
            list.push_back(std::make_shared<engine::Material>());
        renderer->SetSharedMaterials(list);
        return renderer;
    }
    static std::shared_ptr<engine::Texture2D> Texture(const std::string& name) {
        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        texture->SetName(name);
        return texture;
    }
    /// A box of one unit, so that a renderer has something the camera can see.
    static std::shared_ptr<engine::Mesh> Cube() {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        return mesh;
    }
    static void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
        EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
        EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
    }
};

} // namespace brisal::test
