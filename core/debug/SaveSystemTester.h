#pragma once
// The settings-store tester of the debug scene: a counter and a point moved by the axes, saved
// with Fire1, counted up with Fire2 and read back with Fire3, each step printed to the on-screen
// log.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <string>

namespace brisal {

class SaveSystemTester : public engine::Behaviour {
    ENGINE_COMPONENT(SaveSystemTester, engine::Behaviour)
public:
    /// The counter; kept across scenes.
    static int clickCount;
    /// The point the axes move.
    engine::Vector3 position{0.0f, 0.0f, 0.0f};

    /// The engine's text form of a 3-vector: "(1.0, -2.5, 3.0)".
    static std::string VectorText(const engine::Vector3& v);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
