#pragma once
// An aphid stands in the way: coming near, Reduze is scared back; the right ability on the encounter
// makes the aphid wander off, which is saved (after a load it wanders from the first frame, and the
// encounter answers neither its volume nor its ability again).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AphidWoolTransport;

class Puzzle_AphidFirstEncounter : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_AphidFirstEncounter, engine::Behaviour)
public:
    static constexpr float kScareShot = 4.0f;
    static constexpr float kSuccessShot = 8.0f;

    engine::Ref<engine::GameObject> ReduzeGoToLocationScared;
    engine::Ref<engine::GameObject> ReduzeGoToLocationSucces;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation_Succes;
    engine::Ref<AphidWoolTransport> AphidBlockingWay;

    bool puzzleCompleted = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_AphidFirstEncounter>& t);

    void TriggerEnter(engine::GameObject* other);
    void OnActivateAbility();

protected:
    void Start() override;

private:
    void PuzzleSolved();
    void Shot(engine::GameObject* viewpoint, bool lerp, float seconds) const;
    static void RunTo(const engine::GameObject* mark);
};

} // namespace brisal
