#pragma once
// The spinning leg that carries Rovuza away: it turns about its own axes every frame; 2 s after
// its turn about Z has come round (at once when it has none) it takes Rovuza along and turns back
// about Z from then on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RotateDeathLeg : public engine::Behaviour {
    ENGINE_COMPONENT(RotateDeathLeg, engine::Behaviour)
public:
    /// Turning speeds in degrees per second about the leg's own axes.
    float rotationSpeedX = 25.0f;
    float rotationSpeedY = 25.0f;
    float rotationSpeedZ = 25.0f;
    /// Which axes turn.
    bool AxisX = false;
    bool AxisY = true;
    bool AxisZ = false;
    /// The leg holds Rovuza and turns back about Z.
    bool ZComplete = false;
    /// What the leg takes along.
    engine::Ref<engine::GameObject> Rovuza;
    /// Grows by twice the frame time until the leg takes Rovuza (above 4).
    float Wait = 0.0f;

    static void Reflect(engine::TypeBuilder<RotateDeathLeg>& t);

protected:
    void Update() override;

private:
    void TakeRovuza();
    bool reportedNoRovuza_ = false;
};

} // namespace brisal
