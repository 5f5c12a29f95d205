// A large crowd of ambient creatures on a 100 x 100 floor in view of a camera: a critter pack of
// 100 (pacer agent, body and visual each), 150 sheep, 100 lizards and a general herd of 150, all
// built as a scene builds them (controllers woken with their animals), each animal choosing its
// own destinations. One frame per iteration. Goal: at most 2 ms per frame for the 500 agents
// (the agents alone take about 1 ms, as bench/agents.cpp shows for 200).

#include "abilities/critters/CritterBehaviour.h"
#include "abilities/critters/CritterController.h"
#include "abilities/herds/Critter_Lizard.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"
#include "abilities/herds/GeneralCritter_Controller.h"
#include "abilities/herds/Lizard_Controller.h"
#include "abilities/herds/Sheep_Behaviour.h"
#include "abilities/herds/Sheep_Controller.h"

#include "app/GameTypes.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

namespace bench {

constexpr int kPack = 100;
constexpr int kSheep = 150;
constexpr int kLizards = 100;
constexpr int kHerd = 150;
// 100 + 150 + 100 + 150 = 500, the figure main prints beside the time; the pack counts by its
// pacers, since its bodies carry no agent.
constexpr int kAgents = kPack + kSheep + kLizards + kHerd;

struct Crowd {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::Mesh> cube;
};

engine::GameObject* At(const std::string& name, const engine::Vector3& position, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name);
    if (parent)
        object->transform()->SetParent(parent->transform(), false);
    // Set after the parent, so that attaching the object cannot shift it from the place asked for.
    object->transform()->SetPosition(position);
    return object;
}

void Drawn(engine::GameObject* object, const std::shared_ptr<engine::Mesh>& cube) {
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
    object->AddComponent<engine::MeshRenderer>();
}

// Lays the animals out in rows of ten, 2 apart: number 37 is column 7 of row 3, at corner + (14,
// 0, 6). The behaviour goes on last, when the agent, animator and renderer it may look for are
// already there. The returned list is what the caller hands to the controller.
template <class B>
std::vector<engine::Ref<engine::GameObject>> Animals(const char* name, int count,
                                                     const engine::Vector3& corner, const Crowd& crowd) {
    std::vector<engine::Ref<engine::GameObject>> animals;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* animal =
            At(fmt::format("{}{}", name, i),
               corner + engine::Vector3(float(i % 10) * 2.0f, 0, float(i / 10) * 2.0f), nullptr);
        animal->AddComponent<engine::NavMeshAgent>()->SetEnabled(false);
        animal->AddComponent<engine::Animator>();
        Drawn(animal, crowd.cube);
        animal->AddComponent<B>();
        animals.emplace_back(animal);
    }
    return animals;
}

// The object is switched off before the controller is added, so the controller does not wake until
// the caller has filled in its distances and its list. The caller must switch the object on again,
// as the loop at the end of MakeCrowd does.
template <class C>
C* Sleeping(const char* name, const engine::Vector3& at) {
    engine::GameObject* object = At(name, at, nullptr);
    object->SetActive(false);
    return object->AddComponent<C>();
}

// The order matters: the engine comes before any object, the floor before the mesh is built, and
// the animals before the controllers that manage them are switched on.
Crowd MakeCrowd() {
    Crowd crowd;
    crowd.engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = "/nonexistent"});
    crowd.cube = std::make_shared<engine::Mesh>();
    // Two opposite corners are enough to span a unit cube; the mesh is given no triangles.
    crowd.cube->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    engine::GameObject* floor = At("Floor", {0, -0.5f, 0}, nullptr);
    floor->SetLayer(8);
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    floor->AddComponent<engine::NavMeshSource>()->area = "Walkable";
    // Built while the floor is the only source, so the mesh is one open square without holes.
    engine::NavMesh::Rebuild();
    engine::GameObject* camera = At("Main Camera", {0, 60, -60}, nullptr);
    camera->SetTag("MainCamera");
    // The far corners of the floor are about 135 from the camera, well within 300, so the far
    // plane cuts off none of the crowd.
    camera->AddComponent<engine::Camera>()->farClipPlane = 300;
    camera->transform()->LookAt({0, 0, 0});

    // The pack: critters below their controller, as in a scene.
    engine::GameObject* pack = At("Pack", {-25, 0, -25}, nullptr);
    // Switched off before its children are made, so no critter wakes before its agent, controller,
    // animator and obstacle fields are set below.
    pack->SetActive(false);
    auto* packController = pack->AddComponent<brisal::PackCritterController>();
    packController->AllowedPackDistance = 15;
    packController->AllowedDistance = 4;
    for (int i = 0; i < kPack; ++i) {
        // Critter 42 is column 2 of row 4, so it stands at x -31, z -27; the whole grid covers -35
        // to -17 both ways, around the pack's own place.
        const engine::Vector3 at(-35.0f + float(i % 10) * 2.0f, 0, -35.0f + float(i / 10) * 2.0f);
        // The lift of 0.3 is half the character's height of 0.6, while the visual and the pacer
        // are placed at ground level.
        engine::GameObject* body = At(fmt::format("Critter{}", i), at + engine::Vector3(0, 0.3f, 0), pack);
        auto* character = body->AddComponent<engine::CharacterController>();
        character->SetHeight(0.6f);
        engine::GameObject* visual = At("Visual", at, body);
        Drawn(visual, crowd.cube);
        // The pacer hangs below the pack, not below the body, so that moving the body does not
        // drag its agent along.
        auto* pacer = At(fmt::format("Pacer{}", i), at, pack)->AddComponent<engine::NavMeshAgent>();
        auto* critter = body->AddComponent<brisal::CritterBehaviour>();
        critter->thisAgent = pacer;
        critter->thisCharacterController = character;
        critter->thisAnimator = visual->AddComponent<engine::Animator>();
        critter->thisObstacle = body->AddComponent<engine::NavMeshObstacle>();
    }
    auto* sheep = Sleeping<brisal::Sheep_Controller>("Sheep", {20, 0, -25});
    sheep->AllowedLeaderDistance = 10;
    sheep->AllowedPackDistance = 6;
    // 150 animals fill 15 rows, here from z -40 to -12; the lizards end at z 33 and the herd at z
    // 38, so every grid starts on the floor.
    sheep->SheepList = Animals<brisal::Sheep_Behaviour>("Sheep", kSheep, {10, 0, -40}, crowd);
    auto* lizards = Sleeping<brisal::Lizard_Controller>("Lizards", {-25, 0, 25});
    lizards->AllowedPackDistance = 12;
    lizards->LiardList = Animals<brisal::Critter_Lizard>("Lizard", kLizards, {-40, 0, 15}, crowd);
    auto* herd = Sleeping<brisal::GeneralCritter_Controller>("Herd", {25, 0, 25});
    herd->AllowedLeaderDistance = 24;
    herd->CritterList = Animals<brisal::GeneralCritter_Behaviour>("Bison", kHerd, {10, 0, 10}, crowd);
    // Runs only when all fields and lists are filled; a controller switched on earlier would wake
    // to an empty list.
    for (engine::Component* controller :
         std::initializer_list<engine::Component*>{packController, sheep, lizards, herd})
        controller->gameObject()->SetActive(true);
    // Past the first choices and the start-up of every animal.
    crowd.engine->RunFrames(120);
    return crowd;
}

// Building the crowd and its first frames happen before the loop, so only the single steps are
// timed.
void BM_CritterCrowdFrame(benchmark::State& state) {
    Crowd crowd = MakeCrowd();
    for (auto _ : state)
        crowd.engine->Step();
    // Counted once after the timing. With every agent on the mesh it reads 500; a lower figure
    // means the time was measured with fewer agents walking.
    int onMesh = 0;
    for (const engine::NavMeshAgent* agent : engine::FindObjectsOfType<engine::NavMeshAgent>())
        onMesh += agent->isOnNavMesh() ? 1 : 0;
    state.counters["agents on mesh"] = onMesh;
}
BENCHMARK(BM_CritterCrowdFrame)->Unit(benchmark::kMicrosecond);

} // namespace bench

// The types are registered before a benchmark makes its engine. The goal is only part of the
// printed text: nothing here compares the time with it.
int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        return fmt::format("{}: {:.1f} us per frame for {} agents (goal: at most 2000 us)", name, us,
                           bench::kAgents);
    });
}
