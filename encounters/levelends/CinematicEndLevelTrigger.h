#pragma once
// The volume that ends a region: a narration under a fixed or dynamic shot while Reduze goes to a
// mark; when the narration is over the viewpoint glides, a spider appears and Reduze walks on, and
// 7.5 s of real time later the shot ends and the next region loads (with EndCinematic). It stays in
// the scene on every load; its done flag is written but not read.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// It reads the common fields but MovementDelay (Reduze goes to his mark at once), and its glide
/// lasts `duration` (the narration's length does not replace it).
class CinematicEndLevelTrigger : public CinematicVolume {
    ENGINE_COMPONENT(CinematicEndLevelTrigger, CinematicVolume)
public:
    /// Real seconds from the narration's end to the level's end.
    static constexpr float kWalkOn = 7.5f;

    CinematicEndLevelTrigger() : CinematicVolume(Rules{}) {}

    /// Where Reduze walks on to after the narration (turning as at ReduzePosition).
    engine::Ref<engine::GameObject> ReduzePosition2;
    /// Switched on when the narration is over.
    engine::Ref<engine::GameObject> SpiderObject;

    static void Reflect(engine::TypeBuilder<CinematicEndLevelTrigger>& t);
    void TriggerEnter(engine::GameObject* other) override;
    /// The shot ends and the next region loads, once.
    void EndOfCinematic() override;

protected:
    void Start() override;
    void Update() override;
    engine::Routine WaitForEnd(float t) override;

private:
    bool ended_ = false;
};

} // namespace brisal
