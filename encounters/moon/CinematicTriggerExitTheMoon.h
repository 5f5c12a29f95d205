#pragma once
// Out of the moon and on to the next region: switched on by the moon's memory machine, it walks
// Reduze to the cart, which carries him out under three shots, fades to black and loads the next
// level 21 s (scaled) after entry. Nothing is saved.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerExitTheMoon : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerExitTheMoon, CinematicVolume)
public:
    /// Plays on every load.
    CinematicTriggerExitTheMoon()
        : CinematicVolume(Rules{.saves = false, .stopsWithoutMark = false, .landsReduze = false}) {
        Repeat = true;
    }

    /// The mark Reduze walks to, in the cart.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Trigger "ReduzeOut".
    engine::Ref<engine::Animator> MineCartAnimator;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    engine::Ref<engine::GameObject> FixedCameraPosition3;

    static void Reflect(engine::TypeBuilder<CinematicTriggerExitTheMoon>& t);

    void TriggerEnter(engine::GameObject* other) override;
    /// No walk of its own: the scripted events walk Reduze to the cart.
    void Movement() override;

protected:
    void Start() override;

private:
    engine::Routine ScriptedEvents();
};

} // namespace brisal
