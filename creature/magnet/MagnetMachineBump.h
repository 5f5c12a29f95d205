#pragma once
// One switch of a magnet machine: it stands on one of two sides, one of them right. The sides are
// drawn anew at every load (they are not saved), and the switch's top shows which side is right.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Animator;
class GameObject;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MagnetMachineBump : public engine::Behaviour {
    ENGINE_COMPONENT(MagnetMachineBump, engine::Behaviour)
public:
    /// The switch stands on its correct side.
    bool Fixed = false;
    /// Triggers "GoLeft" (side 0) and "GoRight" (side 1) (set in the scene).
    engine::Ref<engine::Animator> SwitchAnimation;
    /// Its renderer's second material shows the correct side (set in the scene); the first shows it
    /// too, as a mesh of one part is drawn with its first material alone.
    engine::Ref<engine::GameObject> SwitchTop;
    /// The local positions of side 0 and side 1, handed over by the machine.
    engine::Vector3 position0{0, 0, 0};
    engine::Vector3 position1{0, 0, 0};
    /// The correct and the current side, each 0 or 1, drawn at creation.
    int correctPosition = 0;
    int currentPosition = 0;

    /// Takes the two positions and stands at the current side; the top shows `row2` when side 1 is
    /// right, else `row1`. The animator goes off 1 s later.
    void OnSetup(const engine::Vector3& _position0, const engine::Vector3& _position1,
                 const std::shared_ptr<engine::Material>& _row1, const std::shared_ptr<engine::Material>& _row2);
    /// The machine is entered: the animator runs.
    void OnActivate();
    /// The machine is done: the animator stops.
    void OnCleanUp();
    /// Flips to the other side.
    void OnHit();
    /// The delayed switch-off after the setup.
    void Delay();

    static void Reflect(engine::TypeBuilder<MagnetMachineBump>& t);

protected:
    void Awake() override;

private:
    void StandAt(int side);
};

} // namespace brisal
