#pragma once
// Into the moon: Reduze is locked to the cart's seat while the cart's animation brings him in;
// Rovuza is hidden from 5 s to 15 s after entry. The animation state's end behaviour lets Reduze go.
// Nothing is saved: it plays on every load.

#include "encounters/cinematics/CinematicVolume.h"

namespace engine {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CinematicTriggerEnterTheMoon : public CinematicVolume {
    ENGINE_COMPONENT(CinematicTriggerEnterTheMoon, CinematicVolume)
public:
    /// Plays on every load; waits the narration alone.
    CinematicTriggerEnterTheMoon()
        : CinematicVolume(Rules{
              .saves = false, .stopsWithoutMark = false, .landsReduze = false, .waitsNarrationOnly = true}) {
        Repeat = true;
    }

    /// The cart seat Reduze is locked to.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Trigger "ReduzeIn".
    engine::Ref<engine::Animator> MineCartAnimator;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterTheMoon>& t);

    void TriggerEnter(engine::GameObject* other) override;
    /// Indoor mode and the cart's "ReduzeIn".
    void Delay();
    /// Rovuza hidden, then shown again.
    void Delay2();
    void Delay3();

protected:
    void Start() override;
};

} // namespace brisal
