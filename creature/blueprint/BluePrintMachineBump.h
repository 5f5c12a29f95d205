#pragma once
// One bump of the blueprint machine: runs from its lane's start to its end in `speed` seconds
// along its curve, asks the machine to judge its lane once at 90 % of the run and removes itself
// at the end. A bump that jumps past 90 % and the end in one frame is removed unjudged.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachine;

class BluePrintMachineBump : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintMachineBump, engine::Behaviour)
public:
    /// The run over 0..1 (set on the template).
    engine::AnimationCurve FromToCurve;
    float speed = 2.0f;
    float currentween = 0.0f;
    engine::Vector3 startLocation;
    engine::Vector3 endLocation;
    /// Its lane, 0 to 7.
    int value = 0;
    /// Judged already.
    bool oneTime = false;
    engine::Ref<BluePrintMachine> myBluePrintMachine;

    /// Starts the run: the bump stands at `start` with its timer at 0.
    void OnStartMoving(const engine::Vector3& start, const engine::Vector3& end, float _speed, int lane,
                       BluePrintMachine* machine);

    static void Reflect(engine::TypeBuilder<BluePrintMachineBump>& t);

protected:
    void Update() override;

private:
    /// The template never starts; only copies given a run move.
    bool moving_ = false;
};

} // namespace brisal
