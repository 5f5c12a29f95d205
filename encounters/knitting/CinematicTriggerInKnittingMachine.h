#pragma once
// The tutorial inside the machine: near the end of its narration the knitting screen repairs Reduze;
// once the knitter stops, Reduze walks out under a second narration and shot, and the volume that
// closes the cinematic lets him and Rovuza leave the machine. A missing second narration or mark is
// reported at load and its step skipped; the tutorial still ends.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Always removed once done (Repeat stays false).
class CinematicTriggerInKnittingMachine : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerInKnittingMachine, CinematicVolume)
public:
    /// The repair starts this many seconds before the first narration ends.
    static constexpr float kRepairLead = 2.0f;

    CinematicTriggerInKnittingMachine()
        : CinematicVolume(Rules{.stopsWithoutMark = false, .waitsNarrationOnly = true}) {}

    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// Where Reduze walks after the repair.
    engine::Ref<engine::GameObject> ReduzePosition2;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    /// Off during the tutorial, so the machine's own entry does not answer the pulse.
    engine::Ref<engine::Collider> KnittingMachineCollider;

    static void Reflect(engine::TypeBuilder<CinematicTriggerInKnittingMachine>& t);

    void TriggerEnter(engine::GameObject* other) override;
    /// Marks the volume done and writes its flag, without a log line.
    void OnSave() override;
    /// The repair keys on the narration alone.
    engine::Routine WaitForEnd(float t) override;
    void EndOfCinematic() override;

protected:
    void Start() override;

private:
    void WalkOut();
};

} // namespace brisal
