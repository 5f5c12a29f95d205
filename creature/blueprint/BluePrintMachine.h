#pragma once
// The blueprint machine's mini-game: woken by a visit, four lane buttons, shut down at the end. So
// far the visit's frame around it: waking, the start-up that shows the screen, the lane buttons'
// values and the shut-down that sends Reduze out; the lanes and bumps come with the mini-game.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachine : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintMachine, engine::Behaviour)
public:
    /// The machine's animator, on while the machine is awake (set in the scene).
    engine::Ref<engine::Animator> MainAnimator;
    /// The idle loop, at half the effect volume while awake (set in the scene).
    engine::Ref<engine::AudioSource> BPMIdleLoop;
    /// Seconds from waking to the start-up, and from the shut-down to Reduze leaving.
    float startUpDelay = 0.2f;
    float shutDownTime = 3.0f;
    /// The mini-game has been won; its buttons no longer count.
    bool IsSuccess = false;
    /// The start-up has ended and no shut-down has begun: the buttons count.
    bool isRunning = false;
    /// A shut-down is under way.
    bool isShuttingDown = false;
    /// Each front arm's lane within its pair (0 or 1), flipped by its button.
    int Button1Value = 0;
    int Button2Value = 0;
    int Button3Value = 0;
    int Button4Value = 0;

    /// Wakes the machine; its start-up ends with UIManager::OnInitializedBluePrintMachine.
    void OnActivateBluePrintMachine();
    /// Prepares the shut-down; the machine then ends the visit itself.
    void OnDeactivateBluePrintMachine();
    /// While the machine runs, flip lane button 1 to 4.
    void OnPressButton1();
    void OnPressButton2();
    void OnPressButton3();
    void OnPressButton4();
    /// Delayed calls: the start-up's end, and Reduze's leave after the shut-down.
    void OnActivateBluePrintMachineDelay();
    void ExitBluePrintMachine();

    static void Reflect(engine::TypeBuilder<BluePrintMachine>& t);

private:
    void Flip(int& value) const;
};

} // namespace brisal
