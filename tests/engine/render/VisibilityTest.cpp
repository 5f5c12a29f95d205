// Renderer visibility: worked out at the render step from every enabled camera's view volume, its
// culling mask and per-layer distances, against the renderer's world bounds.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StillRenderers.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Places boxes around cameras, runs render steps and compares each renderer's visibility flag with
// a worked-out answer. The fixture supplies a main camera and a cube maker; a test then changes a
// transform, mesh, filter, layer or camera and calls Frames, since a flag normally gets its new
// answer at a step. Early tests pin single rules with fixed positions, and the middle ones walk
// tables of cumulative changes to catch kept results that go stale. The last two ask a freshly
// filled CullView for the expected answer, so shortcuts for still or moved renderers must agree
// with the plain test.
std::shared_ptr<Mesh> UnitCube() {
    auto mesh = std::make_shared<Mesh>();
    // Two opposite corners are enough to give bounds of half size 0.5 around the origin. There are
    // no triangles, since only the box matters here.
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    return mesh;
}

// Gives every test a camera to work with, left at its starting pose and looking along +Z, so
// positive z is ahead and negative z is behind.
class VisibilityTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        camera_ = g->AddComponent<Camera>();
        // The tables count on this distance: a unit cube at z = 100.4 begins at 99.9 and is still
        // seen, while one at 101 begins at 100.5 and is not.
        camera_->farClipPlane = 100.0f;
    }
    // Returns the renderer, from which tests reach the object, transform and filter. The position
    // is set while the object has no parent, so it is the world position as well as the local one.
    MeshRenderer* MakeCube(const Vector3& position, int layer = 0) {
        GameObject* g = GameObject::Create("Cube");
        g->SetLayer(layer);
        g->transform()->SetPosition(position);
        // Each cube gets a mesh of its own, so a test can rewrite one cube's vertices without
        // changing the box of another.
        g->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
        return g->AddComponent<MeshRenderer>();
    }
    Camera* camera_ = nullptr;
};

TEST_F(VisibilityTest, InsideAndOutsideTheViewVolume) {
    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // The boxes reach 0.5 each way, so the edge has to be judged at their far face too. At z =
    // 10.5 the right edge is at about 10.78: the cube at 10.7 starts at x = 10.2 and overlaps it,
    // the one at 11.5 starts at 11.0 and misses.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far left", {-50, 0, 10}, false},
        // At z = 10 the right edge is at x = 10 tan(30) 16/9 = 10.26.
        {"overlapping the right edge", {10.7f, 0, 10}, true},
        {"just past the right edge", {11.5f, 0, 10}, false},
        {"above", {0, 30, 10}, false},
        {"beyond the far plane", {0, 0, 101}, false},
        {"straddling the far plane", {0, 0, 100.4f}, true},
        {"closer than the near plane but overlapping it", {0, 0, 0.6f}, true},
    };
    // Filled in the order of the cases, because the check after the step pairs the two by index.
    std::vector<MeshRenderer*> cubes;
    for (const Case& c : cases)
        cubes.push_back(MakeCube(c.position));
    for (MeshRenderer* r : cubes)
        EXPECT_FALSE(r->isVisible()) << "nothing is visible before the first render step";
    Frames(1);
    for (size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(cubes[i]->isVisible(), cases[i].visible) << cases[i].name;
}

TEST_F(VisibilityTest, FollowsTheCameraAndTheObjectEachFrame) {
    MeshRenderer* cube = MakeCube({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(cube->isVisible());
    // Half a turn about Y points the view along -Z; the cube has not moved, so the change of
    // answer comes from the camera alone.
    camera_->transform()->SetEulerAngles({0, 180, 0});
    Frames(1);
    EXPECT_FALSE(cube->isVisible());
    cube->transform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_TRUE(cube->isVisible());
}

TEST_F(VisibilityTest, CulledByMaskLayerDistanceAndSwitches) {
    MeshRenderer* near8 = MakeCube({0, 0, 10}, 8);
    // At 30 this cube is well within the far plane of 100, so the layer distance of 20 is what
    // rejects it; its twin at 10 on the same layer passes.
    MeshRenderer* far8 = MakeCube({0, 0, 30}, 8);
    MeshRenderer* hiddenLayer = MakeCube({0, 0, 10}, 3);
    MeshRenderer* disabled = MakeCube({0, 0, 10});
    MeshRenderer* noMesh = MakeCube({0, 0, 10});
    // The filter stays on the object with a null mesh, which must count the same as having nothing
    // to draw.
    noMesh->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    // Clears bit 3 and leaves the other bits set, so layer 3 alone is hidden from this camera.
    camera_->cullingMask = ~(1 << 3);
    camera_->layerCullDistances[8] = 20.0f;
    disabled->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(near8->isVisible());
    EXPECT_FALSE(far8->isVisible()) << "beyond layer 8's distance";
    EXPECT_FALSE(hiddenLayer->isVisible()) << "layer 3 is masked out";
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_FALSE(noMesh->isVisible());

    // Switching a visible renderer off clears the flag at once.
    near8->gameObject()->SetActive(false);
    // No step is run between the switch and this check: switching off must clear the flag by
    // itself rather than wait for the next render.
    EXPECT_FALSE(near8->isVisible());
}

TEST_F(VisibilityTest, NothingIsVisibleWithoutAnEnabledCamera) {
    MeshRenderer* cube = MakeCube({0, 0, 10});
    Frames(1);
    // An assertion, because the later checks would say nothing about cameras if the cube had not
    // been seen to begin with.
    ASSERT_TRUE(cube->isVisible());
    camera_->gameObject()->SetTag("Untagged");
    Frames(1);
    EXPECT_TRUE(cube->isVisible()) << "a camera that is not the main one still sees";
    camera_->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(cube->isVisible());
}

TEST_F(VisibilityTest, AnyEnabledCameraCounts) {
    // The main camera looks away; a second camera (a cinematic shot) films the cube, with its own
    // mask and layer distances.
    MeshRenderer* ahead = MakeCube({0, 0, 10}, 12);
    MeshRenderer* behind = MakeCube({0, 0, -10}, 12);
    // Same layer and direction as the cube at -10, but 60 away against a layer distance of 30, so
    // the pair differs in distance only.
    MeshRenderer* farBehind = MakeCube({0, 0, -60}, 12);
    MeshRenderer* maskedBehind = MakeCube({0, 0, -10}, 3);
    GameObject* shot = GameObject::Create("Shot Camera");
    shot->transform()->SetEulerAngles({0, 180, 0});
    auto* shotCamera = shot->AddComponent<Camera>();
    shotCamera->cullingMask = ~(1 << 3);
    shotCamera->layerCullDistances[12] = 30.0f;
    Frames(1);
    EXPECT_TRUE(ahead->isVisible()) << "seen by the main camera only";
    EXPECT_TRUE(behind->isVisible()) << "seen by the shot camera only";
    EXPECT_FALSE(farBehind->isVisible()) << "beyond the shot camera's distance for its layer";
    EXPECT_FALSE(maskedBehind->isVisible()) << "the shot camera masks layer 3, the main camera looks away";

    // With the main camera off, the cube ahead loses the one view that saw it, while the cube
    // behind keeps its flag through the other camera.
    camera_->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_TRUE(behind->isVisible());
    // Here the object is switched off and the camera component's own enabled flag is left alone,
    // so the step has to take both into account.
    shot->SetActive(false);
    Frames(1);
    EXPECT_FALSE(behind->isVisible()) << "a camera on an inactive object sees nothing";
}

TEST_F(VisibilityTest, BoundsFollowScaleAndRotation) {
    MeshRenderer* cube = MakeCube({5, 0, 0});
    cube->transform()->SetLocalScale({4, 1, 1});
    cube->transform()->SetEulerAngles({0, 90, 0}); // the long side now runs along Z
    // Read with no render step after the changes, so bounds() itself must answer for the current
    // pose. The scaled half sizes are 2 by 0.5 by 0.5, and the quarter turn swaps X and Z, giving
    // 0.5 along X and 2 along Z.
    const Bounds b = cube->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.x, 5.0f, 1e-4f);
}

TEST_F(VisibilityTest, SkinnedBoundsFollowTheRootBone) {
    GameObject* body = GameObject::Create("Body");
    GameObject* root = GameObject::Create("Root");
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    skinned->sharedMesh = UnitCube();
    // The box is placed by this transform and not by the body's own, which is never moved in the
    // test.
    skinned->rootBone = root->transform();
    root->transform()->SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(skinned->isVisible());
    root->transform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_FALSE(skinned->isVisible()) << "the body object stayed, the root bone moved behind the camera";
}

// The world box is kept between render steps; each way its inputs can change must show at the
// next step, not only a move of the renderer's own transform.
TEST_F(VisibilityTest, KeptBoundsFollowEveryChangeOfTheirInputs) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({0, 0, -40});
    MeshRenderer* cube = MakeCube({0, 0, 10});
    // The holder is still at its starting pose, so the cube stays at z = 10 both locally and in
    // the world, and later holder changes carry it along.
    cube->transform()->SetParent(holder->transform());
    // Holds the very mesh the filter uses, so that its vertices can be rewritten later without
    // touching the filter or the renderer.
    const auto mesh = cube->GetComponent<MeshFilter>()->sharedMesh();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
    };
    // The steps build on one another and must stay in order. With a local z of 10, the parent at
    // -30 puts the cube at -20, and the parent at -40 puts it at -30 because the local pose is
    // kept. The rewritten vertices then span world z from -50 to -49.
    const Step steps[] = {
        {"at rest ahead", [] {}, true},
        {"the parent moved behind", [&] { holder->transform()->SetPosition({0, 0, -30}); }, false},
        {"the parent moved back", [&] { holder->transform()->SetPosition({0, 0, 0}); }, true},
        {"the parent turned around", [&] { holder->transform()->SetEulerAngles({0, 180, 0}); }, false},
        {"the parent turned back", [&] { holder->transform()->SetEulerAngles({0, 0, 0}); }, true},
        {"reparented under a transform behind the camera",
         [&] { cube->transform()->SetParent(other->transform(), false); }, false},
        {"that transform moved ahead", [&] { other->transform()->SetPosition({0, 0, 0}); }, true},
        {"taken to the root keeping its local pose", [&] { cube->transform()->SetParent(nullptr, false); }, true},
        {"its mesh's vertices moved far behind",
         [&] { mesh->SetVertices({{0, 0, -60}, {1, 1, -59}}); }, false},
        {"and back", [&] { mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}); }, true},
        {"the parent's scale pushes it past the far plane",
         [&] {
             cube->transform()->SetParent(holder->transform(), false);
             // The local z of 10 becomes 200 under this scale and the box spans 190 to 210, wholly
             // past the far plane at 100.
             holder->transform()->SetLocalScale({1, 1, 20});
         },
         false},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(cube->isVisible(), step.visible) << step.name;
    }
}

// A mesh renderer keeps the filter it found on its object; filters added and destroyed later,
// there or elsewhere, must show at the next render step.
TEST_F(VisibilityTest, FollowsTheFiltersItsObjectGainsAndLoses) {
    GameObject* g = GameObject::Create("Late Cube");
    g->transform()->SetPosition({0, 0, 10});
    auto* renderer = g->AddComponent<MeshRenderer>();
    auto wide = std::make_shared<Mesh>();
    // Half size 3 against the unit cube's 0.5, so the extent alone tells which of the two filters
    // is being drawn.
    wide->SetVertices({{-3, -3, -3}, {3, 3, 3}});
    // Filled in by the steps themselves through reference captures, so a step that uses a pointer
    // must come after the one that adds its filter.
    MeshFilter* first = nullptr;
    MeshFilter* second = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
        float extent; // of the box drawn, when visible
    };
    const Step steps[] = {
        {"no filter", [] {}, false, 0},
        {"a filter without a mesh", [&] { first = g->AddComponent<MeshFilter>(); }, false, 0},
        {"its mesh set", [&] { first->SetSharedMesh(UnitCube()); }, true, 0.5f},
        {"a second filter behind the first",
         [&] {
             second = g->AddComponent<MeshFilter>();
             second->SetSharedMesh(wide);
         },
         true, 0.5f},
        {"the first destroyed: the second is drawn", [&] { DestroyImmediate(first); }, true, 3.0f},
        {"a filter on another object", [&] { GameObject::Create("Other")->AddComponent<MeshFilter>(); }, true, 3.0f},
        {"the last one destroyed", [&] { DestroyImmediate(second); }, false, 0},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(renderer->isVisible(), step.visible) << step.name;
        // The object stays ahead of an unchanged camera, so having geometry and being visible must
        // agree at every step of this table.
        EXPECT_EQ(renderer->HasGeometry(), step.visible) << step.name;
        if (step.visible) {
            EXPECT_NEAR(renderer->bounds().extents.x, step.extent, 1e-4f) << step.name;
        }
    }
    // The last step destroyed the remaining filter, so bounds() has no mesh to work from and must
    // fall back to the object's position.
    EXPECT_EQ(renderer->bounds().center, Vector3(0, 0, 10)) << "no filter: a point at the object";
}

TEST_F(VisibilityTest, ATrailsBoxFollowsItsPoints) {
    GameObject* g = GameObject::Create("Comet");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // One step per position lets the trail record a point at each x from 0 to 4, so the box is 4
    // long with a half size of 2.
    for (int i = 0; i < 5; ++i) {
        g->transform()->SetPosition({static_cast<float>(i), 0, 10});
        Frames(1);
    }
    EXPECT_TRUE(trail->isVisible());
    EXPECT_NEAR(trail->bounds().extents.x, 2.0f, 1e-4f);
    Frames(20); // at rest: ageing, nothing added
    g->transform()->SetPosition({0, 0, -10});
    // The points at z = 10 have now aged through 20 + 11 steps and outlived the trail's time of
    // 0.5, while the point behind the camera is at most 11 steps old.
    Frames(11); // the points ahead fade, the new one behind the camera stays
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_FALSE(trail->isVisible());
    EXPECT_EQ(trail->bounds().center, Vector3(0, 0, -10));
    // The object stands where the last point was, so the centre must come out the same whether it
    // is taken from that point or from the object.
    trail->Clear();
    EXPECT_EQ(trail->bounds().center, Vector3(0, 0, -10)) << "no points: a point at the object";
}


// A renderer keeps its flag while the views, its box and its layer stand; each thing a view is
// made of, and each switch of the renderer, must show at the next render step.
TEST_F(VisibilityTest, KeptFlagsFollowEveryChangeOfTheViews) {
    // Ahead and right: 10 along the view, 12.8 away from the camera.
    MeshRenderer* cube = MakeCube({8, 0, 10}, 8);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool visible;
    };
    // Settings carry over from step to step. The cube is 10 deep and about 12.8 away in a straight
    // line, so a layer distance of 9 hides it, 11 shows it when measured along the view, and 11
    // hides it again as a sphere. With a field of view of 20 the right edge at z = 10.5 is about
    // 3.3, far short of the cube's left side at 7.5.
    const Step steps[] = {
        {"at rest ahead", [] {}, true},
        {"its layer masked out", [&] { camera_->cullingMask = ~(1 << 8); }, false},
        {"its layer seen again", [&] { camera_->cullingMask = -1; }, true},
        {"a layer distance short of it", [&] { camera_->layerCullDistances[8] = 9.0f; }, false},
        {"a layer distance past it along the view", [&] { camera_->layerCullDistances[8] = 11.0f; }, true},
        {"measured as a sphere it is too far", [&] { camera_->layerCullSpherical = true; }, false},
        {"and along the view again", [&] { camera_->layerCullSpherical = false; }, true},
        {"moved to a masked layer", [&] {
             // Layer 3 stays masked for the rest of the table, so the next step brings the cube
             // back merely by returning it to layer 8.
             camera_->cullingMask = ~(1 << 3);
             cube->gameObject()->SetLayer(3);
         }, false},
        {"and back to its own", [&] { cube->gameObject()->SetLayer(8); }, true},
        {"a narrow view leaves it out", [&] { camera_->fieldOfView = 20.0f; }, false},
        {"the wide view again", [&] { camera_->fieldOfView = 60.0f; }, true},
        {"the camera turned away", [&] { camera_->transform()->SetEulerAngles({0, 180, 0}); }, false},
        {"the camera turned back", [&] { camera_->transform()->SetEulerAngles({0, 0, 0}); }, true},
        {"the renderer switched off and on", [&] {
             // Switching off clears the flag at once, while views, box and layer stay as they
             // were. The step must still work the answer out again, or the cube would stay hidden.
             cube->SetEnabled(false);
             cube->SetEnabled(true);
         }, true},
        {"the camera switched off", [&] { camera_->SetEnabled(false); }, false},
        {"the camera switched on", [&] { camera_->SetEnabled(true); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(1);
        EXPECT_EQ(cube->isVisible(), step.visible) << step.name;
        Frames(1); // nothing changed: the kept flag
        EXPECT_EQ(cube->isVisible(), step.visible) << step.name << ", one step later";
    }
}

// Renderers whose boxes stand still are answered four at a time; each change that moves a box or
// a layer must take its renderer out of that set at once, and the answers stay the ones each
// renderer's own test gives while the camera sweeps across them.
TEST_F(VisibilityTest, StillRenderersAnswerAsTheyWouldAlone) {
    std::vector<MeshRenderer*> cubes;
    // Seven values of x by six of z make 42 cubes, stored with z running fastest. Both numbers are
    // even, so the layers are too, for instance (-6 - 6) & 7 = 4; no cube starts on the masked
    // layer 5, and cube 11 is moved there later.
    for (int x = -6; x <= 6; x += 2)
        for (int z = -6; z <= 14; z += 4)
            cubes.push_back(MakeCube({static_cast<float>(x) * 1.7f, 0, static_cast<float>(z)}, (x + z) & 7));
    camera_->layerCullDistances[3] = 9.0f;
    camera_->cullingMask = ~(1 << 5);
    // Rebuilds the view from the camera's current settings on every call and tests one renderer by
    // itself, so nothing kept between steps can leak into the expected answer.
    auto expected = [&](MeshRenderer* r) {
        // Must come before the box is tested: a renderer with no mesh still reports bounds, a
        // point at its object, which could lie inside the view.
        if (!r->isActiveAndEnabled() || !r->HasGeometry())
            return false;
        CullView view;
        view.cullingMask = camera_->cullingMask;
        view.spherical = camera_->layerCullSpherical;
        view.distances = camera_->layerCullDistances;
        view.frustum = camera_->frustum();
        view.position = camera_->transform()->position();
        view.forward = camera_->transform()->forward();
        return view.Sees(r->bounds(), r->gameObject()->layer());
    };
    auto checkAll = [&](const std::string& when) {
        for (size_t i = 0; i < cubes.size(); ++i)
            if (cubes[i]) {
                EXPECT_EQ(cubes[i]->isVisible(), expected(cubes[i])) << when << ", cube " << i;
            }
    };
    Frames(40);
    // Asserted because the sweep below is meant to exercise the set of still renderers; with cubes
    // missing from it, the checks could pass without doing so.
    ASSERT_EQ(RenderWorld::Get().stillRenderers(), cubes.size()) << "every cube stood still long enough";
    for (int step = 0; step < 24; ++step) {
        // Turns from -90 to 82.5 degrees in steps of 7.5, so cubes enter and leave at both sides
        // of the view while none of their boxes move.
        camera_->transform()->SetEulerAngles({0, static_cast<float>(step) * 7.5f - 90.0f, 0});
        Frames(1);
        checkAll("camera at step " + std::to_string(step));
    }

    // Same corners as the unit cube, so the swap leaves the box alone; the test keeps this pointer
    // to grow the mesh later without going through the filter.
    auto own = std::make_shared<Mesh>();
    own->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    cubes[3]->GetComponent<MeshFilter>()->SetSharedMesh(own);
    camera_->transform()->SetEulerAngles({0, 0, 0});
    Frames(1);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Apart from switching cube 14 off and on again, every entry touches a different cube, so an
    // answer left stale by one change is not covered up by the next.
    const Change changes[] = {
        {"a cube moved", [&] { cubes[10]->transform()->SetPosition({40, 0, 10}); }},
        {"a cube's layer masked out", [&] { cubes[11]->gameObject()->SetLayer(5); }},
        {"a cube's own mesh grew", [&] { own->SetVertices({{-40, -1, -1}, {40, 1, 1}}); }},
        {"a cube given a far mesh", [&] {
             auto far = std::make_shared<Mesh>();
             far->SetVertices({{0, 0, 500}, {1, 1, 501}});
             cubes[12]->GetComponent<MeshFilter>()->SetSharedMesh(far);
         }},
        {"a cube's mesh taken away", [&] { cubes[13]->GetComponent<MeshFilter>()->SetSharedMesh(nullptr); }},
        {"a cube switched off", [&] { cubes[14]->SetEnabled(false); }},
        {"and on again", [&] { cubes[14]->SetEnabled(true); }},
        {"a cube's parent moved", [&] {
             GameObject* holder = GameObject::Create("Holder");
             cubes[15]->transform()->SetParent(holder->transform());
             holder->transform()->SetPosition({0, 0, -30});
         }},
        {"a cube's filter destroyed, a far one behind it", [&] {
             auto far = std::make_shared<Mesh>();
             far->SetVertices({{0, 0, 500}, {1, 1, 501}});
             // The far filter is added before the first is destroyed, so the object always has
             // one, and the renderer must move on to the far mesh, whose vertices lie 500 out.
             cubes[16]->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(far);
             DestroyImmediate(cubes[16]->GetComponent<MeshFilter>());
         }},
        {"a cube destroyed", [&] {
             DestroyImmediate(cubes[17]->gameObject());
             // Emptying the slot makes checkAll skip the destroyed cube and keeps the other
             // indices, and cubes.size(), as they were.
             cubes[17] = nullptr;
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        Frames(1);
        checkAll(change.name);
        camera_->transform()->SetEulerAngles({0, 10, 0});
        Frames(1);
        checkAll(std::string(change.name) + ", the camera turned");
        // No step follows here, so from the second change on, the camera's turn back and the
        // change itself reach the renderers in the same step.
        camera_->transform()->SetEulerAngles({0, 0, 0});
    }
    // The size is still 42 because the destroyed cube keeps its slot, so fewer than 37 may remain
    // in the set after changes to nine cubes.
    EXPECT_LT(RenderWorld::Get().stillRenderers(), cubes.size() - 5) << "the changed cubes left the set";
}

} // namespace

// A moved renderer whose box every view surely misses is not given a new box at the render step;
// its flag must still be what testing the box would give, near every plane, through scaled,
// turned and mirrored parents, and with a second camera that masks other layers.
TEST_F(VisibilityTest, MovedRenderersLeftUnboxedAnswerAsTheirBoxes) {
    GameObject* second = GameObject::Create("Second Camera");
    auto* side = second->AddComponent<Camera>();
    side->farClipPlane = 30.0f;
    // Sees layer 2 alone. From z = 40 looking back with a far plane of 30, this camera covers
    // depths from z = 40 down to 10, part of which the main camera also looks into.
    side->cullingMask = 1 << 2;
    second->transform()->SetPosition({0, 0, 40});
    second->transform()->SetEulerAngles({0, 180, 0});

    GameObject* holder = GameObject::Create("Holder");
    // The negative Y scale mirrors the children, and uneven scales combined with turns skew their
    // boxes, so a bound that assumes plain rotation and even scale would give wrong answers.
    holder->transform()->SetLocalScale({2.0f, -0.5f, 3.0f});
    holder->transform()->SetEulerAngles({10, 35, -20});
    struct Mover {
        MeshRenderer* renderer;
        Vector3 from;
        Vector3 step;
    };
    std::vector<Mover> movers;
    // Layers run 0, 1, 2 and every other cube goes under the holder, so each layer has both free
    // and parented cubes.
    for (int i = 0; i < 24; ++i) {
        MeshRenderer* cube = MakeCube({0, 0, 0}, i % 3);
        if (i % 2 == 0)
            cube->transform()->SetParent(holder->transform(), false);
        cube->transform()->SetLocalScale({1.0f + 0.3f * static_cast<float>(i % 4), 1.0f, 0.7f});
        const float a = static_cast<float>(i) * 0.7f;
        // Starts lie on an oval reaching 30 in x and 60 in z, and each step heads inward: x
        // crosses zero near frame 33 and z near frame 37. Over 80 frames a cube thus passes
        // through the middle and out the far side, in local coordinates.
        movers.push_back({cube, {std::sin(a) * 30.0f, std::cos(a * 1.3f) * 12.0f, std::cos(a) * 60.0f},
                          {-std::sin(a) * 0.9f, 0.35f, -std::cos(a) * 1.6f}});
    }
    auto expected = [&](MeshRenderer* r) {
        bool seen = false;
        for (Camera* camera : {camera_, side}) {
            CullView view;
            view.cullingMask = camera->cullingMask;
            view.frustum = camera->frustum();
            view.position = camera->transform()->position();
            view.forward = camera->transform()->forward();
            // The answers are joined with or, as one camera seeing the renderer is enough. Each
            // view carries its own mask, so a cube on layer 0 or 1 can be seen by the main camera
            // alone.
            seen = seen || view.Sees(r->bounds(), r->gameObject()->layer());
        }
        return seen;
    };
    int unboxed = 0;
    for (int frame = 0; frame < 80; ++frame) {
        std::vector<std::uint32_t> versions;
        for (const Mover& m : movers) {
            m.renderer->transform()->SetLocalPosition(m.from + m.step * static_cast<float>(frame));
            // The turn adds up from frame to frame, so the size of the box changes along with its
            // place.
            m.renderer->transform()->Rotate({0, 7, 3});
            // Taken after this frame's moves and before the step, so a version that is still the
            // same afterwards means the step made no new box.
            versions.push_back(m.renderer->boxVersion());
        }
        Frames(1);
        for (size_t i = 0; i < movers.size(); ++i) {
            MeshRenderer* r = movers[i].renderer;
            // Counted before expected() is called, since that asks for bounds(), which may itself
            // make the box and change the version.
            unboxed += r->boxVersion() == versions[i] ? 1 : 0;
            EXPECT_EQ(r->isVisible(), expected(r)) << "frame " << frame << ", cube " << i;
        }
    }
    // Guards against the flags being right merely because every box was made. There are 24 × 80 =
    // 1920 moves, so a little over a tenth of them must go without one.
    EXPECT_GT(unboxed, 200) << "most moves far out of view make no box";
}
