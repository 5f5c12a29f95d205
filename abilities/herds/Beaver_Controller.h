#pragma once
// A beaver colony: at creation each beaver of the list is placed on the ground (a probe from a
// random point on one side of the controller, against the terrain layer); those placed are
// attached and taken under the controller, the others stand where they are and never move.
// Without a leader from the scene one placed beaver is drawn as leader; with none placed there
// is no leader and every beaver roams around the controller.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Beaver_Behaviour;

class Beaver_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Beaver_Controller, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> GroupLeader;
    /// The ground for placing (a layer mask).
    int TerrainLayer = 1 << 8;
    float AllowedPackDistance = 20.0f;
    float AllowedLeaderDistance = 80.0f;
    std::vector<engine::Ref<engine::GameObject>> BeaverList;
    /// The placing direction.
    engine::Vector3 theRay{0.0f, -1.0f, 0.0f};
    /// The beavers actually placed and set up (the herds share the list's name).
    std::vector<engine::Ref<Beaver_Behaviour>> finalSheepList;

    static void Reflect(engine::TypeBuilder<Beaver_Controller>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    wander::MeshCensus census_;
};

} // namespace brisal
