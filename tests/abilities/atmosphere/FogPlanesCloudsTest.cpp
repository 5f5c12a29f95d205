// Drift fog placements per layer and their gating, the scrolling planes' wrap, and the clouds'
// texture scroll and fader pulse.

#include "abilities/atmosphere/CloudsTiling.h"
#include "abilities/atmosphere/ScrollingFogController.h"
#include "abilities/atmosphere/ScrollingPlanes.h"
#include "abilities/atmosphere/WindFXManager.h"
#include "core/flow/GameManager.h"
#include "tests/core/sound/SoundFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WindZone.h"

#include <gtest/gtest.h>

#include <memory>

namespace brisal::test {
namespace {

using Fog = ScrollingFogController;

// Seeds the random draws with 3, so placements repeat from run to run, and puts the game in play,
// without which the controller places nothing. The two helpers make a slab that a placement can
// hit and a system whose particles can be counted.
class FogTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        engine::Random::InitState(3);
        game_->CurrentGameState = GameState::IsGame;
    }
    /// A ground slab wide enough for every start point, its top at `height`, on `layer`.
    static engine::GameObject* Ground(float height, int layer = 8) {
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(layer);
        // The box is 2 high and centred one unit below the asked height: for 40 its centre is at
        // 39 and it spans 38 to 40.
        ground->transform()->SetPosition({0, height - 1.0f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({5000, 2, 5000});
        return ground;
    }
    static engine::ParticleSystem* System(const char* name) {
        auto* system = engine::GameObject::Create(name)->AddComponent<engine::ParticleSystem>();
        // The tests here run for a few seconds at most, so no particle dies of age and the
        // particle count equals the number of placements.
        system->main.startLifetime = 100.0f;
        return system;
    }
};

TEST_F(FogTest, APlacementDropsOneParticleOnFittingGroundAndNothingElsewhere) {
    struct Case {
        const char* name;
        const Fog::Layer& layer;
        float ground;
        int groundLayer;
        bool placed;
        float placedAt; // height of the system after a placement
    };
    // Small is refused by the slab on layer 0 and accepts the same slab on layer 8; big is refused
    // at 10 and accepted at 40. A placed small system sits on the ground itself, the other two one
    // unit above it: 40 gives 41, 0 gives 1.
    const Case cases[] = {
        {"small on the ground", Fog::kSmall, 0.0f, 8, true, 0.0f},
        {"small on another layer", Fog::kSmall, 0.0f, 0, false, 0.0f},
        {"big on ground lower than 30", Fog::kBig, 10.0f, 8, false, 0.0f},
        {"big on high ground", Fog::kBig, 40.0f, 8, true, 41.0f},
        {"super big on the ground", Fog::kSuperBig, 0.0f, 8, true, 1.0f},
    };
    // Whole-number coordinates: floats hold 3 plus a small whole offset exactly, which the
    // comparison with floor below relies on.
    const engine::Vector3 camera(3, 5, -2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* ground = Ground(c.ground, c.groundLayer);
        engine::ParticleSystem* system = System("Fog");
        EXPECT_EQ(Fog::TryPlace(*system, c.layer, camera), c.placed);
        EXPECT_EQ(system->particleCount(), c.placed ? 1 : 0);
        const engine::Vector3 at = system->transform()->position();
        // A miss leaves the system at the start point of its search, the layer's height above the
        // camera.
        EXPECT_NEAR(at.y, c.placed ? c.placedAt : camera.y + c.layer.height, 0.02f); // the physics margin
        EXPECT_LT(std::abs(at.x - camera.x), static_cast<float>(c.layer.spread) + 1.0f);
        EXPECT_EQ(at.x - camera.x, std::floor(at.x - camera.x)) << "whole-number offsets";
        // Removed at once: no frame runs in this loop, so a deferred removal would leave this slab
        // in place for the next case.
        engine::DestroyImmediate(ground);
        engine::DestroyImmediate(system->gameObject());
    }
}

TEST_F(FogTest, TheLayersPlaceOnlyInPlayWithACameraAndFollowTheWind) {
    Ground(0.0f);
    engine::GameObject* windObject = engine::GameObject::Create("Wind");
    windObject->AddComponent<engine::WindZone>()->windMain = 0.3f;
    windObject->AddComponent<WindFXManager>();
    auto* fog = engine::GameObject::Create("Fog")->AddComponent<Fog>();
    fog->FogSmall = System("Small");
    fog->FogBig = System("Big");
    fog->FogSuperBig = System("SuperBig");

    game_->CurrentGameState = GameState::IsMainMenu;
    Eng().RunSeconds(2.0);
    EXPECT_FALSE(fog->FogSmall->emission.enabled) << "no steady stream";
    EXPECT_EQ(fog->FogSmall->particleCount() + fog->FogSuperBig->particleCount(), 0) << "outside play";

    game_->CurrentGameState = GameState::IsGame;
    // At 60 frames a second, 3 s hold 3 / 0.75 = 4 to 3 / 0.5 = 6 small intervals and 5 full super
    // big ones of about 0.517 s. The upper limits leave room for one more of each.
    Eng().RunSeconds(3.0);
    // Small: one a 0.5 to 0.75 s; super big: one a 0.5 s and a frame; big finds no ground above 30.
    EXPECT_GE(fog->FogSmall->particleCount(), 4);
    EXPECT_LE(fog->FogSmall->particleCount(), 7);
    EXPECT_GE(fog->FogSuperBig->particleCount(), 5);
    EXPECT_LE(fog->FogSuperBig->particleCount(), 6);
    EXPECT_EQ(fog->FogBig->particleCount(), 0);
    // The zone's 0.3 has to arrive as 30, which shows that the controller reads the wind through
    // the manager.
    EXPECT_FLOAT_EQ(fog->FogSmall->externalForces.multiplier, 30.0f) << "strength × 100";

    engine::DestroyImmediate(camera_);
    const int small = fog->FogSmall->particleCount();
    Eng().RunSeconds(2.0);
    EXPECT_EQ(fog->FogSmall->particleCount(), small) << "no camera, no fog";
}

class PlanesTest : public brisal::test::EngineTest {};

// At one unit a frame Plane1 stands at −295 after 295 frames, still unwrapped. The next frame
// sends it to 300, the stored start of Plane2, while Plane2 has gone 296 units, from 300 to 4.
TEST_F(PlanesTest, BothPlanesScrollAndWrapToTheSecondPlanesStart) {
    auto* planes = engine::GameObject::Create("Planes")->AddComponent<ScrollingPlanes>();
    planes->Plane1 = engine::GameObject::Create("Plane1");
    planes->Plane2 = engine::GameObject::Create("Plane2");
    planes->Plane1->transform()->SetPosition({0, 5, 0});
    planes->Plane2->transform()->SetPosition({300, 5, 0});
    planes->scrollSpeed = 60.0f; // one unit a frame
    Frames(1);
    // The starts are stored before the first move: a frame of scrolling has already run here, yet
    // they hold the positions set above.
    EXPECT_EQ(planes->PosP1, engine::Vector3(0, 5, 0));
    EXPECT_EQ(planes->PosP2, engine::Vector3(300, 5, 0));
    Frames(294);
    EXPECT_NEAR(planes->Plane1->transform()->position().x, -295.0f, 0.01f);
    Frames(1);
    EXPECT_NEAR(planes->Plane1->transform()->position().x, 300.0f, 0.01f) << "past −295: back to Plane2's start";
    EXPECT_NEAR(planes->Plane2->transform()->position().x, 4.0f, 0.01f);
}

// Ten seconds at 60 units a second take Plane2 from 0 to −600, far past the −295 where a pair
// wraps. The tolerance covers about one frame's step.
TEST_F(PlanesTest, WithoutTheFirstPlaneTheSecondDriftsOnWithoutWrapping) {
    auto* planes = engine::GameObject::Create("Planes")->AddComponent<ScrollingPlanes>();
    planes->Plane2 = engine::GameObject::Create("Plane2");
    planes->scrollSpeed = 60.0f;
    Eng().RunSeconds(10.0);
    EXPECT_NEAR(planes->Plane2->transform()->position().x, -600.0f, 1.5f);
}

TEST_F(PlanesTest, CloudsScrollTheirTexturesAndPulseTheFader) {
    engine::Random::InitState(9);
    auto* clouds = engine::GameObject::Create("Clouds")->AddComponent<CloudsTiling>();
    // Each renderer gets a material of its own, so a value read from the fader was written to the
    // fader and is not the clouds' value seen through a shared material.
    auto renderer = [](const char* name) {
        auto* r = engine::GameObject::Create(name)->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>());
        return r;
    };
    clouds->cloudsRenderer = renderer("Clouds");
    clouds->clouds_faderRenderer = renderer("Fader");
    clouds->SpeedX = 0.1f;
    clouds->SpeedY = 0.05f;
    // A straight line from 0 to 1, so half way through the pulse the fader's alpha must be 0.5.
    clouds->AnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    Frames(1);
    EXPECT_GE(clouds->duration, 15.0f);
    EXPECT_LE(clouds->duration, 29.0f);
    EXPECT_EQ(clouds->duration, std::floor(clouds->duration));
    // The scroll is measured from this offset, which need not be 0. For a pulse of 20 s, the first
    // 10 s at 0.1 and 0.05 a second move it by 1.0 and 0.5.
    const engine::Vector2 start = clouds->offset;

    // The field is redrawn when the pulse ends, so the run lengths use this copy.
    const float duration = clouds->duration;
    Eng().RunSeconds(duration / 2.0f);
    const engine::Material& fader = *clouds->clouds_faderRenderer->material();
    EXPECT_NEAR(fader.GetColor("_TintColor").a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(fader.GetColor("_TintColor").r, 0.1f);
    const engine::Vector2 moved = clouds->cloudsRenderer->material()->GetTextureOffset("_MainTex");
    EXPECT_NEAR(moved.x - start.x, 0.1f * duration / 2.0f, 0.01f);
    EXPECT_NEAR(moved.y - start.y, 0.05f * duration / 2.0f, 0.01f);
    EXPECT_EQ(fader.GetTextureOffset("_MainTex"), moved);

    // At the pulse's end a new one of 15 to 29 s starts from 0.
    Eng().RunSeconds(duration / 2.0f + 0.1f);
    EXPECT_LT(clouds->tweenTime, 0.05f);
    EXPECT_GE(clouds->duration, 15.0f);
}

} // namespace
} // namespace brisal::test
