#pragma once
// A power part worked with one use: it powers its magnet machine at once ("OnIsPowered" true to
// MyMagnetMachine), saved under its own key, under a 5 s shot. A ring loaded used powers its
// machine at its first frame; a used ring whose panel re-arms can be used again and powers again.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_EnergyRing : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EnergyRing, engine::Behaviour)
public:
    static constexpr float kShotSeconds = 5.0f;

    engine::Ref<engine::GameObject> MyMagnetMachine;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    bool GivesPower = false;

    static void Reflect(engine::TypeBuilder<Puzzle_EnergyRing>& t);

    void OnUse();
    void AutoStopCam();
    bool OnCheckCompleted() const { return isComplete; }

protected:
    void Start() override;

private:
    void Oncompleted();
    void SendPower(bool powered);

    bool isComplete = false;
};

} // namespace brisal
