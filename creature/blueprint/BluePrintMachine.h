#pragma once
// The blueprint machine's mini-game: woken by a visit, four lane buttons, shut down at the end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BluePrintMachine : public engine::Behaviour {
    ENGINE_COMPONENT(BluePrintMachine, engine::Behaviour)
public:
    /// The mini-game has been won; its buttons no longer count.
    bool IsSuccess = false;

    /// Wakes the machine; its start-up ends with UIManager::OnInitializedBluePrintMachine.
    void OnActivateBluePrintMachine();
    /// Prepares the shut-down; the machine then ends the visit itself.
    void OnDeactivateBluePrintMachine();
    /// While the machine runs, flip lane button 1 to 4.
    void OnPressButton1();
    void OnPressButton2();
    void OnPressButton3();
    void OnPressButton4();

    static void Reflect(engine::TypeBuilder<BluePrintMachine>& t);
};

} // namespace brisal
